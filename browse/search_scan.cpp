#include "browse/search_scan.h"

#include <algorithm>
#include <cstring>

namespace kelvo {

namespace {

// Offsets in the stored contact.
constexpr std::size_t kCallAt = 0;
constexpr std::size_t kMonthAt = 40, kDayAt = 41, kYearAt = 42;

template <class Matches>
ScanResult Scan(const LogBookFile& log, std::int32_t from, Matches matches) {
  ScanResult result;
  QsoScanner scanner = log.Scan(from);
  while (scanner.Next()) {
    if (matches(scanner.Raw())) {
      result.match = scanner.Number();
      result.next = scanner.Number() + 1;
      return result;
    }
  }
  // The end, or a contact that could not be read: the rest counts as
  // searched, so the next pass reports the end.
  result.next = std::max(log.NextRecordNo(), from);
  return result;
}

}  // namespace

bool CallBeginsWith(ConstByteSpan raw, std::string_view text) {
  // A length byte larger than the field reads as the whole field.
  std::size_t length = std::min<std::size_t>(raw[kCallAt], QsoWidths::Call);
  return text.size() <= length &&
         (text.empty() || std::memcmp(raw.data() + kCallAt + 1, text.data(), text.size()) == 0);
}

bool DateIs(ConstByteSpan raw, std::uint8_t month, std::uint8_t day, std::uint8_t year) {
  return raw[kMonthAt] == month && raw[kDayAt] == day && raw[kYearAt] == year;
}

ScanResult ScanForCall(const LogBookFile& log, std::string_view text, std::int32_t from) {
  return Scan(log, from, [text](ConstByteSpan raw) { return CallBeginsWith(raw, text); });
}

ScanResult ScanForDate(const LogBookFile& log, std::uint8_t month, std::uint8_t day,
                       std::uint8_t year, std::int32_t from) {
  return Scan(log, from, [=](ConstByteSpan raw) { return DateIs(raw, month, day, year); });
}

}  // namespace kelvo
