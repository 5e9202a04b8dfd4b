// The award map and the activity charts drawn with cairo, as a PDF page on
// the chosen paper or a PNG picture of the same size at 150 dots to the
// inch.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "maps/activity.h"
#include "maps/award_map.h"
#include "maps/coastlines.h"
#include "maps/projection.h"
#include "platform/printer_port.h"
#include "print/pdf/paper.h"
#include "setup/band_mode_tables.h"

namespace kelvo::maps {

enum class PictureFormat { Pdf, Png };

// Png for a name ending in ".png" (any case), else Pdf.
PictureFormat FormatForName(std::string_view path);

// Where the picture's bytes go; false stops the drawing with a write error.
using PictureSink = std::function<bool(std::string_view bytes)>;

struct PictureOptions {
  PictureFormat format = PictureFormat::Pdf;
  print::PaperSize paper = print::kLetterPaper;
  std::string date;  // the date in the title, as "2027-01-02"
};

inline constexpr double kPngDotsPerInch = 150;

// The texts of the map's title: "Award Map of W1XYZ" and "Band 20M - Mode CW
// - 2027-01-02"; "All Bands" and "All Modes" for the whole selection.
std::string MapTitle(const AwardMap& map);
std::string MapSubtitle(const AwardMap& map, const NameLists& names, const std::string& date);

// Where the map's disc lies on the page (in points from the top left).
AzimuthalProjection MapProjection(const AwardMap& map, const print::PaperSize& paper);

// The number with its thousands apart: "12,345", "-1,000".
std::string Thousands(long long n);

// Each returns the reason when the picture could not be made or written,
// empty when it was.
std::string DrawAwardMap(const AwardMap& map, const Coastlines& coast, const NameLists& names,
                         const PictureOptions& options, const PictureSink& sink);
std::string DrawActivityCharts(const ActivityFigures& figures, const std::string& call,
                               const NameLists& names, const PictureOptions& options,
                               const PictureSink& sink);

// A PDF drawn by `draw` into a printer port's destination when that is a
// pdf: form (a file replaced at the end, or a command); for any other
// destination nothing is drawn. The text says what was done or why not.
struct PrinterPictureResult {
  bool printed = false;
  std::string text;
};
PrinterPictureResult DrawToPrinter(const PrinterTarget& target,
                                   const std::function<std::string(const PictureSink&)>& draw);

// The same into a file, replaced only when the picture is complete.
std::string DrawAwardMapFile(const AwardMap& map, const Coastlines& coast, const NameLists& names,
                             const PictureOptions& options, const std::string& path);
std::string DrawActivityChartsFile(const ActivityFigures& figures, const std::string& call,
                                   const NameLists& names, const PictureOptions& options,
                                   const std::string& path);

}  // namespace kelvo::maps
