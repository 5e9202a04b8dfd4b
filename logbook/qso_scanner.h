// Reads contacts one after another through large buffers, for the scans of
// the whole logbook (searches, statistics rebuild, browse, prints): a system
// call per buffer, not per contact. Remarks are read through a window over
// the remark file, which suits remarks that were appended in contact order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logbook/qso_record.h"
#include "platform/files.h"

namespace kelvo {

class LogBookFile;

// Valid while the logbook stays open; it reads the logbook's own files and
// never touches the shared record and remark buffers.
class QsoScanner {
 public:
  // Scans contacts first .. NextRecordNo - 1 as it was at construction.
  QsoScanner(const LogBookFile& log, std::int32_t first);
  // Contacts first .. last (no further than NextRecordNo - 1), read
  // `contactsPerRead` at a time.
  QsoScanner(const LogBookFile& log, std::int32_t first, std::int32_t last,
             std::size_t contactsPerRead);
  // Scans contacts first .. last (no further than at construction) next,
  // keeping the buffers: one scanner serves range after range.
  void Restart(std::int32_t first, std::int32_t last);

  // Moves to the next contact; false at the end or when a read failed.
  bool Next();
  std::int32_t Number() const { return number_; }
  // The contact's 125 bytes; valid until the next call of Next.
  ConstByteSpan Raw() const { return raw_; }
  QsoRecord Record() const { return DecodeQsoRecord(raw_); }
  void Record(QsoRecord& into) const { DecodeQsoRecord(raw_, into); }
  // The contact's remark, empty when it has none.
  std::string Remark();
  // True when the scan ended at a contact that could not be read (the
  // file is shorter than the logbook says, or a read failed).
  bool ReadFailed() const { return readFailed_; }

 private:
  const RecordFile& memo_;
  RecordScanner records_;
  std::int32_t number_;
  std::int32_t last_;
  std::int32_t end_;  // the last contact of the logbook at construction
  bool readFailed_ = false;
  ConstByteSpan raw_;
  std::vector<std::uint8_t> memoBuffer_;
  std::int64_t memoFirst_ = 0;
  std::int64_t memoCount_ = 0;
};

}  // namespace kelvo
