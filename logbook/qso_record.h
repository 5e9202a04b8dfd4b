// One contact as stored in the logbook file: a fixed 125-byte record.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/bytes.h"

namespace kelvo {

// Where each field sits in the 125-byte record.
namespace qso_offsets {
enum : std::size_t {
  kCallAt = 0,
  kModeAt = 14,
  kFreqAt = 19,
  kNameAt = 27,
  kHourAt = 38,
  kMinuteAt = 39,
  kMonthAt = 40,
  kDayAt = 41,
  kYearAt = 42,
  kQthAt = 43,
  kHisRstAt = 59,
  kMyRstAt = 61,
  kQslFlagsAt = 63,
  kStateAt = 64,
  kCountyAt = 68,
  kAwardsAt = 84,
  kCountryAt = 96,
  kCqZoneAt = 118,
  kItuZoneAt = 119,
  kMemoRefAt = 120,
  kRecFlagsAt = 124,
};
}  // namespace qso_offsets

constexpr std::size_t kQsoRecordSize = 125;
using QsoBytes = std::array<std::uint8_t, kQsoRecordSize>;

// MemoRef values that are not a remark slot.
constexpr std::int32_t kNoRemark = -1;
constexpr std::int32_t kRemarkUnassigned = -2;  // a cleared record buffer

constexpr std::uint8_t kQslSentBit = 1;
constexpr std::uint8_t kQslReceivedBit = 2;
constexpr std::uint8_t kDeletedBit = 1;  // of RecFlags; the other bits mean nothing

// Field widths of the string fields (characters; each takes one more byte).
struct QsoWidths {
  static constexpr std::size_t Call = 13, Mode = 4, Freq = 7, Name = 10, Qth = 15, State = 3,
                               County = 15, Awards = 11, Country = 21;
};

struct QsoRecord {
  std::string Call;
  std::string Mode;
  std::string Freq;
  std::string Name;
  std::uint8_t Hour = 0;
  std::uint8_t Minute = 0;
  std::uint8_t Month = 0;
  std::uint8_t Day = 0;
  std::uint8_t Year = 0;  // two digits
  std::string Qth;
  std::int16_t HisRst = 0;
  std::int16_t MyRst = 0;
  std::uint8_t QslFlags = 0;
  std::string State;
  std::string County;
  std::string Awards;
  std::string Country;
  std::uint8_t CqZone = 0;
  std::uint8_t ItuZone = 0;
  std::int32_t MemoRef = kNoRemark;
  std::uint8_t RecFlags = 0;

  bool Deleted() const { return (RecFlags & kDeletedBit) != 0; }
  bool operator==(const QsoRecord&) const = default;
};

// Strings longer than their field are cut; the bytes after each string's
// length are blanks, as in a record buffer that was cleared before it was
// filled.
void EncodeQsoRecord(const QsoRecord& rec, ByteSpan out);
QsoBytes EncodeQsoRecord(const QsoRecord& rec);
// `in` holds at least 125 bytes. A length byte larger than its field reads
// as the whole field.
QsoRecord DecodeQsoRecord(ConstByteSpan in);
// The same into `into`, whose strings keep their room: a scan that decodes
// every contact into one record makes no string anew.
void DecodeQsoRecord(ConstByteSpan in, QsoRecord& into);

// The state of the record buffer after it was cleared: every string field
// all blanks to its full width, numbers 0, MemoRef unassigned.
QsoRecord ClearedQsoRecord();

// Single fields of a raw record, without decoding the rest (for fast scans).
std::string RawCall(ConstByteSpan rec);
std::int32_t RawMemoRef(ConstByteSpan rec);
std::uint8_t RawRecFlags(ConstByteSpan rec);

}  // namespace kelvo
