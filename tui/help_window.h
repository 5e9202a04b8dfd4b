// The help window: a cyan window titled "Help" showing one topic of a help
// file, with a scroll bar on its right frame. Arrows, PgUp/PgDn, Home and
// End scroll; Tab and Shift-Tab move between the cross-references, Enter
// (or a double click on one) follows the selected one, Alt-F1 goes back to
// the topic shown before. Esc or the close icon ends it.
#pragma once

#include <vector>

#include "tui/application.h"
#include "tui/help_file.h"
#include "tui/help_layout.h"
#include "tui/window.h"

namespace kelvo::tui {

class HelpViewer : public View {
 public:
  HelpViewer(const Rect& bounds, const HelpFile& file, HelpContext ctx);

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void ChangeBounds(const Rect& bounds) override;

  void ShowTopic(HelpContext ctx);
  void FollowSelected();
  void GoBack();
  void SelectLink(int index);
  void ScrollTo(int top);

  HelpContext Topic() const { return ctx_; }
  const HelpPage& Page() const { return page_; }
  int Top() const { return top_; }
  int SelectedLink() const { return selected_; }
  int MaxTop() const;

 private:
  void Relayout();
  int LinkAt(Point global) const;
  void HandleKey(Event& event);

  const HelpFile& file_;
  HelpContext ctx_;
  HelpPage page_;
  int top_ = 0;
  int selected_ = -1;
  std::vector<HelpContext> history_;
};

class HelpWindow : public Window {
 public:
  HelpWindow(const Rect& bounds, const HelpFile& file, HelpContext ctx);

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  HelpViewer* Viewer() const { return viewer_; }

 private:
  void DrawScrollBar(Canvas& canvas);
  bool HandleScrollBarClick(const Event& event);
  int ThumbRow() const;  // row of the scroll bar's thumb in the frame

  HelpViewer* viewer_;
};

// Runs a help window on `ctx` modally, centred on the desktop and in front
// of everything (an open menu box too); the window itself has the help
// context `windowCtx`.
Command ExecHelp(Application& app, const HelpFile& file, HelpContext ctx,
                 HelpContext windowCtx = hcNoContext);

}  // namespace kelvo::tui
