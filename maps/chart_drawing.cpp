// The activity charts on a page: contacts per year by band, per mode, and
// the countries worked and confirmed over time.
#include <algorithm>
#include <cmath>

#include "maps/drawing.h"
#include "maps/drawing_page.h"

namespace kelvo::maps {

using namespace drawing;

namespace {

// The smallest of 1, 2, 5 times a power of ten that is at least v, and at
// least 5: the axis has five steps of whole numbers.
double NiceCeiling(double v) {
  // Also catches zero and negative values, which have no logarithm to work with.
  if (v <= 5) return 5;
  // For 230 the power is 100; 100 and 200 are too small, so the axis ends at 500 and its steps are
  // 100 apart.
  const double power = std::pow(10, std::floor(std::log10(v)));
  for (double step : {1.0, 2.0, 5.0, 10.0})
    if (step * power >= v) return step * power;
  return 10 * power;
}

struct Panel {
  double x, y, w, h;  // the plotting area
};

// Draws the frame a chart is plotted on. It must run before the bars or curves so that they cover
// the grid lines, and with the same top they are scaled by, or the labels would not fit them.
void Axes(cairo_t* cr, const Panel& p, double top, const std::string& title) {
  SetGrey(cr, 0);
  Font(cr, 11, true);
  Text(cr, p.x, p.y - 10, title);
  Font(cr, 7);
  cairo_set_line_width(cr, 0.4);
  for (int k = 0; k <= 5; ++k) {
    // Page coordinates grow downwards, so step 0 is the bottom line and step 5 the top one.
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
  // Callers pass kSummaryBands + 1 for contacts on no band, which falls through to the grey last
  // entry, as does any other number outside 1 to 13.
  return kBands[band >= 1 && band <= 13 ? band - 1 : 13];
}

void YearBars(cairo_t* cr, const ActivityFigures& f, const NameLists& names, const Panel& p) {
  std::int64_t most = 0;
  for (const auto& [year, row] : f.perYear) {
    std::int64_t sum = 0;
    // The bands of a year are stacked into one bar, so the axis must fit the sum of the row and
    // not its largest band.
    for (std::int64_t n : row) sum += n;
    most = std::max(most, sum);
  }
  const double top = NiceCeiling(static_cast<double>(most));
  Axes(cr, p, top, "Contacts per year by band");
  // The empty axes remain on the page; the first and last year below need at least one entry.
  if (f.perYear.empty()) return;
  const int first = f.perYear.begin()->first, last = f.perYear.rbegin()->first;
  // Years without contacts get a slot too, which keeps the time scale even: 1998 to 2001 makes
  // four slots even if only those two years have entries.
  const double slot = p.w / (last - first + 1);
  Font(cr, 6);
  for (const auto& [year, row] : f.perYear) {
    const double x = p.x + (year - first) * slot + slot * 0.15;
    double y = p.y + p.h;
    // The extra round after the last band reads index 0, so contacts on no band sit on top of the
    // stack.
    for (int band = 1; band <= kSummaryBands + 1; ++band) {
      const std::int64_t n = row[static_cast<std::size_t>(band <= kSummaryBands ? band : 0)];
      if (n == 0) continue;
      const double height = p.h * static_cast<double>(n) / top;
      cairo_rectangle(cr, x, y - height, slot * 0.7, height);
      SetColour(cr, BandColour(band));
      cairo_fill(cr);
      // The next band starts where this one ended, one bar height further up.
      y -= height;
    }
    // Leaves at least 24 units between labels: with slots 10 wide, every third year counted from
    // the first is labelled. A year without contacts has no entry and so gets no label.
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
    // Starts a new legend row when fewer than 40 units are left for the next entry.
    if (lx > p.x + p.w - 40) {
      lx = p.x;
      ly += 10;
    }
  }
}

void ModeBars(cairo_t* cr, const ActivityFigures& f, const NameLists& names, const Panel& p) {
  std::int64_t most = 0;
  // Index 0 is included but holds nothing, since CountActivity files each contact under 1 to 7.
  for (std::int64_t n : f.perMode) most = std::max(most, n);
  const double top = NiceCeiling(static_cast<double>(most));
  Axes(cr, p, top, "Contacts per mode");
  const double slot = p.w / 7;
  Font(cr, 8);
  for (int m = 1; m <= 7; ++m) {
    const std::int64_t n = f.perMode[static_cast<std::size_t>(m)];
    const double height = p.h * static_cast<double>(n) / top;
    const double x = p.x + (m - 1) * slot + slot * 0.2;
    cairo_rectangle(cr, x, p.y + p.h - height, slot * 0.6, height);
    // Modes borrow the band palette; 1 to 7 are all within its range.
    SetColour(cr, BandColour(m));
    cairo_fill(cr);
    SetGrey(cr, 0);
    Text(cr, x + slot * 0.3, p.y + p.h + 9, m <= 6 ? names.Mode(m) : std::string("other"), 0.5);
    if (n != 0) Text(cr, x + slot * 0.3, p.y + p.h - height - 2, Thousands(n), 0.5);
  }
}

double YearOf(int date) {
  const int year = date / 10000, month = date / 100 % 100, day = date % 100;
  // Treats each month as 31 days, 372 to the year, so later dates give larger values: 19980701
  // becomes 1998.5, and 31 December ends near 0.997, short of the next year. The clamps keep a
  // month or day of 0 inside its year.
  return year + (std::clamp(month, 1, 12) - 1) / 12.0 + (std::clamp(day, 1, 31) - 1) / 372.0;
}

void Climb(cairo_t* cr, const ActivityFigures& f, const Panel& p) {
  // The totals only grow, so the last step has the highest. Confirmed needs no look of its own:
  // each confirmed country was also counted as worked, on that date or earlier.
  const std::int32_t most = f.climb.empty() ? 0 : f.climb.back().worked;
  const double top = NiceCeiling(most);
  Axes(cr, p, top, "Countries worked and confirmed");
  if (f.climb.empty()) return;
  const double first = std::floor(YearOf(f.climb.front().date));
  // The small addition moves a last date of exactly 1 January 2000 off the right edge, to an axis
  // ending in 2001. The maximum keeps the span at one year or more, so X does not divide by zero.
  const double last = std::max(first + 1, std::ceil(YearOf(f.climb.back().date) + 0.01));
  auto X = [&](int date) { return p.x + (YearOf(date) - first) / (last - first) * p.w; };
  auto Y = [&](double n) { return p.y + p.h - p.h * n / top; };
  const Rgb confirmed{0, 0, 170};
  // Worked is drawn first, so the confirmed line lies on top where the two meet.
  for (bool cfm : {false, true}) {
    double y = Y(0);
    cairo_move_to(cr, X(f.climb.front().date), y);
    for (const ClimbStep& s : f.climb) {
      // Goes level to the new date at the old count, then straight up to the new one. A single
      // slanted line would show counts between the dates that the log never had.
      cairo_line_to(cr, X(s.date), y);
      y = Y(cfm ? s.confirmed : s.worked);
      cairo_line_to(cr, X(s.date), y);
    }
    // Carries the final count on to the right edge, as it still holds after the last step.
    cairo_line_to(cr, p.x + p.w, y);
    SetColour(cr, cfm ? confirmed : Rgb{0, 130, 0});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  Font(cr, 7);
  SetGrey(cr, 0.2);
  const int span = static_cast<int>(last - first);
  // A span of 25 years is labelled every 2 years; spans under 20 get every year.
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
  // The extra 36 units on the left make room for the axis numbers, which Axes writes beside the
  // plotting area.
  const double left = kMargin + 36, width = w - left - kMargin;
  const double top = kMargin + 64, room = h - top - kMargin;
  // Each chart gets a third of the remaining height and gives up part of it for what is written
  // below its axis. The year chart gives up most, because its legend of bands hangs there.
  const double panel = room / 3;
  YearBars(cr, figures, names, {left, top, width, panel - 60});
  ModeBars(cr, figures, names, {left, top + panel, width, panel - 45});
  Climb(cr, figures, {left, top + 2 * panel, width, panel - 40});
  return page.Finish();
}

std::string DrawActivityChartsFile(const ActivityFigures& figures, const std::string& call,
                                   const NameLists& names, const PictureOptions& options,
                                   const std::string& path) {
  // Only the sink differs from DrawActivityCharts, so both ways of drawing share one layout.
  return ToFile(path, [&](const PictureSink& sink) {
    return DrawActivityCharts(figures, call, names, options, sink);
  });
}

}  // namespace kelvo::maps
