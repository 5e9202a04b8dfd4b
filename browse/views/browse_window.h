// The browse view: the logbook as a table in a window over the desktop,
// number and call fixed at the left, the other columns scrolling sideways.
// The window is modeless; its limits are fixed when it is made, so contacts
// appended later show in a browse window opened later.
#pragma once

#include <cstdint>
#include <string>

#include "browse/browse_sources.h"
#include "registry/help_contexts.h"
#include "tui/application.h"
#include "tui/scroller.h"
#include "tui/window.h"

namespace kelvo {

// Fixed attributes, not palette colours.
constexpr std::uint8_t kBrowseHeaderAttr = 14;  // yellow on black
constexpr std::uint8_t kBrowseOddAttr = 11;     // light cyan on black
constexpr std::uint8_t kBrowseEvenAttr = 7;     // light grey on black

// Rows 0 and 1 are the headers; data row r (from 2) shows contact
// delta.y + r - 1. A double click on a row opens that contact.
class BrowseInterior : public tui::Scroller {
 public:
  BrowseInterior(const tui::Rect& bounds, tui::ScrollBar* hScrollBar, tui::ScrollBar* vScrollBar,
                 BrowseSources sources);

  // The contact a row shows (0 and below for none).
  std::int32_t ContactAtRow(int row) const { return delta_.y + row - 1; }

  void Draw(tui::Canvas& canvas) override;
  void HandleEvent(tui::Event& event) override;
  // Where a contact that cannot be read is told (none: not told, and still
  // not opened).
  void TellThrough(tui::Application& app) { app_ = &app; }

 private:
  void DrawRow(tui::Canvas& canvas, int y, const std::string& fixed, const std::string& scrolling,
               std::uint8_t attr) const;
  bool OpenContactAt(int row);

  BrowseSources sources_;
  tui::Application* app_ = nullptr;
  // The columns of the contact numbers and of the whole fixed part, set
  // from the logbook's last contact when the window is made.
  int numberWidth_;
  int fixedWidth_;
};

class BrowseWindow : public tui::Window {
 public:
  // The interior starts with browseStart contacts above its first data row.
  BrowseWindow(const tui::Rect& bounds, std::string title, BrowseSources sources,
               std::int32_t browseStart);

  BrowseInterior& Contents() { return *interior_; }

 private:
  BrowseInterior* interior_;
};

// A browse window at (0, 0, 80, 23) of the desktop, titled with the
// logbook's full path.
BrowseWindow* OpenBrowse(tui::Application& app, const BrowseSources& sources,
                         std::int32_t browseStart);

// "Browse Log": from contact 1.
void BrowseLog(tui::Application& app, const BrowseSources& sources, std::int32_t& browseStart);
// "Browse Start": asks for the contact to start at (Esc opens nothing).
void AskBrowseStart(tui::Application& app, const BrowseSources& sources, std::int32_t& browseStart);

}  // namespace kelvo
