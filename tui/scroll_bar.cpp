/*
 * Keeps a value within a range, shows it as a thumb between two arrows, and changes it by mouse or
 * key. A press is sorted by PartAt into a part, which either steps the value repeatedly or drags
 * the thumb. When SetParams changes the value, the owner gets a broadcast naming this bar.
 */
#include "tui/scroll_bar.h"

#include <algorithm>

#include "tui/group.h"

namespace kelvo::tui {

namespace {
constexpr std::uint8_t kUp = 0x1E, kDown = 0x1F, kLeft = 0x11, kRight = 0x10;
constexpr std::uint8_t kTrack = 0xB1, kThumb = 0xFE;
}  // namespace

ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) {
  SetGrowMode(Vertical() ? (gfGrowLoX | gfGrowHiX | gfGrowHiY)
                         : (gfGrowLoY | gfGrowHiX | gfGrowHiY));
}

void ScrollBar::SetParams(int value, int min, int max, int pageStep, int arrowStep) {
  // Puts the range in order before clamping: a max below min becomes min, and a value of 12 in 0
  // to 10 becomes 10.
  max = std::max(max, min);
  value = std::clamp(value, min, max);
  bool changed = value != value_;
  if (changed || min != min_ || max != max_) DrawView();
  value_ = value;
  min_ = min;
  max_ = max;
  pageStep_ = pageStep;
  arrowStep_ = arrowStep;
  // Sent after the fields are stored, so a receiver reading the bar sees the new value. An
  // unchanged value sends nothing, which stops a receiver that sets the same value again from
  // looping.
  if (changed) ScrollDraw();
}

void ScrollBar::ScrollDraw() {
  SendMessage(Owner(), EventKind::Broadcast, cmScrollBarChanged, this);
}

// Maps the value, rounded, to a cell between the arrows. For length 10 and range 0 to 10 the span
// is 7, and value 5 gives (35 + 5) / 10 + 1 = 5. An empty range returns the first cell and avoids
// dividing by zero.
int ScrollBar::ThumbPos() const {
  int span = std::max(Length() - 3, 0);
  int range = max_ - min_;
  if (range == 0) return 1;
  return ((value_ - min_) * span + range / 2) / range + 1;
}

// Positions beyond either end count as the arrow there.
ScrollBar::Part ScrollBar::PartAt(int pos) const {
  if (pos <= 0) return Part::ArrowBack;
  if (pos >= Length() - 1) return Part::ArrowForward;
  int thumb = ThumbPos();
  if (pos == thumb) return Part::Thumb;
  return pos < thumb ? Part::PageBack : Part::PageForward;
}

void ScrollBar::Draw(Canvas& canvas) {
  std::uint8_t page = Color(Role::ScrollBarPage);
  std::uint8_t icon = Color(Role::ScrollBarIcon);
  int len = Length();
  auto put = [&](int pos, std::uint8_t ch, std::uint8_t attr) {
    if (Vertical())
      canvas.Put(0, pos, ch, attr);
    else
      canvas.Put(pos, 0, ch, attr);
  };
  put(0, Vertical() ? kUp : kLeft, icon);
  for (int p = 1; p < len - 1; ++p) put(p, kTrack, page);
  put(len - 1, Vertical() ? kDown : kRight, icon);
  // With two cells or fewer there is no room between the arrows, so no thumb is drawn.
  if (len > 2) put(ThumbPos(), kThumb, icon);
}

int ScrollBar::Along(Point global) const {
  Point local = MakeLocal(global);
  return Vertical() ? local.y : local.x;
}

int ScrollBar::StepOf(Part part) const {
  switch (part) {
    case Part::ArrowBack:
      return -arrowStep_;
    case Part::ArrowForward:
      return arrowStep_;
    case Part::PageBack:
      return -pageStep_;
    case Part::PageForward:
      return pageStep_;
    case Part::Thumb:
      return 0;
  }
  return 0;
}

// Steps once at once, then again on each auto event while the pointer is still on the same part.
// The part is worked out afresh each time because the thumb moves as the value changes.
void ScrollBar::TrackRepeat(Part part, const Event& down) {
  SetValue(value_ + StepOf(part));
  Point where = down.mouse.where;
  Event e;
  while (NextDragEvent(e)) {
    if (e.what == EventKind::MouseMove) where = e.mouse.where;
    // Held on the same part, the step repeats (a page stops at the thumb).
    if (e.what == EventKind::MouseAuto && MouseInView(where) && PartAt(Along(where)) == part)
      SetValue(value_ + StepOf(part));
  }
}

void ScrollBar::TrackThumb() {
  Event e;
  // At least 1, as it is the divisor below.
  int span = std::max(Length() - 3, 1);
  while (NextDragEvent(e)) {
    int pos = std::clamp(Along(e.mouse.where), 1, Length() - 2);
    // The reverse of ThumbPos. For length 10 and range 0 to 10, cell 5 gives (4 * 10 + 3) / 7 = 6,
    // which ThumbPos puts back at cell 5. The last cell, 8, gives exactly 10.
    SetValue(min_ + ((pos - 1) * (max_ - min_) + span / 2) / span);
  }
}

// Returns false for keys that are not this bar's, so the caller leaves them for others. Home and
// End need Ctrl on a vertical bar and must come without it on a horizontal one, so two bars in one
// window do not compete for them.
bool ScrollBar::HandleKey(const KeyInput& key) {
  bool ctrl = key.mods == kModCtrl;
  if (key.mods != 0 && !ctrl) return false;
  int v = value_;
  if (Vertical()) {
    switch (key.code) {
      case KeyCode::Up:
        if (ctrl) return false;
        v -= arrowStep_;
        break;
      case KeyCode::Down:
        if (ctrl) return false;
        v += arrowStep_;
        break;
      case KeyCode::PgUp:
        // Ctrl turns a page step into a jump to the end of the range.
        v = ctrl ? min_ : v - pageStep_;
        break;
      case KeyCode::PgDn:
        v = ctrl ? max_ : v + pageStep_;
        break;
      case KeyCode::Home:
        if (!ctrl) return false;
        v = min_;
        break;
      case KeyCode::End:
        if (!ctrl) return false;
        v = max_;
        break;
      default:
        return false;
    }
  } else {
    switch (key.code) {
      case KeyCode::Left:
        v -= ctrl ? pageStep_ : arrowStep_;
        break;
      case KeyCode::Right:
        v += ctrl ? pageStep_ : arrowStep_;
        break;
      case KeyCode::Home:
        if (ctrl) return false;
        v = min_;
        break;
      case KeyCode::End:
        if (ctrl) return false;
        v = max_;
        break;
      default:
        return false;
    }
  }
  SetValue(v);
  return true;
}

void ScrollBar::HandleEvent(Event& event) {
  View::HandleEvent(event);
  switch (event.what) {
    case EventKind::MouseDown: {
      // Sent before tracking starts, because the tracking loops return only when the drag is over.
      SendMessage(Owner(), EventKind::Broadcast, cmScrollBarClicked, this);
      Part part = PartAt(Along(event.mouse.where));
      ClearEvent(event);
      if (part == Part::Thumb)
        TrackThumb();
      else
        TrackRepeat(part, event);
      break;
    }
    // A hidden bar takes no keys, and a key is cleared only if HandleKey used it.
    case EventKind::KeyDown:
      // Only the keys that the focused view left reach a bar.
      if (Visible() && Owner() && Owner()->CurrentPhase() == Phase::PostProcess &&
          HandleKey(CtrlToArrow(event.key)))
        ClearEvent(event);
      break;
    default:
      break;
  }
}

}  // namespace kelvo::tui
