/*
 * Draws a button and turns keys, clicks and broadcasts into a call of Press. Before drawing or
 * handling an event, the button matches its disabled state to the command set. Buttons in one
 * owner share the default role by broadcast: a focused button grabs it from the one flagged
 * bfDefault and releases it on losing the focus. amDefault_ therefore says who holds the role now,
 * while flags_ says who gets it back.
 */
#include "tui/button.h"

#include <cctype>

#include "tui/application.h"
#include "tui/group.h"

namespace kelvo::tui {

namespace {
constexpr std::uint8_t kShadowTop = 0xDC;     // ▄
constexpr std::uint8_t kShadowSide = 0xDB;    // █
constexpr std::uint8_t kShadowBottom = 0xDF;  // ▀
}  // namespace

Button::Button(const Rect& bounds, std::string title, Command command, std::uint8_t flags)
    : View(bounds),
      title_(std::move(title)),
      command_(command),
      flags_(flags),
      amDefault_((flags & bfDefault) != 0) {
  // The pre- and post-process options let the button see keys while another view has the focus,
  // which its hot letter depends on.
  AddOptions(ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess);
}

void Button::SyncWithCommandSet() {
  if (!App()) return;
  bool disabled = !CommandEnabled(command_);
  // SetState is called only on a difference, because this runs at every draw and every event.
  if (disabled != GetState(sfDisabled)) SetState(sfDisabled, disabled);
}

void Button::Draw(Canvas& canvas) {
  SyncWithCommandSet();
  DrawState(canvas, down_);
}

void Button::DrawState(Canvas& canvas, bool down) {
  std::uint8_t face = Color(Role::ButtonNormal);
  std::uint8_t hot = Color(Role::ButtonShortcut);
  // The order sets the precedence: disabled hides focused, and focused hides default.
  if (GetState(sfDisabled)) {
    face = hot = Color(Role::ButtonDisabled);
  } else if (GetState(sfFocused)) {
    face = Color(Role::ButtonSelected);
  } else if (amDefault_) {
    face = Color(Role::ButtonDefault);
  }
  std::uint8_t shadow = Color(Role::ButtonShadow);
  int w = Size().x, h = Size().y;
  int faceWidth = w - 1;
  // A pressed button sits one column right, over its own shadow.
  int left = down ? 1 : 0;
  // The face has h - 1 rows, the last row being shadow. A height of 2 or 3 gives row 0 and a
  // height of 4 gives row 1; a height of 1 has no room for a title.
  int titleRow = h / 2 - 1;
  for (int y = 0; y < h - 1; ++y) {
    canvas.Fill(Rect(0, y, w, y + 1), ' ', shadow);
    canvas.Fill(Rect(left, y, left + faceWidth, y + 1), ' ', face);
    if (!down) canvas.Put(w - 1, y, y == 0 ? kShadowTop : kShadowSide, shadow);
  }
  if (h >= 2) {
    int titleLen = MarkedLength(title_);
    // With a width of 12 the face is 11 columns, so a title of 6 letters starts at column (11 - 6)
    // / 2 = 2. A title wider than the face starts at 0 and is cut.
    int x = (flags_ & bfLeftJust) ? 1 : (faceWidth - titleLen) / 2;
    if (x < 0) x = 0;
    Canvas faceArea = canvas.Sub(Rect(left, 0, left + faceWidth, h - 1));
    faceArea.HotText(x, std::max(titleRow, 0), title_, face, hot, faceWidth - x);
  }
  canvas.Fill(Rect(0, h - 1, w, h), ' ', shadow);
  if (!down)
    for (int x = 1; x < w; ++x) canvas.Put(x, h - 1, kShadowBottom, shadow);
}

// A broadcast reaches the owner's views before Press returns. A command is queued instead and
// handled when the loop next fetches it, after the current event is finished; without an
// application it goes straight to the owner.
void Button::Press() {
  if (flags_ & bfBroadcast) {
    SendMessage(Owner(), EventKind::Broadcast, command_, this);
    return;
  }
  Event e = Event::MakeCommand(command_, this);
  if (Application* app = App())
    app->PutEvent(e);
  else if (Owner())
    Owner()->HandleEvent(e);
}

void Button::MakeDefault(bool enable) {
  // The flagged button needs no grab: it holds the role whenever no other button has taken it.
  if (flags_ & bfDefault) return;
  SendMessage(Owner(), EventKind::Broadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
  amDefault_ = enable;
  DrawView();
}

void Button::SetState(std::uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  if (flag & sfFocused) MakeDefault(enable);
}

bool Button::MatchesHotKey(const Event& event) const {
  char hot = HotLetter(title_);
  // A title without a "~" mark has no hot letter, and 0 must not be compared with keys.
  if (hot == 0) return false;
  if (event.IsAlt(hot)) return true;
  // Bare letters count when nobody before took them: the focused view
  // (this button itself, or one that does not take text) left them.
  bool mayTakeBare =
      GetState(sfFocused) || (Owner() && Owner()->CurrentPhase() == Phase::PostProcess);
  const KeyInput& k = event.key;
  return mayTakeBare && k.code == KeyCode::Char && (k.mods & (kModCtrl | kModAlt)) == 0 &&
         std::toupper(k.ch) == static_cast<unsigned char>(hot);
}

void Button::TrackMouse(Event& event) {
  down_ = true;
  DrawView();
  bool inside = true;
  Event e = event;
  while (NextDragEvent(e)) {
    bool now = MouseInView(e.mouse.where);
    // The button is redrawn only when the pointer crosses its edge, so it springs up outside and
    // goes down again on return.
    if (now != down_) {
      down_ = now;
      DrawView();
    }
    inside = now;
  }
  // The place of release decides, so dragging off the button before letting go cancels the press.
  if (e.what == EventKind::MouseUp) inside = MouseInView(e.mouse.where);
  down_ = false;
  DrawView();
  if (inside) Press();
}

void Button::HandleEvent(Event& event) {
  SyncWithCommandSet();
  // A click on a disabled button is swallowed before the base class can act on it.
  if (event.what == EventKind::MouseDown && GetState(sfDisabled)) {
    ClearEvent(event);
    return;
  }
  View::HandleEvent(event);
  switch (event.what) {
    case EventKind::MouseDown:
      ClearEvent(event);
      TrackMouse(event);
      break;
    case EventKind::KeyDown:
      if (GetState(sfDisabled)) break;
      if (MatchesHotKey(event) ||
          (GetState(sfFocused) && (event.IsChar(' ') || event.IsKey(KeyCode::Enter)))) {
        ClearEvent(event);
        Press();
      }
      break;
    case EventKind::Broadcast:
      HandleBroadcast(event);
      break;
    default:
      break;
  }
}

void Button::HandleBroadcast(Event& event) {
  switch (event.message.command) {
    case cmDefault:
      // Only the current holder of the role answers cmDefault, and clearing the event marks it as
      // taken.
      if (amDefault_ && !GetState(sfDisabled)) {
        ClearEvent(event);
        Press();
      }
      break;
    case cmGrabDefault:
    case cmReleaseDefault:
      if ((flags_ & bfDefault) && event.message.info != this) {
        // When an unflagged button gains the focus, the flagged one gives up the role; when that
        // button loses it, the flagged one takes the role back.
        amDefault_ = event.message.command == cmReleaseDefault;
        DrawView();
      }
      break;
    default:
      break;
  }
}

}  // namespace kelvo::tui
