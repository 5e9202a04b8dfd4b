// The full figures of the statistics: the two statistics files keep every
// count in a signed 16-bit field, so a count of 32767 or more is saved as
// 32767 and the files alone cannot say what it was. When a count reaches
// that value, a third file beside them ("SFF") keeps every count of both
// files in 32 bits, with a hash of the two files' bytes it belongs to, so
// an open takes the true figures instead of counting the whole logbook
// again. The statistics files keep their layout and their saturated cells.
//
// Layout (little-endian): "KELVOSFF", u32 version (1), u32 number of
// country records, u64 hash of the countries file and the zone file it
// completes, then per country record in file order 78 pairs of i32 worked
// and i32 confirmed (mode-major as in the files), then the same for the 40
// CQ and 90 ITU zones, and last a u64 hash of every byte before it.
#pragma once

#include <cstdint>
#include <vector>

#include "summary/log_summary.h"

namespace kelvo {

// Whether the files cannot hold some count of `summary` (one at or beyond
// the largest value of their 16-bit field).
bool NeedsFullFigures(const LogSummary& summary);

// The full-figure bytes of `summary`, whose two statistics files are
// `countries` and `zones`. `filesHash`, when given, gets the hash of the
// three files' bytes that their stamp carries (StatisticsFilesHash), on
// the same pass over the figures.
std::vector<std::uint8_t> EncodeFullFigures(const LogSummary& summary,
                                            const std::vector<std::uint8_t>& countries,
                                            const std::vector<std::uint8_t>& zones,
                                            std::uint64_t* filesHash = nullptr);

// Puts the full figures into `summary`, just loaded from `countries` and
// `zones`, when `full` is whole and belongs to exactly those bytes and to as
// many countries as the summary holds. False (and `summary` unchanged)
// otherwise.
bool ApplyFullFigures(LogSummary& summary, const std::vector<std::uint8_t>& full,
                      const std::vector<std::uint8_t>& countries,
                      const std::vector<std::uint8_t>& zones);

// Whether `full` would apply to `countries` and `zones` (the checks of
// ApplyFullFigures without a summary).
bool FullFiguresBelongTo(const std::vector<std::uint8_t>& full,
                         const std::vector<std::uint8_t>& countries,
                         const std::vector<std::uint8_t>& zones);

}  // namespace kelvo
