// The stored bytes of a range of contacts, read in runs of a few thousand
// straight from the logbook file: for the passes over a whole logbook that
// split it into parts over several threads (each part its own ContactRuns).
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "logbook/header_records.h"
#include "logbook/qso_record.h"
#include "platform/files.h"

namespace kelvo {

class ContactRuns {
 public:
  static constexpr std::int64_t kContactsPerRead = 2048;

  ContactRuns() : buffer_(kContactsPerRead * kQsoRecordSize) {}

  // Gives contacts first .. last (numbers from 1) of the logbook file `log`
  // to visit(number, bytes) in order, deleted ones too. False when a read
  // came back short: the contacts from that run on were not given.
  template <typename Visit>
  bool Read(const RecordFile& log, std::int32_t first, std::int32_t last, Visit&& visit) {
    return ReadRuns(log, first, last, [&](std::int32_t from, std::int64_t count, ConstByteSpan) {
      for (std::int64_t i = 0; i < count; ++i) visit(static_cast<std::int32_t>(from + i), At(i));
    });
  }

  // The first of contacts first .. last (deleted ones too) whose bytes
  // `matches`; none when no contact does or a read came back short before
  // one did (then `complete` is false).
  template <typename Matches>
  std::optional<std::int32_t> Find(const RecordFile& log, std::int32_t first, std::int32_t last,
                                   Matches&& matches, bool& complete) {
    for (std::int32_t n = first; n <= last;) {
      const std::int64_t got = ReadRun(log, n, last);
      complete = got > 0;
      if (!complete) return std::nullopt;
      for (std::int64_t i = 0; i < got; ++i)
        if (matches(At(i))) return static_cast<std::int32_t>(n + i);
      n += static_cast<std::int32_t>(got);
    }
    complete = true;
    return std::nullopt;
  }

  // The same a run at a time: visit(from, count, bytes) with the `count`
  // contacts from number `from` on, one after another in `bytes`.
  template <typename Visit>
  bool ReadRuns(const RecordFile& log, std::int32_t first, std::int32_t last, Visit&& visit) {
    for (std::int32_t n = first; n <= last;) {
      const std::int64_t got = ReadRun(log, n, last);
      if (got <= 0) return false;
      visit(n, got, ConstByteSpan(buffer_.data(), static_cast<std::size_t>(got) * kQsoRecordSize));
      n += static_cast<std::int32_t>(got);
    }
    return true;
  }

 private:
  // Contacts n on, a run of them, no further than `last`: how many were read.
  std::int64_t ReadRun(const RecordFile& log, std::int32_t n, std::int32_t last) {
    const std::int64_t want = std::min<std::int64_t>(kContactsPerRead, last - n + 1);
    return log.ReadMany(static_cast<std::int64_t>(n) + kHeaderRecords - 1, want, buffer_);
  }
  // Contact i of the run read last.
  ConstByteSpan At(std::int64_t i) const {
    return ConstByteSpan(buffer_.data() + static_cast<std::size_t>(i) * kQsoRecordSize,
                         kQsoRecordSize);
  }

  std::vector<std::uint8_t> buffer_;
};

}  // namespace kelvo
