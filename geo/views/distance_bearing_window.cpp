/*
 * Lays out the results record as fixed-position text in a dialog. The constructor places
 * everything through TextAt and TextEndingAt, which size each view to its text, so a value's
 * length decides its width. Nothing is computed here: the record must already hold its results
 * when the window is built.
 */
#include "geo/views/distance_bearing_window.h"

#include <memory>
#include <string>

#include "registry/help_contexts.h"
#include "tui/button.h"
#include "tui/static_text.h"

namespace kelvo::geo_views {

namespace {

// A text whose first character stands at column x of the row.
void TextAt(tui::Dialog& d, int x, int row, const std::string& text) {
  // An empty text would make a view of zero width, so none is inserted.
  if (text.empty()) return;
  d.Insert(std::make_unique<tui::StaticText>(
      tui::Rect(x, row, x + static_cast<int>(text.size()), row + 1), text));
}

// A value whose last character stands at column x of the row.
void TextEndingAt(tui::Dialog& d, int x, int row, const std::string& text) {
  // The + 1 makes x itself the last column used: "270" at x = 38 starts at 36.
  TextAt(d, x + 1 - static_cast<int>(text.size()), row, text);
}

// Captions of six characters and names of ten fill columns 8 to 23, while a five-character
// latitude starts at 27 and a six-character longitude at 36, so stored widths never overlap. N and
// W are fixed; a southern or eastern position shows as a negative number.
void PointLine(tui::Dialog& d, int row, const std::string& caption, const std::string& name,
               const std::string& latitude, const std::string& longitude) {
  TextAt(d, 8, row, caption + name);
  TextEndingAt(d, 31, row, latitude);
  TextAt(d, 33, row, "N");
  TextEndingAt(d, 41, row, longitude);
  TextAt(d, 43, row, "W");
}

}  // namespace

// Desktop columns 15..64 and rows 1..20, both inclusive.
DistanceBearingWindow::DistanceBearingWindow(const GreatCircleData& data)
    : tui::Dialog(tui::Rect(15, 1, 65, 21), "Distance & Bearing") {
  SetHelpCtx(hcDistanceBearing);
  TextAt(*this, 8, 2, "THE GREAT CIRCLE DISTANCE & BEARING");
  PointLine(*this, 4, "From: ", data.Point1Name, data.Point1Latitude, data.Point1Longitude);
  PointLine(*this, 5, "  To: ", data.Point2Name, data.Point2Latitude, data.Point2Longitude);
  TextAt(*this, 8, 8, "The Short Path Bearing is: ");
  TextEndingAt(*this, 38, 8, data.ShortPathBearing);
  TextAt(*this, 41, 8, "Deg");
  TextAt(*this, 8, 10, "The Long  Path Bearing is: ");
  TextEndingAt(*this, 38, 10, data.LongPathBearing);
  TextAt(*this, 41, 10, "Deg");
  TextAt(*this, 8, 12, "The Distance is: ");
  TextEndingAt(*this, 31, 12, data.Distance);
  TextAt(*this, 34, 12, data.DistanceUnitText);
  TextAt(*this, 8, 14, "Point #2 Grid Sq is:");
  TextAt(*this, 30, 14, data.GridSquare);
  // Print closes the window with cmOK, which BearingAndGridCommand reports to its caller as true.
  Insert(std::make_unique<tui::Button>(tui::Rect(10, 17, 19, 19), "~P~rint", tui::cmOK,
                                       tui::bfNormal));
  Insert(std::make_unique<tui::Button>(tui::Rect(29, 17, 39, 19), "Esca~p~e", tui::cmCancel,
                                       tui::bfDefault));
}

tui::Command RunDistanceBearingWindow(tui::Application& app, const GreatCircleData& data) {
  DistanceBearingWindow window(data);
  return app.ExecDialog(window);
}

}  // namespace kelvo::geo_views
