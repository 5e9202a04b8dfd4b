/*
 * Draws the award map or the activity charts on one page with cairo and passes the PDF or PNG
 * bytes to a sink. A drawing function sets up a Page, paints in order so that later marks cover
 * earlier ones, and returns the text of Page::Finish, empty on success. The helpers share one
 * cairo context, so font, colour, line width and current point carry over between calls. The file
 * and printer functions wrap the same drawing in an output that is closed only after drawing and
 * writing succeeded.
 */
#include "maps/drawing.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "maps/projection.h"
#include "platform/library_leaks.h"
#include "platform/printer_port.h"
#include "stats/selections.h"

namespace kelvo::maps {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMargin = print::kUnprintableMargin + 18;
constexpr double kRingKilometres = 5000;
constexpr const char* kFace = "DejaVu Sans";

// One page being drawn: a PDF surface writing to the sink, or an image
// surface written as PNG at the end. Drawing is in points either way.
class Page {
 public:
  // Keeps references to the options and the sink, and cairo keeps this object's address for its
  // callback, so both arguments must outlive the page and the page must not be copied.
  Page(const PictureOptions& options, const PictureSink& sink) : options_(options), sink_(sink) {
    KeepLibraryLeakSuppressions();
    const double w = options.paper.width, h = options.paper.height;
    if (options.format == PictureFormat::Pdf) {
      surface_ = cairo_pdf_surface_create_for_stream(&Page::ToSink, this, w, h);
    } else {
      // Points are 72 to the inch, so the factor is 150 / 72: a sheet of 612 by 792 points becomes
      // 1275 by 1650 pixels.
      const double scale = kPngDotsPerInch / 72;
      surface_ =
          cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(w * scale)),
                                     static_cast<int>(std::lround(h * scale)));
    }
    cr_ = cairo_create(surface_);
    if (options.format == PictureFormat::Png)
      cairo_scale(cr_, kPngDotsPerInch / 72, kPngDotsPerInch / 72);
    // A new image surface starts black, so the sheet is painted white before anything else.
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
  }
  ~Page() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  cairo_t* Cr() { return cr_; }
  double Width() const { return options_.paper.width; }
  double Height() const { return options_.paper.height; }

  // Ends the page and writes it; the reason when something failed.
  std::string Finish() {
    // Cairo errors stick to the context and turn later calls into no-ops, so this one test covers
    // all the drawing done before it.
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS)
      return std::string("cairo: ") + cairo_status_to_string(cairo_status(cr_));
    if (options_.format == PictureFormat::Pdf) {
      // Finishing the surface sends the end of the document through ToSink, so failed_ has its
      // final value before it is tested below.
      cairo_show_page(cr_);
      cairo_surface_finish(surface_);
    } else {
      cairo_surface_flush(surface_);
      cairo_surface_write_to_png_stream(surface_, &Page::ToSink, this);
    }
    if (failed_) return "the picture cannot be written";
    const cairo_status_t status = cairo_surface_status(surface_);
    if (status != CAIRO_STATUS_SUCCESS)
      return std::string("cairo: ") + cairo_status_to_string(status);
    return {};
  }

 private:
  static cairo_status_t ToSink(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<Page*>(closure);
    // After the first refusal the sink is not called again, so no later bytes can follow a gap,
    // whatever cairo still tries to write.
    if (self->failed_ ||
        !self->sink_(std::string_view(reinterpret_cast<const char*>(data), length))) {
      self->failed_ = true;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
  }

  const PictureOptions& options_;
  const PictureSink& sink_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  bool failed_ = false;
};

void SetColour(cairo_t* cr, Rgb c) {
  cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}
void SetGrey(cairo_t* cr, double g) { cairo_set_source_rgb(cr, g, g, g); }

void Font(cairo_t* cr, double size, bool bold = false) {
  cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

// Text with its reference point placed by `alignX` (0 left, 0.5 centre, 1
// right) and `alignY` (0 baseline, 0.5 middle of the capitals).
void Text(cairo_t* cr, double x, double y, const std::string& text, double alignX = 0,
          double alignY = 0) {
  cairo_text_extents_t e;
  // The advance, not the inked width, decides the shift: text advancing 40 points with alignX 0.5
  // starts 20 points left of x.
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_font_extents_t f;
  cairo_font_extents(cr, &f);
  // Seven tenths of the ascent stands for the height of the capitals. Since y grows downwards, an
  // ascent of 10 with alignY 0.5 puts the baseline 3.5 points below y.
  cairo_move_to(cr, x - e.x_advance * alignX, y + f.ascent * 0.7 * alignY);
  cairo_show_text(cr, text.c_str());
}

void Dot(cairo_t* cr, PlanePoint p, double radius, Rgb fill) {
  // Showing text leaves a current point behind, and without a new sub-path the arc would be joined
  // to it by a line.
  cairo_new_sub_path(cr);
  cairo_arc(cr, p.x, p.y, radius, 0, 2 * kPi);
  SetColour(cr, fill);
  cairo_fill_preserve(cr);
  SetGrey(cr, 0.2);
  cairo_set_line_width(cr, 0.4);
  cairo_stroke(cr);
}

// The low four bits of a PC text attribute are the foreground colour; the background bits are
// masked off.
Rgb StatusColour(MapStatus status) { return PcColour(MapStatusAttr(status) & 0x0F); }

std::string Thousands(long long n) {
  std::string digits = std::to_string(n);
  // Commas go in from the right, so positions still to come stay valid: 1234567 takes one at 4,
  // then at 1. With a minus sign the loop stops above index 1, so -100 does not become -,100.
  for (int at = static_cast<int>(digits.size()) - 3; at > (n < 0 ? 1 : 0); at -= 3)
    digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

void DrawCoast(cairo_t* cr, const AzimuthalProjection& projection, const Coastlines& coast) {
  SetGrey(cr, 0.35);
  cairo_set_line_width(cr, 0.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Near the antipode neighbouring points land on opposite sides of the
  // rim: the line is broken there.
  const double jump = projection.Radius() * 0.25;
  for (const auto& line : coast.lines) {
    bool drawing = false;
    PlanePoint last;
    for (const GeoPoint& g : line) {
      const PlanePoint p = projection.Project(g);
      // With a radius of 200 points, neighbours 50 or more apart start a new piece. The point
      // still becomes last, so the line goes on from the new side of the rim.
      if (drawing && std::hypot(p.x - last.x, p.y - last.y) < jump)
        cairo_line_to(cr, p.x, p.y);
      else
        cairo_move_to(cr, p.x, p.y);
      drawing = true;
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
  // Distance from the centre is proportional to the arc, with 180 degrees at the rim. At about
  // 111.2 km to a degree, 5000 km is some 45 degrees, a quarter of R. The rings stop at 15,000 km,
  // since 20,000 would nearly touch the rim.
  for (double km = kRingKilometres; km < rimKilometres - 1000; km += kRingKilometres) {
    const double r = km / kmPerDegree / 180 * R;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    SetGrey(cr, 0.6);
    cairo_set_line_width(cr, 0.4);
    const double dash[] = {2, 2};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // Dashes persist on the context, so they are cleared to keep the rim and the ticks solid.
    cairo_set_dash(cr, nullptr, 0, 0);
    SetGrey(cr, 0.3);
    Text(cr, cx + 2, cy - r - 2, Thousands(static_cast<long long>(km)) + " km");
  }
  // The rim: the antipode, every bearing's end.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, R, 0, 2 * kPi);
  SetGrey(cr, 0.1);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  Font(cr, 8);
  for (int b = 0; b < 360; b += 30) {
    // Bearings run clockwise from the top, hence sine for x and minus cosine for y: 90 degrees
    // gives (cx + R, cy). The labels are centred 13 points outside the rim, within the border
    // MapProjection leaves.
    const double a = b * kPi / 180;
    cairo_move_to(cr, cx + R * std::sin(a), cy - R * std::cos(a));
    cairo_line_to(cr, cx + (R + 5) * std::sin(a), cy - (R + 5) * std::cos(a));
    cairo_stroke(cr);
    Text(cr, cx + (R + 13) * std::sin(a), cy - (R + 13) * std::cos(a), std::to_string(b) + "\u00b0",
         0.5, 0.5);
  }
  Font(cr, 7);
  Text(cr, cx + R * std::sin(kPi * 0.8) + 4, cy - R * std::cos(kPi * 0.8) + 8,
       "Antipode (" + Thousands(std::lround(rimKilometres)) + " km)");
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
  // The worked count includes the confirmed ones, so they are subtracted to keep the entries
  // apart: 300 countries with 120 worked and 80 confirmed show 80, 40 and 180.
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
    x += 12 + e.x_advance + 24;
  }
}

std::string SelectionText(int selected, int all, const char* allText, const char* what,
                          const std::string& name) {
  if (selected == all) return allText;
  return std::string(what) + " " + name;
}

}  // namespace

PictureFormat FormatForName(std::string_view path) {
  // Without this test size() - 4 would wrap round and substr would throw. A bare ".png" is long
  // enough and counts as Png.
  if (path.size() < 4) return PictureFormat::Pdf;
  std::string end(path.substr(path.size() - 4));
  for (char& c : end)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return end == ".png" ? PictureFormat::Png : PictureFormat::Pdf;
}

std::string MapTitle(const AwardMap& map) { return "Award Map of " + map.call; }

std::string MapSubtitle(const AwardMap& map, const NameLists& names, const std::string& date) {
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
  const double radius =
      std::max(10.0, std::min(paper.width - 2 * kMargin - 40, bottom - top - 40) / 2);
  return AzimuthalProjection(map.home, paper.width / 2, (top + bottom) / 2, radius);
}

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

  // The sea is filled first because it covers the whole disc; coast, grid and dots go on top of
  // it.
  cairo_new_sub_path(cr);
  cairo_arc(cr, projection.CentreX(), projection.CentreY(), radius, 0, 2 * kPi);
  cairo_set_source_rgb(cr, 0.93, 0.96, 1.0);  // the sea
  cairo_fill(cr);
  DrawCoast(cr, projection, coast);
  DrawGrid(cr, projection);
  for (const PlacedContact& c : map.contacts)
    Dot(cr, projection.Project(c.place), 1.2,
        StatusColour(c.confirmed ? MapStatus::Confirmed : MapStatus::Worked));
  // Needed countries first, so that what was worked stays on top.
  for (MapStatus status : {MapStatus::Needed, MapStatus::Worked, MapStatus::Confirmed})
    for (const MapCountry& c : map.countries)
      if (c.status == status)
        Dot(cr, projection.At(c.bearing, c.arcDegrees), 2.6, StatusColour(status));
  DrawHome(cr, projection, map.call);
  DrawLegend(cr, map, kMargin, h - kMargin - 6);
  return page.Finish();
}

namespace {

// The smallest of 1, 2, 5 times a power of ten that is at least v, and at
// least 5: the axis has five steps of whole numbers.
double NiceCeiling(double v) {
  // Zero and small values stop here, which keeps the logarithm defined and gives the charts a top
  // they can divide by. Above that, 37 has the power 10 and reaches 50, and 730 has the power 100
  // and reaches 1000.
  if (v <= 5) return 5;
  const double power = std::pow(10, std::floor(std::log10(v)));
  for (double step : {1.0, 2.0, 5.0, 10.0})
    if (step * power >= v) return step * power;
  return 10 * power;
}

struct Panel {
  double x, y, w, h;  // the plotting area
};

void Axes(cairo_t* cr, const Panel& p, double top, const std::string& title) {
  SetGrey(cr, 0);
  Font(cr, 11, true);
  Text(cr, p.x, p.y - 10, title);
  Font(cr, 7);
  cairo_set_line_width(cr, 0.4);
  // Runs from the bottom up: a top of 50 gives 0, 10, 20, 30, 40 and 50. The caller must scale its
  // bars or curves with the same top to match these lines.
  for (int k = 0; k <= 5; ++k) {
    const double y = p.y + p.h - p.h * k / 5;
    SetGrey(cr, 0.8);
    cairo_move_to(cr, p.x, y);
    cairo_line_to(cr, p.x + p.w, y);
    cairo_stroke(cr);
    SetGrey(cr, 0.2);
    Text(cr, p.x - 3, y, Thousands(std::llround(top * k / 5)), 1, 0.5);
  }
}

// The colours of bands 1..13; the 14th for contacts on no band.
Rgb BandColour(int band) {
  static constexpr Rgb kBands[14] = {
      {31, 119, 180}, {255, 127, 14},  {44, 160, 44},   {214, 39, 40},  {148, 103, 189},
      {140, 86, 75},  {227, 119, 194}, {127, 127, 127}, {188, 189, 34}, {23, 190, 207},
      {57, 59, 121},  {173, 73, 74},   {99, 121, 57},   {200, 200, 200}};
  return kBands[band >= 1 && band <= 13 ? band - 1 : 13];
}

void YearBars(cairo_t* cr, const ActivityFigures& f, const NameLists& names, const Panel& p) {
  // The axis has to hold the tallest stack, so a year's bands are added up before the years are
  // compared, row 0 for contacts on no band included.
  std::int64_t most = 0;
  for (const auto& [year, row] : f.perYear) {
    std::int64_t sum = 0;
    for (std::int64_t n : row) sum += n;
    most = std::max(most, sum);
  }
  const double top = NiceCeiling(static_cast<double>(most));
  Axes(cr, p, top, "Contacts per year by band");
  // The axes are already drawn, so a log without contacts shows an empty chart; begin and rbegin
  // below need at least one year.
  if (f.perYear.empty()) return;
  // Years without contacts keep their slot, so 2001 and 2004 alone make four. This relies on
  // perYear being ordered by year.
  const int first = f.perYear.begin()->first, last = f.perYear.rbegin()->first;
  const double slot = p.w / (last - first + 1);
  Font(cr, 6);
  for (const auto& [year, row] : f.perYear) {
    const double x = p.x + (year - first) * slot + slot * 0.15;
    double y = p.y + p.h;
    // The pass after the last band reads row 0, which places the contacts on no band at the top of
    // the stack.
    for (int band = 1; band <= kSummaryBands + 1; ++band) {
      const std::int64_t n = row[static_cast<std::size_t>(band <= kSummaryBands ? band : 0)];
      if (n == 0) continue;
      const double height = p.h * static_cast<double>(n) / top;
      cairo_rectangle(cr, x, y - height, slot * 0.7, height);
      SetColour(cr, BandColour(band));
      cairo_fill(cr);
      y -= height;
    }
    // Keeps the year labels at least 24 points apart: a slot of 10 points labels every third year,
    // counted from the first.
    const int every = std::max(1, static_cast<int>(std::ceil(24 / slot)));
    if ((year - first) % every == 0) {
      SetGrey(cr, 0.2);
      Text(cr, x + slot * 0.35, p.y + p.h + 8, std::to_string(year), 0.5);
    }
  }
  // The legend: the bands that have contacts.
  Font(cr, 7);
  double lx = p.x, ly = p.y + p.h + 20;
  for (int band = 1; band <= kSummaryBands + 1; ++band) {
    bool any = false;
    for (const auto& [year, row] : f.perYear)
      any = any || row[static_cast<std::size_t>(band <= kSummaryBands ? band : 0)] != 0;
    if (!any) continue;
    const std::string name = band <= kSummaryBands ? names.Band(band) : std::string("other");
    cairo_rectangle(cr, lx, ly - 6, 7, 7);
    SetColour(cr, BandColour(band));
    cairo_fill(cr);
    SetGrey(cr, 0);
    Text(cr, lx + 10, ly, name);
    lx += 44;
    // Entries are 44 points apart; when fewer than 40 remain, the next starts a new row 10 points
    // lower.
    if (lx > p.x + p.w - 40) {
      lx = p.x;
      ly += 10;
    }
  }
}

void ModeBars(cairo_t* cr, const ActivityFigures& f, const NameLists& names, const Panel& p) {
  std::int64_t most = 0;
  for (std::int64_t n : f.perMode) most = std::max(most, n);
  const double top = NiceCeiling(static_cast<double>(most));
  Axes(cr, p, top, "Contacts per mode");
  const double slot = p.w / 7;
  Font(cr, 8);
  // Reads perMode at 1 to 7, so it needs at least eight entries.
  for (int m = 1; m <= 7; ++m) {
    const std::int64_t n = f.perMode[static_cast<std::size_t>(m)];
    const double height = p.h * static_cast<double>(n) / top;
    const double x = p.x + (m - 1) * slot + slot * 0.2;
    cairo_rectangle(cr, x, p.y + p.h - height, slot * 0.6, height);
    SetColour(cr, BandColour(m));
    cairo_fill(cr);
    SetGrey(cr, 0);
    Text(cr, x + slot * 0.3, p.y + p.h + 9, m <= 6 ? names.Mode(m) : std::string("other"), 0.5);
    if (n != 0) Text(cr, x + slot * 0.3, p.y + p.h - height - 2, Thousands(n), 0.5);
  }
}

double YearOf(int date) {
  // The date is a number such as 20240701, here 2024 + 6 / 12 = 2024.5. Since 372 is 12 times 31,
  // 31 December gives about 2024.997 and stays below the next year. Clamping makes a month or day
  // of 0 count as 1.
  const int year = date / 10000, month = date / 100 % 100, day = date % 100;
  return year + (std::clamp(month, 1, 12) - 1) / 12.0 + (std::clamp(day, 1, 31) - 1) / 372.0;
}

void Climb(cairo_t* cr, const ActivityFigures& f, const Panel& p) {
  // Takes the last step as the highest, which holds as long as the steps are in date order and the
  // worked count does not fall.
  const std::int32_t most = f.climb.empty() ? 0 : f.climb.back().worked;
  const double top = NiceCeiling(most);
  Axes(cr, p, top, "Countries worked and confirmed");
  if (f.climb.empty()) return;
  const double first = std::floor(YearOf(f.climb.front().date));
  // The 0.01 gives a last step on 1 January some room: 20240101 ends the axis at 2025 instead of
  // 2024. The span is at least a year, so X does not divide by zero.
  const double last = std::max(first + 1, std::ceil(YearOf(f.climb.back().date) + 0.01));
  auto X = [&](int date) { return p.x + (YearOf(date) - first) / (last - first) * p.w; };
  auto Y = [&](double n) { return p.y + p.h - p.h * n / top; };
  const Rgb confirmed{0, 0, 170};
  for (bool cfm : {false, true}) {
    double y = Y(0);
    cairo_move_to(cr, X(f.climb.front().date), y);
    for (const ClimbStep& s : f.climb) {
      // Goes level to the date at the old count, then straight to the new one, which makes a
      // staircase and not slopes.
      cairo_line_to(cr, X(s.date), y);
      y = Y(cfm ? s.confirmed : s.worked);
      cairo_line_to(cr, X(s.date), y);
    }
    cairo_line_to(cr, p.x + p.w, y);
    SetColour(cr, cfm ? confirmed : Rgb{0, 130, 0});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  Font(cr, 7);
  SetGrey(cr, 0.2);
  const int span = static_cast<int>(last - first);
  const int every = std::max(1, span / 10);
  for (int y = static_cast<int>(first); y <= static_cast<int>(last); y += every)
    Text(cr, p.x + (y - first) / (last - first) * p.w, p.y + p.h + 8, std::to_string(y), 0.5);
  Font(cr, 8);
  const ClimbStep& end = f.climb.back();
  cairo_rectangle(cr, p.x + 6, p.y + 4, 10, 3);
  SetColour(cr, Rgb{0, 130, 0});
  cairo_fill(cr);
  SetGrey(cr, 0);
  Text(cr, p.x + 20, p.y + 8, "Worked (" + std::to_string(end.worked) + ")");
  cairo_rectangle(cr, p.x + 6, p.y + 16, 10, 3);
  SetColour(cr, confirmed);
  cairo_fill(cr);
  SetGrey(cr, 0);
  Text(cr, p.x + 20, p.y + 20, "Confirmed (" + std::to_string(end.confirmed) + ")");
}

}  // namespace

std::string DrawActivityCharts(const ActivityFigures& figures, const std::string& call,
                               const NameLists& names, const PictureOptions& options,
                               const PictureSink& sink) {
  Page page(options, sink);
  cairo_t* cr = page.Cr();
  const double w = page.Width(), h = page.Height();
  SetGrey(cr, 0);
  Font(cr, 18, true);
  Text(cr, w / 2, kMargin + 12, "Activity of " + call, 0.5);
  Font(cr, 11);
  Text(cr, w / 2, kMargin + 30,
       Thousands(figures.contacts) + (figures.contacts == 1 ? " contact - " : " contacts - ") +
           options.date,
       0.5);
  const double left = kMargin + 36, width = w - left - kMargin;
  const double top = kMargin + 64, room = h - top - kMargin;
  // Each chart gets a third of the room and is shortened for what lies below it. The yearly chart
  // gives up the most, 60 points, because its band legend lies there too and can wrap.
  const double panel = room / 3;
  YearBars(cr, figures, names, {left, top, width, panel - 60});
  ModeBars(cr, figures, names, {left, top + panel, width, panel - 45});
  Climb(cr, figures, {left, top + 2 * panel, width, panel - 40});
  return page.Finish();
}

namespace {

// Returns at the first failure without calling Close, the step that completes the output.
template <typename Draw>
std::string ToOutput(std::unique_ptr<PrinterOutput> file, Draw draw) {
  std::string error;
  if (!file->Open(error)) return error;
  std::string writeError;
  const std::string drawn =
      draw([&](std::string_view bytes) { return file->Write(bytes, writeError); });
  // The output's own text comes first because it can say why the write failed; Page reports only
  // that the picture cannot be written.
  if (!writeError.empty()) return writeError;
  if (!drawn.empty()) return drawn;
  if (!file->Close(error)) return error;
  return {};
}

template <typename Draw>
std::string ToFile(const std::string& path, Draw draw) {
  return ToOutput(ReplacingFileOutput(path), draw);
}

}  // namespace

PrinterPictureResult DrawToPrinter(const PrinterTarget& target,
                                   const std::function<std::string(const PictureSink&)>& draw) {
  // A destination other than the two PDF kinds returns before an output exists, so draw is not
  // called for it.
  std::unique_ptr<PrinterOutput> out;
  if (target.kind == PrinterTargetKind::PdfFile)
    out = ReplacingFileOutput(target.where);
  else if (target.kind == PrinterTargetKind::PdfPipe)
    out = CommandPipeOutput(target.where);
  else
    return {false, "Pictures print only to a pdf: destination, not to " + target.Describe()};
  const std::string error = ToOutput(std::move(out), draw);
  if (!error.empty()) return {false, target.Describe() + ": " + error};
  return {true, "Printed to " + target.Describe()};
}

std::string DrawAwardMapFile(const AwardMap& map, const Coastlines& coast, const NameLists& names,
                             const PictureOptions& options, const std::string& path) {
  // The name's ending is not looked at here: options.format decides what is written. Capturing by
  // reference holds because ToFile runs the drawing before it returns.
  return ToFile(path, [&](const PictureSink& sink) {
    return DrawAwardMap(map, coast, names, options, sink);
  });
}

std::string DrawActivityChartsFile(const ActivityFigures& figures, const std::string& call,
                                   const NameLists& names, const PictureOptions& options,
                                   const std::string& path) {
  return ToFile(path, [&](const PictureSink& sink) {
    return DrawActivityCharts(figures, call, names, options, sink);
  });
}

}  // namespace kelvo::maps
