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
constexpr int kBrowseNumberWidth = 7;

// The number column of a logbook whose last contact is `lastContact`: 7
// columns, or as many as its number has digits when that is more (from
// 10,000,000 contacts on), so that no number is cut. The fixed part is
// that much wider and the call and the scrolling part move to the right.
int BrowseNumberWidth(std::int32_t lastContact);
inline int BrowseFixedWidth(int numberWidth) {
  return kBrowseFixedWidth + numberWidth - kBrowseNumberWidth;
}

struct BrowseLine {
  std::string fixed;      // drawn at columns 0..21 (more with a wider number column)
  std::string scrolling;  // drawn from its character (horizontal position + 1) after the fixed part
};

// Header row 0 or 1.
BrowseLine BrowseHeaderLine(int row, int numberWidth = kBrowseNumberWidth);
// Contact n: number left-aligned in the number column, call padded to 13,
// then date MM/DD/YY, time HH:MM and the other fields each padded to its
// width.
BrowseLine BrowseLineOf(std::int32_t n, const EntryForm& form,
                        int numberWidth = kBrowseNumberWidth);
// What a deleted contact shows instead of its fields.
BrowseLine DeletedBrowseLine(int numberWidth = kBrowseNumberWidth);

// The row offset a browse window starts at when the operator asked for
// contact `number`: the last full page at most (19 contacts + the two
// header rows below the next number), never below 0.
std::int32_t BrowseStartFor(std::int32_t number, std::int32_t nextRecordNo);

}  // namespace kelvo
