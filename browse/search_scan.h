// The scans behind the call and date searches: from a remembered position
// through the logbook to its end, stopping at the first match. They read
// the logbook through its buffered scanner and never touch the shared
// record buffer.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "logbook/logbook_file.h"
#include "platform/bytes.h"

namespace kelvo {

struct ScanResult {
  std::optional<std::int32_t> match;  // the contact found
  // Where the next pass starts: just behind the match, or NextRecordNo
  // when the scan reached the end.
  std::int32_t next = 1;
};

// True when the stored call begins with `text` (an empty text matches any
// call; a text longer than the call never does).
bool CallBeginsWith(ConstByteSpan rawContact, std::string_view text);
bool DateIs(ConstByteSpan rawContact, std::uint8_t month, std::uint8_t day, std::uint8_t year);

// How a scan reads: a scan of more than two parts reads the parts on
// `threads` threads at once (a disk gives a logbook several times faster to
// reads in flight together than to one read after another); the result is
// the one a read from start to end gives.
struct ScanPlan {
  unsigned threads = 1;
  std::int32_t contactsPerPart = 32768;  // 4 MB of the logbook
};
// The machine's workers, at most 4 (more gave no faster read of the disk).
ScanPlan DefaultScanPlan();

// Contacts from .. NextRecordNo - 1 as the logbook holds them now.
ScanResult ScanForCall(const LogBookFile& log, std::string_view text, std::int32_t from,
                       const ScanPlan& plan = DefaultScanPlan());
ScanResult ScanForDate(const LogBookFile& log, std::uint8_t month, std::uint8_t day,
                       std::uint8_t year, std::int32_t from,
                       const ScanPlan& plan = DefaultScanPlan());

}  // namespace kelvo
