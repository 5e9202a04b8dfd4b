// The rig's frequency and mode in the menu bar row, just left of the
// clock: "14.205 USB", or "No Rig" while the rig does not answer (the text
// is RigViewText). It redraws when the text changes, which the idle hook
// looks at several times a second.
#pragma once

#include <string>

#include "rig/rig_feed.h"
#include "tui/application.h"

namespace kelvo::rig_views {

class RigView : public tui::View, public RigWatcher {
 public:
  // `blankWhenSilent`: nothing instead of "No Rig" while the feed does not
  // answer (a feed that is no rig of the operator's, such as WSJT-X's dial).
  RigView(const tui::Rect& bounds, RigFeed& feed, bool blankWhenSilent = false);
  ~RigView() override;

  void OnRigStatus(const RigStatus& status) override;
  void Draw(tui::Canvas& canvas) override;
  const std::string& Text() const { return text_; }

 private:
  std::string TextOf(const RigStatus& status) const;

  RigFeed& feed_;
  bool blankWhenSilent_;
  std::string text_;
};

// Columns 60..70 of row 0 of an application of 80 x 25: the eleven columns
// between the last menu title and the clock, the text ending one column
// short of the clock.
tui::Rect RigViewBounds(const tui::Rect& appExtent);
// Inserts the view (after the menu bar, so it stands on top of it).
RigView* InsertRigView(tui::Application& app, RigFeed& feed, bool blankWhenSilent = false);

}  // namespace kelvo::rig_views
