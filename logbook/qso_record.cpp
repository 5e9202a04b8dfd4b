/*
 * Translates a contact between QsoRecord and its fixed 125-byte image in the logbook file.
 * Encoding and decoding go through the same offsets and widths, so a change to either must keep
 * both directions in step or existing files will be misread. The Raw functions fetch one field
 * straight from the bytes for scans that need no more.
 */
#include "logbook/qso_record.h"

#include <algorithm>

namespace kelvo {

using namespace qso_offsets;

namespace {

void PutPadded(ByteSpan out, std::size_t at, std::size_t width, const std::string& s) {
  // The blanks start after the length byte and must be laid down before the string, or they would
  // wipe it out. "CW" in the mode field leaves two blanks behind it in bytes 17 and 18.
  std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at + 1), width, std::uint8_t{' '});
  PutShortStr(out, at, width, s);
}

}  // namespace

// The fields adjoin without gaps, from the call at 0 to the flags at 124, so every byte of the
// record is written and nothing of a reused buffer remains.
void EncodeQsoRecord(const QsoRecord& r, ByteSpan out) {
  using W = QsoWidths;
  PutPadded(out, kCallAt, W::Call, r.Call);
  PutPadded(out, kModeAt, W::Mode, r.Mode);
  PutPadded(out, kFreqAt, W::Freq, r.Freq);
  PutPadded(out, kNameAt, W::Name, r.Name);
  PutU8(out, kHourAt, r.Hour);
  PutU8(out, kMinuteAt, r.Minute);
  PutU8(out, kMonthAt, r.Month);
  PutU8(out, kDayAt, r.Day);
  PutU8(out, kYearAt, r.Year);
  PutPadded(out, kQthAt, W::Qth, r.Qth);
  PutI16(out, kHisRstAt, r.HisRst);
  PutI16(out, kMyRstAt, r.MyRst);
  PutU8(out, kQslFlagsAt, r.QslFlags);
  PutPadded(out, kStateAt, W::State, r.State);
  PutPadded(out, kCountyAt, W::County, r.County);
  PutPadded(out, kAwardsAt, W::Awards, r.Awards);
  PutPadded(out, kCountryAt, W::Country, r.Country);
  PutU8(out, kCqZoneAt, r.CqZone);
  PutU8(out, kItuZoneAt, r.ItuZone);
  PutI32(out, kMemoRefAt, r.MemoRef);
  PutU8(out, kRecFlagsAt, r.RecFlags);
}

QsoBytes EncodeQsoRecord(const QsoRecord& rec) {
  QsoBytes b{};
  EncodeQsoRecord(rec, b);
  return b;
}

QsoRecord DecodeQsoRecord(ConstByteSpan in) {
  QsoRecord r;
  DecodeQsoRecord(in, r);
  return r;
}

// Every member is assigned, so a record used again for the next contact carries nothing over from
// the last.
void DecodeQsoRecord(ConstByteSpan in, QsoRecord& r) {
  using W = QsoWidths;
  GetShortStr(in, kCallAt, W::Call, r.Call);
  GetShortStr(in, kModeAt, W::Mode, r.Mode);
  GetShortStr(in, kFreqAt, W::Freq, r.Freq);
  GetShortStr(in, kNameAt, W::Name, r.Name);
  r.Hour = GetU8(in, kHourAt);
  r.Minute = GetU8(in, kMinuteAt);
  r.Month = GetU8(in, kMonthAt);
  r.Day = GetU8(in, kDayAt);
  r.Year = GetU8(in, kYearAt);
  GetShortStr(in, kQthAt, W::Qth, r.Qth);
  r.HisRst = GetI16(in, kHisRstAt);
  r.MyRst = GetI16(in, kMyRstAt);
  r.QslFlags = GetU8(in, kQslFlagsAt);
  GetShortStr(in, kStateAt, W::State, r.State);
  GetShortStr(in, kCountyAt, W::County, r.County);
  GetShortStr(in, kAwardsAt, W::Awards, r.Awards);
  GetShortStr(in, kCountryAt, W::Country, r.Country);
  r.CqZone = GetU8(in, kCqZoneAt);
  r.ItuZone = GetU8(in, kItuZoneAt);
  r.MemoRef = GetI32(in, kMemoRefAt);
  r.RecFlags = GetU8(in, kRecFlagsAt);
}

QsoRecord ClearedQsoRecord() {
  using W = QsoWidths;
  QsoRecord r;
  r.Call.assign(W::Call, ' ');
  r.Mode.assign(W::Mode, ' ');
  r.Freq.assign(W::Freq, ' ');
  r.Name.assign(W::Name, ' ');
  r.Qth.assign(W::Qth, ' ');
  r.State.assign(W::State, ' ');
  r.County.assign(W::County, ' ');
  r.Awards.assign(W::Awards, ' ');
  r.Country.assign(W::Country, ' ');
  // A default record holds kNoRemark here instead, and empty strings where this one has blanks, so
  // the two do not compare equal.
  r.MemoRef = kRemarkUnassigned;
  return r;
}

std::string RawCall(ConstByteSpan rec) { return GetShortStr(rec, kCallAt, QsoWidths::Call); }
std::int32_t RawMemoRef(ConstByteSpan rec) { return GetI32(rec, kMemoRefAt); }
std::uint8_t RawRecFlags(ConstByteSpan rec) { return GetU8(rec, kRecFlagsAt); }

}  // namespace kelvo
