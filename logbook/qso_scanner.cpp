/*
 * Walks the contacts in order through one block buffer and fetches remarks on demand through a
 * second one over the remark file. Next must succeed before Remark, which takes its slot from the
 * bytes Next left in raw_. Construction and Restart put number_ one before the first contact, so
 * Next's increment lands on it.
 */
#include "logbook/qso_scanner.h"

#include <algorithm>

#include "logbook/header_records.h"
#include "logbook/logbook_file.h"

namespace kelvo {

namespace {
constexpr std::size_t kContactsPerRead = 4096;
constexpr std::int64_t kRemarksPerRead = 1024;
}  // namespace

QsoScanner::QsoScanner(const LogBookFile& log, std::int32_t first)
    : memo_(log.MemoFile()),
      records_(log.LogFile(), static_cast<std::int64_t>(std::max(first, 1)) + kHeaderRecords - 1,
               kContactsPerRead),
      number_(std::max(first, 1) - 1),
      last_(log.LogIsOpen() ? log.NextRecordNo() - 1 : 0),
      end_(last_) {}

QsoScanner::QsoScanner(const LogBookFile& log, std::int32_t first, std::int32_t last,
                       std::size_t contactsPerRead)
    : memo_(log.MemoFile()),
      records_(log.LogFile(), static_cast<std::int64_t>(std::max(first, 1)) + kHeaderRecords - 1,
               contactsPerRead),
      number_(std::max(first, 1) - 1),
      last_(log.LogIsOpen() ? log.NextRecordNo() - 1 : 0),
      end_(last_) {
  // end_ keeps the logbook's full extent, so a later Restart may go beyond this range.
  last_ = std::min(last_, last);
}

void QsoScanner::Restart(std::int32_t first, std::int32_t last) {
  number_ = std::max(first, 1) - 1;
  last_ = std::min(end_, last);
  raw_ = {};
  readFailed_ = false;
  records_.Seek(static_cast<std::int64_t>(number_ + 1) + kHeaderRecords - 1);
}

bool QsoScanner::Next() {
  if (number_ >= last_) return false;
  raw_ = records_.Next();
  if (raw_.empty()) {
    readFailed_ = true;
    // Ends the scan for good: further calls return false until Restart.
    number_ = last_;
    return false;
  }
  ++number_;
  return true;
}

std::string QsoScanner::Remark() {
  if (raw_.empty()) return {};
  std::int32_t ref = RawMemoRef(raw_);
  if (ref < 0) return {};
  // A miss loads forward from ref: slot 5000 brings in up to 5000..6023, so 4999 afterwards reads
  // again.
  if (ref < memoFirst_ || ref >= memoFirst_ + memoCount_) {
    memoBuffer_.resize(static_cast<std::size_t>(kRemarksPerRead) * memo_.RecordSize());
    memoFirst_ = ref;
    memoCount_ = memo_.ReadMany(ref, kRemarksPerRead, memoBuffer_);
    if (memoCount_ == 0) return {};
  }
  std::size_t at = static_cast<std::size_t>(ref - memoFirst_) * memo_.RecordSize();
  return GetShortStr(ConstByteSpan(memoBuffer_.data() + at, memo_.RecordSize()), 0, kRemarkWidth);
}

}  // namespace kelvo
