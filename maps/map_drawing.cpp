// The award map on a page: the disc round the home station with its shores,
// rings and bearings, the countries in their colours, the title and the
// legend.
#include <algorithm>
#include <cmath>

#include "maps/drawing.h"
#include "maps/drawing_page.h"
#include "stats/selections.h"

namespace kelvo::maps {

using namespace drawing;

namespace {

// The rim lies about 20,000 km out, so this step gives rings at 5,000, 10,000 and 15,000 km.
// DrawGrid and DrawRingLabels both step by it.
constexpr double kRingKilometres = 5000;

// Collects all the shore lines into one cairo path and strokes it once at the end, so colour,
// width and join are set only once. Points go through the same projection as the dots, which keeps
// shores and countries aligned.
void DrawCoast(cairo_t* cr, const AzimuthalProjection& projection, const Coastlines& coast) {
  SetGrey(cr, 0.35);
  cairo_set_line_width(cr, 0.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Near the antipode neighbouring points land on opposite sides of the
  // rim: the line is broken there.
  const double jump = projection.Radius() * 0.25;
  for (const auto& line : coast.lines) {
    // Reset for each line: its first point then always starts with a move, and `last` is not read
    // before it holds a point.
    bool drawing = false;
    PlanePoint last;
    for (const GeoPoint& g : line) {
      const PlanePoint p = projection.Project(g);
      if (drawing && std::hypot(p.x - last.x, p.y - last.y) < jump)
        cairo_line_to(cr, p.x, p.y);
      else
        cairo_move_to(cr, p.x, p.y);
      drawing = true;
      // Updated after a break as well, so the line goes on from the point beyond the gap. With a
      // radius of 200, a step of 50 or more is such a break.
      last = p;
    }
  }
  cairo_stroke(cr);
}

void DrawGrid(cairo_t* cr, const AzimuthalProjection& projection) {
  const double cx = projection.CentreX(), cy = projection.CentreY(), R = projection.Radius();
  const double kmPerDegree = KilometresPerDegree();
  const double rimKilometres = 180 * kmPerDegree;
  Font(cr, 7);
  // A ring that would fall within 1,000 km of the rim is left out, since it would crowd the rim's
  // own line.
  for (double km = kRingKilometres; km < rimKilometres - 1000; km += kRingKilometres) {
    // Kilometres become degrees of arc, then a share of the 180 degrees that R stands for: 5,000
    // km is about 45 degrees, so r is about a quarter of R.
    const double r = km / kmPerDegree / 180 * R;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    SetGrey(cr, 0.6);
    cairo_set_line_width(cr, 0.4);
    const double dash[] = {2, 2};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // The dash pattern stays set in the cairo context after a stroke. Without this reset the rim
    // and the ticks would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  // The rim: the antipode, every bearing's end.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, R, 0, 2 * kPi);
  SetGrey(cr, 0.1);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  Font(cr, 8);
  // Bearings run clockwise from north while y grows downward, hence sine for x and minus cosine
  // for y: 90 puts the tick at (cx + R, cy). Ticks reach 5 units past the rim and the figures sit
  // 13 past it, a distance MapProjection has to leave room for.
  for (int b = 0; b < 360; b += 30) {
    const double a = b * kPi / 180;
    cairo_move_to(cr, cx + R * std::sin(a), cy - R * std::cos(a));
    cairo_line_to(cr, cx + (R + 5) * std::sin(a), cy - (R + 5) * std::cos(a));
    cairo_stroke(cr);
    Text(cr, cx + (R + 13) * std::sin(a), cy - (R + 13) * std::cos(a), std::to_string(b) + "\u00b0",
         0.5, 0.5);
  }
  Font(cr, 7);
  // 0.8 pi is 144 degrees, so the label hangs outside the rim at the lower right.
  Text(cr, cx + R * std::sin(kPi * 0.8) + 4, cy - R * std::cos(kPi * 0.8) + 8,
       "Antipode (" + Thousands(std::lround(rimKilometres)) + " km)");
}

// The rings' distances, over the dots: on a pale ground of their own.
void DrawRingLabels(cairo_t* cr, const AzimuthalProjection& projection) {
  const double cx = projection.CentreX(), cy = projection.CentreY(), R = projection.Radius();
  const double kmPerDegree = KilometresPerDegree();
  Font(cr, 7);
  // Start, step and limit must stay equal to those of DrawGrid's ring loop, or labels and rings no
  // longer match.
  for (double km = kRingKilometres; km < 180 * kmPerDegree - 1000; km += kRingKilometres) {
    const double r = km / kmPerDegree / 180 * R;
    const std::string text = Thousands(static_cast<long long>(km)) + " km";
    cairo_text_extents_t e;
    // Measured with the font set above, so that the ground is as wide as the text; the font has to
    // be chosen first.
    cairo_text_extents(cr, text.c_str(), &e);
    // The ground spans cy - r - 9 to cy - r - 1, just above the ring where it crosses due north,
    // and so leaves the ring's line uncovered.
    cairo_rectangle(cr, cx + 1, cy - r - 9, e.x_advance + 2, 8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
    SetGrey(cr, 0.3);
    Text(cr, cx + 2, cy - r - 2, text);
  }
}

void DrawHome(cairo_t* cr, const AzimuthalProjection& projection, const std::string& call) {
  const double cx = projection.CentreX(), cy = projection.CentreY();
  SetGrey(cr, 0);
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, cx - 5, cy);
  cairo_line_to(cr, cx + 5, cy);
  cairo_move_to(cr, cx, cy - 5);
  cairo_line_to(cr, cx, cy + 5);
  cairo_stroke(cr);
  Font(cr, 7, true);
  Text(cr, cx + 4, cy + 10, call);
}

void DrawLegend(cairo_t* cr, const AwardMap& map, double x, double y) {
  Font(cr, 9);
  const std::int32_t listed = static_cast<std::int32_t>(map.countries.size());
  // `worked` includes the confirmed countries, so they are taken off to keep the three groups
  // apart. With 100 listed, 40 worked and 25 confirmed the legend shows 25, 15 and 60, which add
  // up to 100 again.
  const std::pair<MapStatus, std::int32_t> entries[] = {
      {MapStatus::Confirmed, map.confirmed},
      {MapStatus::Worked, map.worked - map.confirmed},
      {MapStatus::Needed, listed - map.worked}};
  for (const auto& [status, count] : entries) {
    Dot(cr, {x + 4, y - 3}, 3.5, StatusColour(status));
    SetGrey(cr, 0);
    const std::string text =
        std::string(MapStatusText(status)) + " (" + std::to_string(count) + ")";
    Text(cr, x + 12, y, text);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Moves on by the text's offset, its measured width and a gap of 24, so entries do not overlap
    // however long the counts are.
    x += 12 + e.x_advance + 24;
  }
}

std::string SelectionText(int selected, int all, const char* allText, const char* what,
                          const std::string& name) {
  if (selected == all) return allText;
  return std::string(what) + " " + name;
}

}  // namespace

std::string Thousands(long long n) {
  // Negating the smallest long long directly would overflow. Adding 1 first keeps the negation in
  // range, and the missing 1 is added back as unsigned.
  const std::string digits =
      std::to_string(n < 0 ? -(n + 1) + 1ULL : static_cast<unsigned long long>(n));
  std::string out = n < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the digits left, itself included, are a multiple of three:
    // 10876 gets one at i = 2, giving 10,876. The test on i prevents a leading comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

PictureFormat FormatForName(std::string_view path) {
  // A shorter path would make size() - 4 wrap round to a huge offset, on which substr throws.
  if (path.size() < 4) return PictureFormat::Pdf;
  std::string end(path.substr(path.size() - 4));
  for (char& c : end)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  // Any other ending, or none, means PDF; MAP.PNG counts as PNG because the ending was lower-cased
  // first.
  return end == ".png" ? PictureFormat::Png : PictureFormat::Pdf;
}

std::string MapTitle(const AwardMap& map) { return "Award Map of " + map.call; }

std::string MapSubtitle(const AwardMap& map, const NameLists& names, const std::string& date) {
  // The name table is asked only for numbers within its range. The value for all bands needs no
  // name, as SelectionText then returns its fixed text.
  const std::string band =
      map.band >= 1 && map.band <= kSummaryBands ? names.Band(map.band) : std::string();
  const std::string mode =
      map.mode >= 1 && map.mode <= kSummaryModes ? names.Mode(map.mode) : std::string();
  return SelectionText(map.band, stats::kBandAll, "All Bands", "Band", band) + " - " +
         SelectionText(map.mode, stats::kModeMix, "All Modes", "Mode", mode) + " - " + date;
}

AzimuthalProjection MapProjection(const AwardMap& map, const print::PaperSize& paper) {
  // Below the title, above the legend, with room for the bearings.
  const double top = kMargin + 44, bottom = paper.height - kMargin - 30;
  // The smaller of the free width and height decides, less 40 so that 20 units remain on each side
  // for the bearings. The floor of 10 keeps the radius positive on very small paper.
  const double radius =
      std::max(10.0, std::min(paper.width - 2 * kMargin - 40, bottom - top - 40) / 2);
  return AzimuthalProjection(map.home, paper.width / 2, (top + bottom) / 2, radius);
}

// Paints from back to front, since later drawing covers earlier: sea, shores, grid, contacts,
// countries, ring labels, home and legend. Moving a step changes what stays visible.
std::string DrawAwardMap(const AwardMap& map, const Coastlines& coast, const NameLists& names,
                         const PictureOptions& options, const PictureSink& sink) {
  Page page(options, sink);
  cairo_t* cr = page.Cr();
  const double w = page.Width(), h = page.Height();
  SetGrey(cr, 0);
  Font(cr, 18, true);
  Text(cr, w / 2, kMargin + 12, MapTitle(map), 0.5);
  Font(cr, 11);
  Text(cr, w / 2, kMargin + 30, MapSubtitle(map, names, options.date), 0.5);
  const AzimuthalProjection projection = MapProjection(map, options.paper);
  const double radius = projection.Radius();

  // Drops any current point left by the titles; otherwise cairo_arc would join it to the disc with
  // a line and the fill would take in that area too.
  cairo_new_sub_path(cr);
  cairo_arc(cr, projection.CentreX(), projection.CentreY(), radius, 0, 2 * kPi);
  cairo_set_source_rgb(cr, 0.93, 0.96, 1.0);  // the sea
  cairo_fill(cr);
  DrawCoast(cr, projection, coast);
  DrawGrid(cr, projection);
  // Contacts get small dots under the larger country dots, so a country's status stays readable
  // where many contacts crowd round it.
  for (const PlacedContact& c : map.contacts)
    Dot(cr, projection.Project(c.place), 1.2,
        StatusColour(c.confirmed ? MapStatus::Confirmed : MapStatus::Worked));
  // Needed countries first, so that what was worked stays on top.
  for (MapStatus status : {MapStatus::Needed, MapStatus::Worked, MapStatus::Confirmed})
    for (const MapCountry& c : map.countries)
      if (c.status == status)
        Dot(cr, projection.At(c.bearing, c.arcDegrees), 2.6, StatusColour(status));
  DrawRingLabels(cr, projection);
  DrawHome(cr, projection, map.call);
  DrawLegend(cr, map, kMargin, h - kMargin - 6);
  return page.Finish();
}

PrinterPictureResult DrawToPrinter(const PrinterTarget& target,
                                   const std::function<std::string(const PictureSink&)>& draw) {
  // Stays null for a target kind that is not handled; that branch returns before `draw` is ever
  // called.
  std::unique_ptr<PrinterOutput> out;
  if (target.kind == PrinterTargetKind::PdfFile)
    out = ReplacingFileOutput(target.where);
  else if (target.kind == PrinterTargetKind::PdfPipe)
    out = CommandPipeOutput(target.where);
  else
    return {false, "Pictures print only to a pdf: destination, not to " + target.Describe()};
  // The output is handed over for good here, and an empty text coming back means success.
  const std::string error = ToOutput(std::move(out), draw);
  if (!error.empty()) return {false, target.Describe() + ": " + error};
  return {true, "Printed to " + target.Describe()};
}

std::string DrawAwardMapFile(const AwardMap& map, const Coastlines& coast, const NameLists& names,
                             const PictureOptions& options, const std::string& path) {
  // The lambda holds references to the arguments, so it must not be kept beyond this call.
  return ToFile(path, [&](const PictureSink& sink) {
    return DrawAwardMap(map, coast, names, options, sink);
  });
}

}  // namespace kelvo::maps
