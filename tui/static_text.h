// Fixed text in a dialog. Lines break at "\n" and wrap at word boundaries;
// a line that starts with character 3 is centred.
#pragma once

#include <string>

#include "tui/view.h"

namespace kelvo::tui {

class StaticText : public View {
 public:
  StaticText(const Rect& bounds, std::string text);
  void Draw(Canvas& canvas) override;
  const std::string& Text() const { return text_; }
  void SetText(std::string text);

 private:
  std::string text_;
};

// A label linked to a control: it lights up while the control has the
// focus, and clicking it or pressing its hot letter (Alt-letter, or the bare
// letter when the focused control does not take letters) focuses the control.
class Label : public StaticText {
 public:
  Label(const Rect& bounds, std::string text, View* link);
  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  View* Link() const { return link_; }

 private:
  bool MatchesHotKey(const Event& event) const;
  void FocusLink(Event& event);
  View* link_;
  bool light_ = false;
};

}  // namespace kelvo::tui
