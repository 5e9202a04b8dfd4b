/*
 * Fills the band and mode tables with their defaults and builds the selector lists from them. The
 * lists are copies, so they must be built again after a table changes.
 */
#include "setup/band_mode_tables.h"

namespace kelvo {

int BandNameWidth(int band) {
  if (band == 1) return 3;
  if (band <= 9) return 2;
  if (band == 10) return 1;
  return 3;
}

void BandTable::SetName(int band, const std::string& name) {
  Row(band).name = name.substr(0, static_cast<std::size_t>(BandNameWidth(band)));
}

void SetDefaultBands(BandTable& bands) {
  static const BandRow kDefaults[kBandCount] = {
      {"160", "1.8", "2.0"},   {"80", "3.5", "4.0"},     {"40", "7.0", "7.3"},
      {"30", "10.1", "10.15"}, {"20", "14.0", "14.35"},  {"17", "18.068", "18.168"},
      {"15", "21.0", "21.45"}, {"12", "24.89", "24.99"}, {"10", "28.0", "29.7"},
      {"6", "50.0", "54.0"},   {"2", "144.0", "148.0"},  {"SAM", "A", "A"},
      {"SBM", "B", "B"}};
  // Rows are copied whole, without the cut in SetName, so each default name must already fit its
  // row: row 10 has room for one character, "6".
  for (int b = 1; b <= kBandCount; ++b) bands.Row(b) = kDefaults[b - 1];
}

void SetDefaultModes(ModeTable& modes) { modes.names = {"SSB", "CW", "RTTY", "PCK", "AM", "FM"}; }

void BuildBandNameList(const BandTable& bands, NameLists& lists) {
  for (int b = 1; b <= kBandCount; ++b)
    lists.bands[static_cast<std::size_t>(b - 1)] = bands.Row(b).name.substr(0, 3);
  // The names fill indexes 0 to 12; this is index 13, read as Band(14).
  lists.bands[kBandCount] = "All";
}

void BuildModeNameList(const ModeTable& modes, NameLists& lists) {
  for (int m = 1; m <= kModeCount; ++m)
    lists.modes[static_cast<std::size_t>(m - 1)] = modes.Name(m).substr(0, 4);
  lists.modes[kModeCount] = "Mix";
}

}  // namespace kelvo
