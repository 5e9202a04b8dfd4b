// The rig's frequency and mode in the menu bar row, just left of the
// clock: "14.2050 USB", or "No Rig" while the rig does not answer. It
// redraws when the text changes, which the idle hook looks at several
// times a second.
#pragma once

#include <string>

#include "rig/rig_feed.h"
#include "tui/application.h"

namespace kelvo::rig_views {

class RigView : public tui::View, public RigWatcher {
 public:
  RigView(const tui::Rect& bounds, RigFeed& feed);
  ~RigView() override;

  void OnRigStatus(const RigStatus& status) override;
  void Draw(tui::Canvas& canvas) override;
  const std::string& Text() const { return text_; }

 private:
  RigFeed& feed_;
  std::string text_;
};

// Columns 56..70 of row 0 of an application of 80 x 25: the fifteen
// columns before the clock, the text ending one column short of it.
tui::Rect RigViewBounds(const tui::Rect& appExtent);
// Inserts the view (after the menu bar, so it stands on top of it).
RigView* InsertRigView(tui::Application& app, RigFeed& feed);

}  // namespace kelvo::rig_views
