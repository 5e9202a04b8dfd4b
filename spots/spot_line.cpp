/*
 * Recognises a DX cluster spot in one received line and writes frequencies back as text. The line
 * is first screened for length and control bytes, then each place where a spot may start is tried
 * until one parses. A try consumes the text from the front (spotter, frequency, call) and then
 * from the back (locator, time), so what remains in the middle is the comment. Frequencies are
 * held as whole hertz in integers throughout, so no rounding creeps in between parsing and
 * printing.
 */
#include "spots/spot_line.h"

#include <vector>

#include "platform/text.h"

namespace kelvo {

namespace {

constexpr std::size_t kMaxCall = 13;
constexpr std::size_t kMaxSpotter = 16;
constexpr std::size_t kMaxKhzDigits = 8;
constexpr std::size_t kMaxDecimals = 3;
constexpr char kBell = 7;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Letters, digits and "/", with at least one letter and one digit, not
// starting or ending with "/".
bool IsCallText(std::string_view s, std::size_t maxLength) {
  if (s.size() < 3 || s.size() > maxLength || s.front() == '/' || s.back() == '/') return false;
  bool digit = false, letter = false;
  for (char c : s) {
    if (IsDigit(c)) {
      digit = true;
    } else if (IsLetter(c)) {
      letter = true;
    } else if (c != '/') {
      return false;
    }
  }
  return digit && letter;
}

// A call with an optional "-#" or "-N" (one or two digits) of a skimmer or
// of a second connection.
bool IsSpotter(std::string_view s) {
  // The last dash splits off the suffix; a further dash before it fails in IsCallText. The length
  // limit covers the call without its suffix, so "K1TTT-12" is measured as five characters.
  std::size_t dash = s.rfind('-');
  if (dash == std::string_view::npos) return IsCallText(s, kMaxSpotter);
  std::string_view suffix = s.substr(dash + 1);
  bool suffixOk = suffix == "#" || (!suffix.empty() && suffix.size() <= 2 && IsDigit(suffix[0]) &&
                                    (suffix.size() == 1 || IsDigit(suffix[1])));
  return suffixOk && IsCallText(s.substr(0, dash), kMaxSpotter);
}

// Builds the hertz digit by digit: "1825.55" gives 1825, then 1825000, then adds 5 * 100 and 5 *
// 10 for 1825550. The digit limits keep the sum far inside 64 bits.
std::optional<std::int64_t> ParseKhz(std::string_view s) {
  std::size_t point = s.find('.');
  std::string_view whole = s.substr(0, point);
  std::string_view decimals = point == std::string_view::npos ? "" : s.substr(point + 1);
  if (whole.empty() || whole.size() > kMaxKhzDigits || decimals.size() > kMaxDecimals) return {};
  // A point must be followed by a digit, so "14025." is refused.
  if (point != std::string_view::npos && decimals.empty()) return {};
  std::int64_t hz = 0;
  for (char c : whole) {
    if (!IsDigit(c)) return {};
    hz = hz * 10 + (c - '0');
  }
  hz *= 1000;
  std::int64_t scale = 100;
  for (char c : decimals) {
    if (!IsDigit(c)) return {};
    hz += (c - '0') * scale;
    scale /= 10;
  }
  if (hz <= 0) return {};
  return hz;
}

// HHMMZ with a real hour and minute; -1 otherwise.
int ParseTime(std::string_view s) {
  if (s.size() != 5 || (s[4] != 'Z' && s[4] != 'z')) return -1;
  for (std::size_t i = 0; i < 4; ++i)
    if (!IsDigit(s[i])) return -1;
  int hour = (s[0] - '0') * 10 + (s[1] - '0');
  int minute = (s[2] - '0') * 10 + (s[3] - '0');
  if (hour > 23 || minute > 59) return -1;
  // The result is the digits read as one number, not a count of minutes: "0905Z" gives 905.
  return hour * 100 + minute;
}

// A Maidenhead locator of four or six characters (FN20, JO62qm).
bool IsLocator(std::string_view s) {
  if (s.size() != 4 && s.size() != 6) return false;
  auto field = [](char c) {
    c = UpperCased(c);
    return c >= 'A' && c <= 'R';
  };
  auto sub = [](char c) {
    c = UpperCased(c);
    return c >= 'A' && c <= 'X';
  };
  if (!field(s[0]) || !field(s[1]) || !IsDigit(s[2]) || !IsDigit(s[3])) return false;
  return s.size() == 4 || (sub(s[4]) && sub(s[5]));
}

// Splits off the first blank-separated word of `rest`.
std::string_view NextWord(std::string_view& rest) {
  // An exhausted `rest` yields an empty word, which the frequency and call checks then refuse.
  rest = Trim(rest);
  std::size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

// Splits off the last blank-separated word of `rest`.
std::string_view LastWord(std::string_view& rest) {
  rest = Trim(rest);
  std::size_t start = rest.size();
  while (start > 0 && !IsBlank(rest[start - 1])) --start;
  std::string_view word = rest.substr(start);
  rest.remove_suffix(rest.size() - start);
  return word;
}

bool HasControlBytes(std::string_view s) {
  for (char c : s) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control bytes
    // without this cast.
    auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7F) return true;
  }
  return false;
}

}  // namespace

namespace {

std::optional<SpotLine> ParseSpotFrom(std::string_view rest);

}  // namespace

std::optional<SpotLine> ParseSpotLine(std::string_view line) {
  // Measured before the trailing bells and blanks are dropped, so they count towards the limit.
  if (line.size() > kMaxSpotLine) return {};
  while (!line.empty() && (line.back() == kBell || IsBlank(line.back()))) line.remove_suffix(1);
  // "DX de " wherever it starts: after bells, or after a prompt the
  // cluster wrote without ending its line ("login: DX de ...",
  // "W1AW de K1TTT 1201Z >DX de ...").
  constexpr std::string_view kHead = "DX DE ";
  const std::string upper = UpperCased(line);
  // A start that does not parse is passed over: in "DX de DX de W1AW: 14025.0 JA1ABC" the first
  // try finds blanks in the spotter, the second succeeds.
  for (std::size_t at = upper.find(kHead); at != std::string::npos;
       at = upper.find(kHead, at + 1)) {
    std::string_view before = line.substr(0, at);
    bool plainBefore = true;
    for (char c : before)
      if (c != kBell && HasControlBytes(std::string_view(&c, 1))) plainBefore = false;
    // Any later start would have the same byte before it, so the search ends here.
    if (!plainBefore) return {};
    std::string_view spot = line.substr(at);
    if (HasControlBytes(spot)) return {};
    if (auto parsed = ParseSpotFrom(spot.substr(kHead.size()))) return parsed;
  }
  return {};
}

namespace {

std::optional<SpotLine> ParseSpotFrom(std::string_view rest) {
  std::size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return {};
  std::string_view spotter = Trim(rest.substr(0, colon));
  if (!IsSpotter(spotter)) return {};
  rest.remove_prefix(colon + 1);

  SpotLine spot;
  spot.spotter = UpperCased(spotter);
  std::optional<std::int64_t> hz = ParseKhz(NextWord(rest));
  if (!hz) return {};
  spot.hz = *hz;
  std::string_view call = NextWord(rest);
  if (!IsCallText(call, kMaxCall)) return {};
  spot.call = UpperCased(call);

  // From the end: a locator after the time, or the time alone.
  std::string_view tail = rest;
  // Taken from a copy, so a last word that is neither time nor locator stays in the comment. The
  // two cannot be confused: a time has five characters, a locator four or six.
  std::string_view last = LastWord(tail);
  if (IsLocator(last)) {
    std::string_view beforeLocator = tail;
    int time = ParseTime(LastWord(beforeLocator));
    // A locator counts only after a time. "CQ 1201Z FN20" gives all three parts, while "TNX FN20"
    // stays whole as the comment.
    if (time >= 0) {
      spot.timeUtc = time;
      spot.locator = UpperCased(last);
      rest = beforeLocator;
    }
  } else if (int time = ParseTime(last); time >= 0) {
    spot.timeUtc = time;
    rest = tail;
  }
  spot.comment = std::string(Trim(rest));
  return spot;
}

}  // namespace

std::string SpotKhzText(std::int64_t hz) {
  std::string text = std::to_string(hz / 1000) + "." + std::to_string(hz % 1000 / 100);
  int rest = static_cast<int>(hz % 100);
  // The first decimal is already written; the second and third follow only when needed. 1825550
  // leaves 50 and ends as "1825.55", 14025007 leaves 7 and keeps its zero as "14025.007".
  if (rest != 0) {
    text += static_cast<char>('0' + rest / 10);
    if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
  }
  return text;
}

std::string SpotMhzText(std::int64_t hz) {
  constexpr std::size_t kWidth = 7;
  std::string whole = std::to_string(hz / 1000000);
  // The point and one decimal need two of the seven places, so a longer whole part stands alone.
  if (whole.size() > kWidth - 2) return whole.size() <= kWidth ? whole : std::string();
  // The added million keeps the leading zeros: 14025000 leaves 25000, which becomes "1025000" and
  // then "025000".
  std::string decimals = std::to_string(hz % 1000000 + 1000000).substr(1);  // six digits
  // With "14" before the point four decimals fit: "025000" is cut to "0250", and dropping the zero
  // gives "14.025".
  decimals.resize(kWidth - whole.size() - 1);
  while (decimals.size() > 1 && decimals.back() == '0') decimals.pop_back();
  return whole + "." + decimals;
}

}  // namespace kelvo
