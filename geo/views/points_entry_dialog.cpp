/*
 * Builds the entry form for two points and runs it on the shared record. InsertPoint creates the
 * same group of heading, labels and input lines twice, and kPointsLayout ties those lines to the
 * record's fields purely by position. A line added, removed or moved in InsertPoint therefore
 * needs the same change in the layout.
 */
#include "geo/views/points_entry_dialog.h"

#include <memory>

#include "registry/help_contexts.h"
#include "tui/button.h"
#include "tui/data_record.h"
#include "tui/input_line.h"
#include "tui/static_text.h"

namespace kelvo::geo_views {

namespace {

// These widths limit the input lines and also size the fields in kPointsLayout, so both sides
// agree. They equal the stored widths given in GreatCircleData.
constexpr std::size_t kNameWidth = 10;
constexpr std::size_t kLatitudeWidth = 5;
constexpr std::size_t kLongitudeWidth = 6;

// Columns and rows below are inclusive, as the layout was drawn up.
tui::Rect Cells(int left, int top, int right, int bottom) {
  // The added 1 turns inclusive cells into the exclusive right and bottom edges of Rect; Cells(4,
  // 5, 15, 5) is twelve columns by one row.
  return tui::Rect(left, top, right + 1, bottom + 1);
}

// What differs between the two points: the texts, the marked letters in the labels and the right
// edges of two labels.
struct PointRow {
  const char* heading;
  const char* nameLabel;
  int nameLabelRight;
  const char* latitudeLabel;
  const char* longitudeLabel;
  int longitudeLabelRight;
};

void InsertPoint(tui::Dialog& d, int row, const PointRow& p) {
  d.Insert(std::make_unique<tui::StaticText>(Cells(8, row, 48, row), p.heading));
  // Point 1 starts at row 2, with labels on row 4 and lines on row 5; point 2 starts at row 8 and
  // ends on row 11, above the buttons on row 14.
  int labels = row + 2, lines = row + 3;
  // Each input line is inserted before its label because the label needs the pointer to it. The
  // lines go in as name, latitude, longitude, the order that kPointsLayout relies on.
  auto* name = d.Insert(std::make_unique<tui::InputLine>(Cells(4, lines, 15, lines), kNameWidth));
  d.Insert(
      std::make_unique<tui::Label>(Cells(3, labels, p.nameLabelRight, labels), p.nameLabel, name));
  auto* lat =
      d.Insert(std::make_unique<tui::InputLine>(Cells(22, lines, 28, lines), kLatitudeWidth));
  d.Insert(std::make_unique<tui::Label>(Cells(21, labels, 30, labels), p.latitudeLabel, lat));
  auto* lon =
      d.Insert(std::make_unique<tui::InputLine>(Cells(36, lines, 43, lines), kLongitudeWidth));
  d.Insert(std::make_unique<tui::Label>(Cells(35, labels, p.longitudeLabelRight, labels),
                                        p.longitudeLabel, lon));
}

// The six point fields of GreatCircleData in the order of the lines:
// name, latitude and longitude of point 1, then of point 2.
constexpr auto kPointsLayout = [](auto& rec, auto& data) {
  rec.Str(data.Point1Name, kNameWidth)
      .Str(data.Point1Latitude, kLatitudeWidth)
      .Str(data.Point1Longitude, kLongitudeWidth)
      .Str(data.Point2Name, kNameWidth)
      .Str(data.Point2Latitude, kLatitudeWidth)
      .Str(data.Point2Longitude, kLongitudeWidth);
};

}  // namespace

PointsEntryDialog::PointsEntryDialog()
    : tui::Dialog(Cells(15, 2, 64, 18), "Bearing - Points Entry") {
  SetHelpCtx(hcBearingAndGrid);
  // The marked characters of all labels and buttons (1, u, i, 2, t, d, A, p) differ from one
  // another; a new label should keep them distinct.
  InsertPoint(
      *this, 2,
      {"Please Enter Point 1 Co-ordinates ", "Pt #~1~ Name", 13, "Latit~u~de", "Long~i~tude", 44});
  InsertPoint(
      *this, 8,
      {"Please Enter Point 2 Co-ordinates ", "Pt #~2~ Name", 15, "La~t~itude", "Longitu~d~e", 46});
  Insert(
      std::make_unique<tui::Button>(Cells(10, 14, 19, 15), "~A~ccept", tui::cmOK, tui::bfNormal));
  Insert(std::make_unique<tui::Button>(Cells(30, 14, 39, 15), "Esca~p~e", tui::cmCancel,
                                       tui::bfDefault));
}

tui::Command RunPointsEntryDialog(tui::Application& app, GreatCircleData& data) {
  PointsEntryDialog dialog;
  return tui::ExecWithRecord(app, dialog, data, kPointsLayout);
}

}  // namespace kelvo::geo_views
