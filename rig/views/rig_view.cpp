/*
 * Keeps the rig's text current in the menu bar: the feed hands each status to the view, which
 * turns it into text and redraws only when that differs from the text held.
 */
#include "rig/views/rig_view.h"

#include <memory>

#include "rig/rig_text.h"

namespace kelvo::rig_views {

// TextOf reads blankWhenSilent_, so that member must stay declared before text_.
RigView::RigView(const tui::Rect& bounds, RigFeed& feed, bool blankWhenSilent)
    : View(bounds), feed_(feed), blankWhenSilent_(blankWhenSilent), text_(TextOf(feed.Latest())) {
  feed_.Watch(this);
}

std::string RigView::TextOf(const RigStatus& status) const {
  if (blankWhenSilent_ && !status.answering) return "";
  return RigViewText(status);
}

RigView::~RigView() { feed_.Unwatch(this); }

void RigView::OnRigStatus(const RigStatus& status) {
  std::string text = TextOf(status);
  if (text == text_) return;
  text_ = std::move(text);
  DrawView();
}

void RigView::Draw(tui::Canvas& canvas) {
  // Only the text: the cells it leaves are the menu bar's.
  const int width = Size().x - 1;
  const std::string shown = text_.substr(0, static_cast<std::size_t>(width));
  // Right-aligned in ten of the eleven columns: "No Rig" starts at column 4, "14.205 USB" at 0.
  canvas.Text(width - static_cast<int>(shown.size()), 0, shown, tui::attr::kMenuNormal);
}

tui::Rect RigViewBounds(const tui::Rect& e) {
  // The right edge is exclusive: a width of 80 gives 60 to 71.
  return tui::Rect(e.b.x - 20, e.a.y, e.b.x - 9, e.a.y + 1);
}

RigView* InsertRigView(tui::Application& app, RigFeed& feed, bool blankWhenSilent) {
  return app.Insert(std::make_unique<RigView>(RigViewBounds(app.Extent()), feed, blankWhenSilent));
}

}  // namespace kelvo::rig_views
