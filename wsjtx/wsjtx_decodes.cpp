/*
 * Picks the CQ calls out of decoded messages and turns them into spots. SpotOfDecode first refuses
 * decodes it cannot place on the air, then has ParseCq split the text into upper-case words and
 * test them by position, while DecodeModeName supplies the mode for the comment. Nothing is kept
 * between calls, so a result depends on the arguments alone.
 */
#include "wsjtx/wsjtx_decodes.h"

#include <vector>

namespace kelvo {

namespace {

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> out;
  std::string word;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) out.push_back(std::move(word));
      // The move leaves word in an unspecified state, so it is cleared before it is filled again.
      word.clear();
    } else {
      word += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
  }
  if (!word.empty()) out.push_back(std::move(word));
  return out;
}

// A call the logbook can hold: letters, digits and "/", at most 13, with a
// letter and a digit.
bool IsCall(std::string_view w) {
  if (w.empty() || w.size() > 13) return false;
  bool letter = false, digit = false;
  for (char c : w) {
    if (IsLetter(c))
      letter = true;
    else if (IsDigit(c))
      digit = true;
    else if (c != '/')
      return false;
  }
  return letter && digit;
}

// RR73 has the shape of a locator but is a usual sign-off, so it is not taken as a grid.
bool IsGrid(std::string_view w) {
  return w.size() == 4 && w[0] >= 'A' && w[0] <= 'R' && w[1] >= 'A' && w[1] <= 'R' &&
         IsDigit(w[2]) && IsDigit(w[3]) && w != "RR73";
}

bool IsModifier(std::string_view w) {
  if (w.empty()) return false;
  bool letters = true, digits = w.size() <= 3;
  for (char c : w) {
    letters = letters && IsLetter(c);
    digits = digits && IsDigit(c);
  }
  return (letters && w.size() <= 8) || digits;
}

// A bracketed "<...>" becomes "...", which IsCall then refuses for its dots.
std::string Unbracketed(const std::string& w) {
  if (w.size() > 2 && w.front() == '<' && w.back() == '>') return w.substr(1, w.size() - 2);
  return w;
}

}  // namespace

std::optional<CqCall> ParseCq(std::string_view message) {
  std::vector<std::string> w = Words(message);
  if (w.size() < 2 || w.size() > 4 || w[0] != "CQ") return std::nullopt;
  for (std::string& word : w) word = Unbracketed(word);
  CqCall cq;
  std::size_t callAt = 1;
  if (w.size() == 4) {
    if (!IsModifier(w[1]) || !IsGrid(w[3])) return std::nullopt;
    callAt = 2;
    cq.grid = w[3];
  } else if (w.size() == 3) {
    // The word before the grid must be a call: in "CQ DX AA00" the last word fits both a grid and
    // a call, but DX has no digit, so AA00 is the caller.
    if (IsGrid(w[2]) && IsCall(w[1])) {
      cq.grid = w[2];
    } else if (IsModifier(w[1])) {
      callAt = 2;
    } else {
      return std::nullopt;
    }
  }
  if (!IsCall(w[callAt])) return std::nullopt;
  cq.call = w[callAt];
  return cq;
}

std::string DecodeModeName(std::string_view symbol, std::string_view fallback) {
  static const std::pair<const char*, const char*> kSymbols[] = {
      {"~", "FT8"},  {"+", "FT4"}, {"#", "JT65"},   {"@", "JT9"},
      {"`", "FST4"}, {":", "Q65"}, {"&", "MSK144"}, {"$", "JT4"}};
  for (const auto& [s, name] : kSymbols)
    if (symbol == s) return name;
  return std::string(fallback);
}

std::optional<SpotLine> SpotOfDecode(const WsjtxDecode& d, std::uint64_t dialHz,
                                     std::string_view statusMode) {
  // A decode of a recording (off air) is no station on the air now.
  if (d.offAir || dialHz == 0 || dialHz > 300'000'000'000ULL) return std::nullopt;
  std::optional<CqCall> cq = ParseCq(d.message);
  if (!cq) return std::nullopt;
  SpotLine s;
  s.spotter = kWsjtxSpotter;
  // A dial of 14,074,000 and an offset of 1,500 give 14,075,500 Hz.
  s.hz = static_cast<std::int64_t>(dialHz + d.deltaHz);
  s.call = cq->call;
  const std::string mode = DecodeModeName(d.mode, statusMode);
  s.comment = mode.empty() ? "" : mode + " ";
  s.comment += std::to_string(d.snr) + " dB";
  // The time becomes HHMM as one number: 45,296,000 ms gives 12 * 100 + 754 % 60 = 1234. A null
  // time (0xffffffff) fails the test and leaves timeUtc at its default.
  if (d.timeMs < 86'400'000)
    s.timeUtc = static_cast<int>(d.timeMs / 3'600'000 * 100 + d.timeMs / 60'000 % 60);
  s.locator = cq->grid;
  return s;
}

}  // namespace kelvo
