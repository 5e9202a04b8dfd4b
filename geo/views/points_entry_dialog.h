// The "Bearing - Points Entry" dialog: two named points, each a latitude
// (north positive) and a longitude (west positive), typed as plain text.
#pragma once

#include <array>
#include <cstdint>

#include "geo/great_circle.h"
#include "tui/application.h"
#include "tui/dialog.h"

namespace kelvo::geo_views {

// The dialog's data record: the six point fields of GreatCircleData in
// order, ShortStr[10], [5], [6] for point 1 and again for point 2.
constexpr std::size_t kPointsRecordSize = 2 * (11 + 6 + 7);
using PointsRecord = std::array<std::uint8_t, kPointsRecordSize>;

PointsRecord EncodePoints(const GreatCircleData& data);
// Writes the six point fields back; the results are left alone.
void DecodePoints(const PointsRecord& record, GreatCircleData& data);

class PointsEntryDialog : public tui::Dialog {
 public:
  PointsEntryDialog();
};

// Runs the dialog on the point fields of `data` and writes the fields back,
// whichever button closed it. Returns the closing command (cmOK for Accept).
tui::Command RunPointsEntryDialog(tui::Application& app, GreatCircleData& data);

}  // namespace kelvo::geo_views
