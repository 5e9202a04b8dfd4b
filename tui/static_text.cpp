/*
 * Draws wrapped text, and lets a label pass the focus to the control it is linked to. A label does
 * not take the focus itself: clicks and hot keys end in FocusLink, while focus broadcasts only
 * switch its colour.
 */
#include "tui/static_text.h"

#include <cctype>

#include "tui/group.h"
#include "tui/text_layout.h"

namespace kelvo::tui {

StaticText::StaticText(const Rect& bounds, std::string text)
    : View(bounds), text_(std::move(text)) {}

void StaticText::SetText(std::string text) {
  text_ = std::move(text);
  DrawView();
}

void StaticText::Draw(Canvas& canvas) {
  std::uint8_t color = Color(Role::StaticText);
  canvas.Fill(Extent(), ' ', color);
  int w = Size().x;
  int y = 0;
  for (const WrappedLine& line : WrapText(text_, w)) {
    if (y >= Size().y) break;
    // A centred line of 5 characters in a width of 20 starts at column (20 - 5) / 2 = 7.
    int x = line.centred ? (w - static_cast<int>(line.text.size())) / 2 : 0;
    canvas.Text(std::max(x, 0), y, line.text, color, w);
    ++y;
  }
}

Label::Label(const Rect& bounds, std::string text, View* link)
    : StaticText(bounds, std::move(text)), link_(link) {
  // Both phases are needed: Alt-letter matches in either one, the bare letter only in the second.
  AddOptions(ofPreProcess | ofPostProcess);
}

void Label::Draw(Canvas& canvas) {
  std::uint8_t normal = Color(light_ ? Role::LabelSelected : Role::LabelNormal);
  canvas.Fill(Extent(), ' ', normal);
  // The text stands one column in, leaving room before it.
  canvas.HotText(1, 0, Text(), normal, Color(Role::LabelShortcut), Size().x - 1);
}

// The event is used up even when there is no link or the link cannot take the focus, so no later
// view acts on it.
void Label::FocusLink(Event& event) {
  if (link_ && link_->Selectable()) link_->Focus();
  ClearEvent(event);
}

bool Label::MatchesHotKey(const Event& event) const {
  char hot = HotLetter(Text());
  if (hot == 0 || event.what != EventKind::KeyDown) return false;
  if (event.IsAlt(hot)) return true;
  // A bare letter reaches the labels only after the focused control left it.
  if (!Owner() || Owner()->CurrentPhase() != Phase::PostProcess) return false;
  const KeyInput& k = event.key;
  // The typed letter is raised to upper case, so n and N both match a hot letter N.
  return k.code == KeyCode::Char && (k.mods & (kModCtrl | kModAlt)) == 0 &&
         std::toupper(k.ch) == static_cast<unsigned char>(hot);
}

void Label::HandleEvent(Event& event) {
  StaticText::HandleEvent(event);
  switch (event.what) {
    case EventKind::MouseDown:
      FocusLink(event);
      break;
    case EventKind::KeyDown:
      if (MatchesHotKey(event)) FocusLink(event);
      break;
    case EventKind::Broadcast:
      if (event.message.command == cmReceivedFocus || event.message.command == cmReleasedFocus) {
        // The link's own state is read instead of the sender in the broadcast. View::SetState
        // changes the flag before it broadcasts, so the answer is already current.
        bool lit = link_ && link_->GetState(sfFocused);
        if (lit != light_) {
          light_ = lit;
          DrawView();
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace kelvo::tui
