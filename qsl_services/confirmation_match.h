// Finds the contact a service's confirmation is for, as LoTW advises: the
// same call, the date and a time within 30 minutes, the same band; of
// several such contacts the one of the same mode, then the nearest in time,
// then the first. Contacts marked deleted are never matched.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "logbook/logbook_file.h"
#include "qsl_services/lotw_report.h"
#include "setup/band_mode_tables.h"
#include "setup/setup_data.h"

namespace kelvo {

inline constexpr int kMatchMinutes = 30;

// The same call, without regard to case and surrounding blanks.
bool SameCall(std::string_view a, std::string_view b);

// Minutes since 1950-01-01 00:00 of a calendar date and time.
std::int64_t MinutesSince1950(int year, int month, int day, int hour, int minute);

struct ContactMatch {
  std::int32_t contact = 0;  // 0: none
  std::string reason;        // why none matched
};

class ContactTimeIndex {
 public:
  // Every live contact of the logbook: 24 bytes each.
  void Build(const LogBookFile& log, const BandTable& bands, const NameLists& lists);
  std::size_t Size() const { return entries_.size(); }

  // The contact `record` confirms, with `band` (row 1..13) and `mode`
  // (1..6, 0 when the logbook has none for it) worked out by the caller.
  // Calls are told apart by a 64-bit fingerprint; the caller, which reads
  // the contact anyway, checks its call (SameCall).
  ContactMatch Find(const LotwRecord& record, int band, int mode) const;

  // The band row and mode of contact n as the index holds them.
  struct Cell {
    std::uint8_t band = 0, mode = 0;
  };

 private:
  struct Entry {
    std::uint64_t call;  // fingerprint of the upper-case call
    std::int32_t minutes;
    std::int32_t contact;
    std::uint8_t band, mode;
  };
  static std::uint64_t Fingerprint(std::string_view call);
  std::vector<Entry> entries_;  // by call fingerprint, then time
};

}  // namespace kelvo
