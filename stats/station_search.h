// The station search: up to 24 contacts at a time whose call begins with a
// text, read through the logbook's buffered scan.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "logbook/logbook_file.h"

namespace kelvo::stats {

struct StationSlot {
  std::int32_t recordNo = -1;  // -1: empty slot
  std::string call;            // the first ten characters of the contact's call
  std::string freq;
  char confirmed = ' ';  // 'Y' when the QSL card was received
};

constexpr std::size_t kStationSlotCount = 24;
using StationSlots = std::array<StationSlot, kStationSlotCount>;

void EmptyStationSlots(StationSlots& slots);

// One search text; it remembers the next contact to examine, so that each
// Next goes on where the previous one stopped.
class StationSearch {
 public:
  explicit StationSearch(std::string text) : text_(std::move(text)) {}

  const std::string& Text() const { return text_; }
  std::int32_t NextContact() const { return next_; }
  bool ContactsRemain(const LogBookFile& log) const { return next_ < log.NextRecordNo(); }

  // Fills slots 1, 2, ... with the matching contacts from the next contact
  // on, stopping after the 24th match; deleted contacts are not skipped.
  // The slots must be empty. Returns the number of matches.
  int Next(const LogBookFile& log, StationSlots& slots);

 private:
  std::string text_;
  std::int32_t next_ = 1;
};

}  // namespace kelvo::stats
