// The texts of the browse table: the two header rows and the line of one
// contact, each split into the fixed part (number and call, 22 columns)
// and the part that scrolls sideways (211 columns).
#pragma once

#include <cstdint>
#include <string>

#include "logbook/entry_form.h"

namespace kelvo {

constexpr int kBrowseFixedWidth = 22;
constexpr int kBrowseScrollWidth = 211;
constexpr int kBrowseTableWidth = kBrowseFixedWidth + kBrowseScrollWidth;  // 233

struct BrowseLine {
  std::string fixed;      // drawn at columns 0..21
  std::string scrolling;  // drawn from its character (horizontal position + 1) at column 22
};

// Header row 0 or 1.
BrowseLine BrowseHeaderLine(int row);
// Contact n: number left-aligned in 7, call padded to 13, then date
// MM/DD/YY, time HH:MM and the other fields each padded to its width.
BrowseLine BrowseLineOf(std::int32_t n, const EntryForm& form);
// What a deleted contact shows instead of its fields.
BrowseLine DeletedBrowseLine();

// The row offset a browse window starts at when the operator asked for
// contact `number`: the last full page at most (19 contacts + the two
// header rows below the next number), never below 0.
std::int32_t BrowseStartFor(std::int32_t number, std::int32_t nextRecordNo);

}  // namespace kelvo
