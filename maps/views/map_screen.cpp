/*
 * Shows the award map in a loop of drawing, waiting and acting on a key. RunMapScreen owns the
 * state, and DrawMapScreen builds the picture from it on each round: the braille cells first, then
 * the marker, the two text rows and last the box, because later cells replace earlier ones. Key
 * handling draws nothing itself; it changes the state, and the next round shows the result. The
 * box's marks are worked out from the summary each time the box is drawn.
 */
#include "maps/views/map_screen.h"

#include <cmath>

#include "geo/great_circle.h"
#include "stats/award_list.h"

namespace kelvo::maps_views {

namespace {

constexpr std::uint8_t kDegreeSign = 0xF8;  // CP437
// Counted from 0, so these are the screen's rows 24 and 25.
constexpr int kNoteRow = 23, kKeysRow = 24;
constexpr int kBoxTop = 8, kBoxLeft = 1, kBoxRight = 78;

// Clips at both edges: characters left of column 0 are skipped but still counted, so the rest
// keeps its place.
void Text(ScreenImage& image, int x, int y, const std::string& text, std::uint8_t attr) {
  for (char c : text) {
    if (x >= kScreenWidth) break;
    if (x >= 0) image.At(x, y) = Cell{static_cast<std::uint8_t>(c), attr, false};
    ++x;
  }
}

void Row(ScreenImage& image, int y, const std::string& text, std::uint8_t attr) {
  // Blanks the full width first, so nothing of a longer earlier text remains and the colour
  // reaches the edge.
  for (int x = 0; x < kScreenWidth; ++x) image.At(x, y) = Cell{' ', attr, false};
  Text(image, 0, y, text.substr(0, kScreenWidth), attr);
}

// The award list's column of band k's mark.
int MarkColumn(int band) { return 19 + 4 * band; }

// The worked/confirmed line of the country as the award list shows it:
// its first fifteen characters and a mark per band of the mode selection.
stats::AwardLine LineOf(const LogSummary& summary, const maps::AwardMap& map,
                        const maps::MapCountry& country) {
  stats::AwardLine line;
  line.country = country.name.substr(0, 15);
  // Stands for a country with nothing in the summary: both the early return and an empty award
  // list leave these dashes.
  line.marks.fill('-');
  const std::size_t node = summary.FindCountryNode(country.name);
  if (node == LogSummary::kNone) return line;
  // A summary holding this one country lets BuildAwardList apply its usual rules for marks, and
  // the first line of its result can only be this country's.
  LogSummary one;
  one.AppendCountry(summary.Countries()[node]);
  const stats::AwardList list = stats::BuildAwardList(one, stats::kEveryContinent, map.mode);
  if (!list.lines.empty()) line.marks = list.lines.front().marks;
  return line;
}

void DrawBox(ScreenImage& image, const stats::AwardLine& line, const maps::AwardMap& map,
             const NameLists& names) {
  // A mode outside 1 to 6 is titled with the name of entry 7.
  const std::string title =
      " Mode " + (map.mode >= 1 && map.mode <= 6 ? names.Mode(map.mode) : names.Mode(7)) + " ";
  for (int y = kBoxTop; y <= kBoxTop + 5; ++y)
    for (int x = kBoxLeft; x <= kBoxRight; ++x)
      image.At(x, y) = Cell{' ', MapColour(MapRole::Box), false};
  for (int x = kBoxLeft + 1; x < kBoxRight; ++x) {
    image.At(x, kBoxTop) = Cell{0xCD, MapColour(MapRole::Box), false};
    image.At(x, kBoxTop + 5) = Cell{0xCD, MapColour(MapRole::Box), false};
  }
  for (int y = kBoxTop + 1; y < kBoxTop + 5; ++y) {
    image.At(kBoxLeft, y) = Cell{0xBA, MapColour(MapRole::Box), false};
    image.At(kBoxRight, y) = Cell{0xBA, MapColour(MapRole::Box), false};
  }
  image.At(kBoxLeft, kBoxTop) = Cell{0xC9, MapColour(MapRole::Box), false};
  image.At(kBoxRight, kBoxTop) = Cell{0xBB, MapColour(MapRole::Box), false};
  image.At(kBoxLeft, kBoxTop + 5) = Cell{0xC8, MapColour(MapRole::Box), false};
  image.At(kBoxRight, kBoxTop + 5) = Cell{0xBC, MapColour(MapRole::Box), false};
  // Written after the top edge, so that the title replaces the middle of the frame's line.
  Text(image, (kScreenWidth - static_cast<int>(title.size())) / 2, kBoxTop, title,
       MapColour(MapRole::Box));
  // The columns of the award list window, one column to the right of its
  // frame as there.
  const int x0 = kBoxLeft + 2;
  Text(image, x0 + 4, kBoxTop + 2, "Country", MapColour(MapRole::Box));
  for (int k = 1; k <= 13; ++k) {
    const std::string& band = names.Band(k);
    // Right-aligned, so the name's last character stands above the mark: for k = 1 the mark's
    // offset is 23, and a three-letter name starts at 21.
    Text(image, x0 + MarkColumn(k) - static_cast<int>(band.size()) + 1, kBoxTop + 2, band,
         MapColour(MapRole::Box));
  }
  Text(image, x0 + 4, kBoxTop + 3, line.country, MapColour(MapRole::Box));
  for (int k = 1; k <= 13; ++k)
    Text(image, x0 + MarkColumn(k), kBoxTop + 3,
         std::string(1, line.marks[static_cast<std::size_t>(k - 1)]), MapColour(MapRole::Box));
  Text(image, x0 + 4, kBoxTop + 4, "C confirmed  W worked  - not worked; any key closes",
       MapColour(MapRole::Box));
}

}  // namespace

std::string CountryNote(const maps::MapCountry& country, std::uint16_t distanceUnit) {
  const long distance = std::lround(country.arcDegrees * DegreeLength(distanceUnit));
  // The remainder comes after rounding: 359.6 rounds to 360 and is shown as 0.
  return " " + country.name + "  " + std::to_string(std::lround(country.bearing) % 360) +
         static_cast<char>(kDegreeSign) + "  " + maps::Thousands(distance) + " " +
         DistanceUnitText(distanceUnit) + "  " + maps::MapStatusText(country.status);
}

void DrawMapScreen(ScreenImage& image, const maps::BrailleMap& braille, const maps::AwardMap& map,
                   const LogSummary& summary, const NameLists& names, std::uint16_t distanceUnit,
                   const MapScreenState& state) {
  for (int y = 0; y < maps::kBrailleRows; ++y)
    for (int x = 0; x < maps::kBrailleColumns; ++x) {
      const maps::BrailleCell& c = braille.At(x, y);
      // A cell without dots becomes a plain blank in the ground colour, whatever attribute it
      // carries; the final flag marks the others as braille rather than CP437 text.
      image.At(x, y) =
          c.dots == 0 ? Cell{' ', MapColour(MapRole::Ground), false} : Cell{c.dots, c.attr, true};
    }
  // Guards each use of the selected index below, so an empty list draws no marker, no country line
  // and no box.
  const bool any = state.selected < map.countries.size();
  if (any) {
    const maps::CellPosition at = maps::CountryCell(map, state.selected);
    image.At(at.x, at.y) = Cell{'X', MapColour(MapRole::Marker), false};
  }
  Row(image, kNoteRow,
      !state.note.empty() ? state.note
      : any               ? CountryNote(map.countries[state.selected], distanceUnit)
                          : std::string(),
      MapColour(MapRole::Ground));
  // The two escapes are the left and right arrows of CP437.
  Row(image, kKeysRow, " Esc Close  \x1b\x1a Next Country  Enter WKD/CFM  F2 Print  F3 PNG",
      MapColour(MapRole::Keys));
  if (any && state.boxShown)
    DrawBox(image, LineOf(summary, map, map.countries[state.selected]), map, names);
  image.cursor.visible = false;
}

bool RunMapScreen(const MapScreenContext& context) {
  MapScreenState state;
  state.note = context.firstNote;
  const std::size_t count = context.map.countries.size();
  ScreenImage image;
  for (;;) {
    DrawMapScreen(image, context.braille, context.map, context.summary, context.names,
                  context.distanceUnit, state);
    context.screen.Show(image);
    const std::optional<InputEvent> event = context.input.Wait(-1);
    if (!event) continue;
    if (event->kind == InputEvent::Kind::Close) return true;
    if (event->kind != InputEvent::Kind::Key) continue;
    const KeyInput& key = event->key;
    // Cleared before the key is acted on, so a note lasts until the next key, while F2 and F3 can
    // still set a new one below.
    state.note.clear();
    // The key that closes the box does nothing else: with the box open, Esc must be pressed twice
    // to leave the map.
    if (state.boxShown) {
      state.boxShown = false;
      continue;
    }
    switch (key.code) {
      case KeyCode::Esc:
        return false;
      case KeyCode::Right:
      case KeyCode::Down:
        if (count > 0) state.selected = (state.selected + 1) % count;
        break;
      case KeyCode::Left:
      case KeyCode::Up:
        // Adding count before taking 1 off keeps the unsigned index from wrapping below zero: with
        // 5 countries, 0 goes to 4. The test on count avoids a remainder by zero.
        if (count > 0) state.selected = (state.selected + count - 1) % count;
        break;
      case KeyCode::Enter:
        state.boxShown = count > 0;
        break;
      case KeyCode::F2:
      case KeyCode::F3:
        // The call runs to its end before the loop goes on, and its answer appears on row 24 with
        // the next drawing.
        if (context.output)
          state.note = " " + context.output(key.code == KeyCode::F2 ? maps::PictureFormat::Pdf
                                                                    : maps::PictureFormat::Png);
        break;
      default:
        break;
    }
  }
}

}  // namespace kelvo::maps_views
