// The selections the statistics pass around as small numbers: mode 1..6 or
// ModeMix, band 1..13 or BandAll, continent 1..7 in ContinentCodes order.
#pragma once

#include <array>
#include <string_view>

namespace kelvo::stats {

constexpr int kModeMix = 7;
constexpr int kBandAll = 14;

inline constexpr std::array<std::string_view, 7> kContinentCodes = {"AF", "AN", "AS", "EU",
                                                                    "NA", "OC", "SA"};

// Position 1..7 of an exactly matching code, 0 for none.
inline int ContinentIndex(std::string_view code) {
  for (std::size_t i = 0; i < kContinentCodes.size(); ++i)
    if (kContinentCodes[i] == code) return static_cast<int>(i) + 1;
  return 0;
}

// The modes (bands) a selection covers, as a first..last range.
inline int FirstMode(int mode) { return mode == kModeMix ? 1 : mode; }
inline int LastMode(int mode) { return mode == kModeMix ? 6 : mode; }
inline int FirstBand(int band) { return band == kBandAll ? 1 : band; }
inline int LastBand(int band) { return band == kBandAll ? 13 : band; }

// The next selection after `current`, wrapping from the last one to 1.
inline int NextSelection(int current, int last) { return current >= last ? 1 : current + 1; }

}  // namespace kelvo::stats
