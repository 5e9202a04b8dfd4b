// Placing fixed texts in a statistics window: positions count from the
// window's top-left frame corner.
#pragma once

#include <cstdint>
#include <string>

#include "tui/dialog.h"

namespace kelvo::stats_views {

// A text whose first character stands at column x of the row.
void TextAt(tui::Dialog& d, int x, int row, const std::string& text);
// A text whose last character stands at column x of the row.
void TextEndingAt(tui::Dialog& d, int x, int row, const std::string& text);
// A number in decimal without leading zeros, ending at column x.
void NumberEndingAt(tui::Dialog& d, int x, int row, std::int64_t value);
// A row of one line character from column `from` to `to`, both included.
void RuleAt(tui::Dialog& d, int from, int to, int row, std::uint8_t ch);

constexpr std::uint8_t kDoubleRule = 0xCD;
constexpr std::uint8_t kSingleRule = 0xC4;
constexpr std::uint8_t kBar = 0xB3;

inline void BarAt(tui::Dialog& d, int x, int row) { RuleAt(d, x, x, row, kBar); }

}  // namespace kelvo::stats_views
