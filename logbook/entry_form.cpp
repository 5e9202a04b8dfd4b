/*
 * Turns a contact form into its flat byte image and back. Both directions walk the same field
 * list, so an offset or width changed there changes for writing and reading alike. The flag byte
 * and the pane bytes are not text, and each direction moves them by itself after the strings.
 */
#include "logbook/entry_form.h"

#include <algorithm>

namespace kelvo {

namespace {

using W = EntryFormWidths;

// Field offsets in the form.
enum : std::size_t {
  // A text field takes its width plus one length byte, so call, 13 wide, fills bytes 0..13 and
  // mode starts at 14. A changed width shifts every offset after it.
  kCallAt = 0,
  kModeAt = 14,
  kFreqAt = 19,
  kNameAt = 27,
  kTimeAt = 38,
  kDateAt = 44,
  kQthAt = 53,
  kQslViaAt = 69,
  kHisRstAt = 78,
  kMyRstAt = 82,
  kQslSentAt = 86,
  kQslReceivedAt = 88,
  kStateAt = 90,
  kCountyAt = 94,
  kAwardsAt = 110,
  kRemarkAt = 122,
  kCountryAt = 203,
  kCqZoneAt = 225,
  kItuZoneAt = 228,
  kRecFlagsAt = 231,
  kPaneBytesAt = 232,
};

// Every text field of the form with its offset and width, in form order.
template <typename Form, typename Fn>
void ForEachText(Form& f, Fn fn) {
  fn(f.call, kCallAt, W::Call);
  fn(f.mode, kModeAt, W::Mode);
  fn(f.freq, kFreqAt, W::Freq);
  fn(f.name, kNameAt, W::Name);
  fn(f.time, kTimeAt, W::Time);
  fn(f.date, kDateAt, W::Date);
  fn(f.qth, kQthAt, W::Qth);
  fn(f.qslVia, kQslViaAt, W::QslVia);
  fn(f.hisRst, kHisRstAt, W::Rst);
  fn(f.myRst, kMyRstAt, W::Rst);
  fn(f.qslSent, kQslSentAt, W::QslFlag);
  fn(f.qslReceived, kQslReceivedAt, W::QslFlag);
  fn(f.state, kStateAt, W::State);
  fn(f.county, kCountyAt, W::County);
  fn(f.awards, kAwardsAt, W::Awards);
  fn(f.remark, kRemarkAt, W::Remark);
  fn(f.country, kCountryAt, W::Country);
  fn(f.cqZone, kCqZoneAt, W::Zone);
  fn(f.ituZone, kItuZoneAt, W::Zone);
}

}  // namespace

void EncodeEntryForm(const EntryForm& form, ByteSpan out) {
  // The caller's buffer must hold all 236 bytes. Clearing comes first, since afterwards it would
  // wipe the fields.
  std::fill_n(out.begin(), kEntryFormSize, std::uint8_t{0});
  ForEachText(form, [&](const std::string& s, std::size_t at, std::size_t width) {
    PutShortStr(out, at, width, s);
  });
  PutU8(out, kRecFlagsAt, form.recFlags);
  std::copy(form.paneBytes.begin(), form.paneBytes.end(), out.begin() + kPaneBytesAt);
}

std::array<std::uint8_t, kEntryFormSize> EncodeEntryForm(const EntryForm& form) {
  std::array<std::uint8_t, kEntryFormSize> b{};
  EncodeEntryForm(form, b);
  return b;
}

EntryForm DecodeEntryForm(ConstByteSpan in) {
  EntryForm form;
  ForEachText(form, [&](std::string& s, std::size_t at, std::size_t width) {
    s = GetShortStr(in, at, width);
  });
  form.recFlags = GetU8(in, kRecFlagsAt);
  // Reads through byte 235 with no length check, so the input must be whole.
  std::copy_n(in.begin() + kPaneBytesAt, form.paneBytes.size(), form.paneBytes.begin());
  return form;
}

}  // namespace kelvo
