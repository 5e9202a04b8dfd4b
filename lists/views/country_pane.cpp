/*
 * Draws the current country in three lines. The third also fills the shared great-circle record,
 * so each draw replaces its two positions and results.
 */
#include "lists/views/country_pane.h"

#include <string>

#include "geo/grid_locator.h"

namespace kelvo::lists_views {

namespace {
// The longest line from fields at their file widths: 2 + 3 + 21 + 1 + 13 = 40.
constexpr std::size_t kCountryLineLimit = 40;
constexpr int kItuColumn = 15;
}  // namespace

CountryPane::CountryPane(const tui::Rect& bounds, const CountryLookupState& lookup,
                         const SetupData& setup, GreatCircleData& greatCircle)
    : tui::View(bounds), lookup_(lookup), setup_(setup), greatCircle_(greatCircle) {}

void CountryPane::Draw(tui::Canvas& canvas) {
  std::uint8_t color = Color(tui::Role::PaneText);
  int width = Size().x;
  canvas.Fill(Extent(), ' ', color);
  const CountryEntry& country = lookup_.current;

  std::string line1 = country.continent + " - " + country.name + " " + country.region;
  canvas.Text(0, 0, line1.substr(0, kCountryLineLimit), color, width);

  canvas.Text(0, 1, "Zone CQ " + country.cqZone, color, width);
  canvas.Text(kItuColumn, 1, "Zone ITU " + country.ituZone, color, width - kItuColumn);

  greatCircle_.Point1Latitude = setup_.switches.Latitude;
  greatCircle_.Point1Longitude = setup_.switches.Longitude;
  // One test decides both coordinates, so a latitude from the grid is never paired with the
  // country's longitude.
  const std::optional<GridPoint> grid = GridSquareCentre(grid_);
  greatCircle_.Point2Latitude = grid ? grid->latitude : country.latitude;
  greatCircle_.Point2Longitude = grid ? grid->longitude : country.longitude;
  // Has to follow the four assignments and precede the text, which reads the results from the
  // record.
  ComputeDistanceBearing(greatCircle_, setup_.switches.DistanceUnit);
  canvas.Text(0, 2,
              "Bearing " + greatCircle_.ShortPathBearing + " Deg, " + greatCircle_.Distance + "  " +
                  greatCircle_.DistanceUnitText,
              color, width);
}

}  // namespace kelvo::lists_views
