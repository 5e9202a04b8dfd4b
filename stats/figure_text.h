// How a statistics figure reads, in a window and in its printed report
// alike: decimal, without leading zeros or blanks. Windows and reports both
// take their texts from here, so a figure that changes its width reaches
// both.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>

#include "summary/log_summary.h"

namespace kelvo::stats {

template <std::integral T>
std::string FigureText(T value) {
  return std::to_string(value);
}

// The country statistics figure of (mode, band): its WKD or its CFM counter,
// in full.
inline std::int32_t CountryCounterFigure(const CountryCounts& country, bool confirmed, int mode,
                                         int band) {
  const CountPair& p = country.counts.At(mode, band);
  return confirmed ? p.confirmed : p.worked;
}

}  // namespace kelvo::stats
