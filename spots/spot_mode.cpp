/*
 * Works out the mode of a spot, first from the words of its comment and then from a table of
 * frequency segments, and translates the result for the logbook and the rig. CommentMode and
 * SegmentMode both build their answer through ModeOfWord, so a name stands for the same ADIF mode
 * and submode whichever source gave it. An empty name means that no mode was found, and ModeOfSpot
 * tests for it before it falls back on the frequency. The tables are constants and nothing is kept
 * between calls.
 */
#include "spots/spot_mode.h"

#include <array>

#include "adif/mode_mapping.h"
#include "platform/bytes.h"

namespace kelvo {

namespace {

// One row of the word table. `word` has to be upper case: ModeOfWord compares exactly, and
// CommentMode raises the text before it asks.
struct ModeWord {
  std::string_view word;
  std::string_view mode;
  std::string_view submode;
};

// Words of a comment that name a mode, with ADIF's mode and submode.
// Deliberately short: a comment is free text, so only names that mean a
// mode wherever they stand are taken ("PSK31" and its kin are found by
// shape below).
constexpr std::array<ModeWord, 22> kModeWords = {{
    {"CW", "CW", ""},         {"SSB", "SSB", ""},     {"USB", "SSB", "USB"},
    {"LSB", "SSB", "LSB"},    {"AM", "AM", ""},       {"FM", "FM", ""},
    {"RTTY", "RTTY", ""},     {"FT8", "FT8", ""},     {"FT4", "MFSK", "FT4"},
    {"FST4", "MFSK", "FST4"}, {"Q65", "MFSK", "Q65"}, {"JS8", "MFSK", "JS8"},
    {"JT65", "JT65", ""},     {"JT9", "JT9", ""},     {"MSK144", "MSK144", ""},
    {"WSPR", "WSPR", ""},     {"SSTV", "SSTV", ""},   {"OLIVIA", "OLIVIA", ""},
    {"HELL", "HELL", ""},     {"PSK", "PSK", ""},     {"PKT", "PKT", ""},
    {"PACKET", "PKT", ""},
}};

// PSK31, BPSK63, QPSK125: a PSK submode.
bool IsPskWord(std::string_view w) {
  // At most one leading B or Q is dropped, so "QPSK125" is tested as "PSK125".
  if (!w.empty() && (w.front() == 'B' || w.front() == 'Q')) w.remove_prefix(1);
  // Four characters mean at least one digit after "PSK". Plain "PSK" is found in kModeWords
  // instead, and "BPSK" without digits names no mode.
  if (w.size() < 4 || w.substr(0, 3) != "PSK") return false;
  for (char c : w.substr(3))
    if (c < '0' || c > '9') return false;
  return true;
}

// The table is searched before the PSK shape is tried. A word found by shape becomes its own
// submode: "BPSK63" gives mode "PSK" and submode "BPSK63".
SpotMode ModeOfWord(std::string_view word) {
  for (const ModeWord& m : kModeWords)
    if (m.word == word) return {std::string(word), std::string(m.mode), std::string(m.submode)};
  if (IsPskWord(word)) return {std::string(word), "PSK", std::string(word)};
  return {};
}

bool IsAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The upper end is exclusive so that neighbours can share a border: 14077000 Hz belongs to the
// RTTY segment that starts there, not to the FT8 one that ends there.
struct Segment {
  std::int64_t fromHz;  // inclusive
  std::int64_t toHz;    // exclusive
  std::string_view mode;
};

// The cast cuts off any fraction, so half a hertz is added first to round to the nearest one. The
// parameter type takes only literals with a point or an exponent: 1800.0_kHz compiles, 1800_kHz
// does not.
constexpr std::int64_t operator""_kHz(long double khz) {
  return static_cast<std::int64_t>(khz * 1000.0L + 0.5L);
}

// Where each mode is usually found, after the band plans: CW at the bottom
// of each band, the digital segment with the FT8 and FT4 windows (dial
// frequency plus 3 kHz), phone above; FM high in 6 and 2 m. Sorted.
constexpr Segment kSegments[] = {
    {1800.0_kHz, 1840.0_kHz, "CW"},      {1840.0_kHz, 1843.0_kHz, "FT8"},
    {1843.0_kHz, 2000.0_kHz, "SSB"},     {3500.0_kHz, 3570.0_kHz, "CW"},
    {3570.0_kHz, 3573.0_kHz, "RTTY"},    {3573.0_kHz, 3575.5_kHz, "FT8"},
    {3575.5_kHz, 3578.5_kHz, "FT4"},     {3578.5_kHz, 3600.0_kHz, "RTTY"},
    {3600.0_kHz, 4000.0_kHz, "SSB"},     {5351.5_kHz, 5354.0_kHz, "CW"},
    {5354.0_kHz, 5357.0_kHz, "SSB"},     {5357.0_kHz, 5360.0_kHz, "FT8"},
    {5360.0_kHz, 5366.5_kHz, "SSB"},     {7000.0_kHz, 7040.0_kHz, "CW"},
    {7040.0_kHz, 7047.5_kHz, "RTTY"},    {7047.5_kHz, 7050.5_kHz, "FT4"},
    {7050.5_kHz, 7060.0_kHz, "RTTY"},    {7060.0_kHz, 7074.0_kHz, "SSB"},
    {7074.0_kHz, 7077.0_kHz, "FT8"},     {7077.0_kHz, 7300.0_kHz, "SSB"},
    {10100.0_kHz, 10130.0_kHz, "CW"},    {10130.0_kHz, 10136.0_kHz, "RTTY"},
    {10136.0_kHz, 10139.0_kHz, "FT8"},   {10139.0_kHz, 10140.0_kHz, "RTTY"},
    {10140.0_kHz, 10143.0_kHz, "FT4"},   {10143.0_kHz, 10150.0_kHz, "RTTY"},
    {14000.0_kHz, 14070.0_kHz, "CW"},    {14070.0_kHz, 14074.0_kHz, "RTTY"},
    {14074.0_kHz, 14077.0_kHz, "FT8"},   {14077.0_kHz, 14080.0_kHz, "RTTY"},
    {14080.0_kHz, 14083.0_kHz, "FT4"},   {14083.0_kHz, 14100.0_kHz, "RTTY"},
    {14100.0_kHz, 14350.0_kHz, "SSB"},   {18068.0_kHz, 18095.0_kHz, "CW"},
    {18095.0_kHz, 18100.0_kHz, "RTTY"},  {18100.0_kHz, 18103.0_kHz, "FT8"},
    {18103.0_kHz, 18104.0_kHz, "RTTY"},  {18104.0_kHz, 18107.0_kHz, "FT4"},
    {18107.0_kHz, 18110.0_kHz, "RTTY"},  {18110.0_kHz, 18168.0_kHz, "SSB"},
    {21000.0_kHz, 21070.0_kHz, "CW"},    {21070.0_kHz, 21074.0_kHz, "RTTY"},
    {21074.0_kHz, 21077.0_kHz, "FT8"},   {21077.0_kHz, 21140.0_kHz, "RTTY"},
    {21140.0_kHz, 21143.0_kHz, "FT4"},   {21143.0_kHz, 21150.0_kHz, "RTTY"},
    {21150.0_kHz, 21450.0_kHz, "SSB"},   {24890.0_kHz, 24915.0_kHz, "CW"},
    {24915.0_kHz, 24918.0_kHz, "FT8"},   {24918.0_kHz, 24919.0_kHz, "RTTY"},
    {24919.0_kHz, 24922.0_kHz, "FT4"},   {24922.0_kHz, 24930.0_kHz, "RTTY"},
    {24930.0_kHz, 24990.0_kHz, "SSB"},   {28000.0_kHz, 28070.0_kHz, "CW"},
    {28070.0_kHz, 28074.0_kHz, "RTTY"},  {28074.0_kHz, 28077.0_kHz, "FT8"},
    {28077.0_kHz, 28180.0_kHz, "RTTY"},  {28180.0_kHz, 28183.0_kHz, "FT4"},
    {28183.0_kHz, 28300.0_kHz, "RTTY"},  {28300.0_kHz, 29700.0_kHz, "SSB"},
    {50000.0_kHz, 50100.0_kHz, "CW"},    {50100.0_kHz, 50313.0_kHz, "SSB"},
    {50313.0_kHz, 50316.0_kHz, "FT8"},   {50316.0_kHz, 50318.0_kHz, "RTTY"},
    {50318.0_kHz, 50321.0_kHz, "FT4"},   {50321.0_kHz, 50500.0_kHz, "RTTY"},
    {50500.0_kHz, 54000.0_kHz, "FM"},    {144000.0_kHz, 144150.0_kHz, "CW"},
    {144150.0_kHz, 144174.0_kHz, "SSB"}, {144174.0_kHz, 144177.0_kHz, "FT8"},
    {144177.0_kHz, 144400.0_kHz, "SSB"}, {144400.0_kHz, 144500.0_kHz, "CW"},
    {144500.0_kHz, 148000.0_kHz, "FM"},
};

}  // namespace

// Tries each run of letters and digits from the left and stops at the first that names a mode: "CQ
// PSK31" passes over "CQ" and gives PSK31. Other characters split words, so "FT-8" is read as "FT"
// and "8" and names nothing.
SpotMode CommentMode(std::string_view comment) {
  std::size_t i = 0;
  while (i < comment.size()) {
    while (i < comment.size() && !IsAlnum(comment[i])) ++i;
    std::size_t start = i;
    while (i < comment.size() && IsAlnum(comment[i])) ++i;
    // Reached when only separators, such as a closing "!", were left.
    if (i == start) break;
    SpotMode mode = ModeOfWord(UpperCased(std::string(comment.substr(start, i - start))));
    if (!mode.name.empty()) {
      mode.fromComment = true;
      return mode;
    }
  }
  return {};
}

// The segment's name goes through ModeOfWord like a comment's word, so 14081000 Hz gives the name
// "FT4" with mode "MFSK" and submode "FT4". `fromComment` stays false, which tells the guess from
// a mode that was sent.
SpotMode SegmentMode(std::int64_t hz) {
  for (const Segment& s : kSegments)
    if (hz >= s.fromHz && hz < s.toHz) return ModeOfWord(s.mode);
  return {};
}

SpotMode ModeOfSpot(std::string_view comment, std::int64_t hz) {
  SpotMode mode = CommentMode(comment);
  // The comment wins even against the table: "FT8" at 14025000 Hz stays FT8, although that segment
  // is CW.
  return mode.name.empty() ? SegmentMode(hz) : mode;
}

int LogbookModeOf(const SpotMode& mode, const ModeTable& modes) {
  return LogbookModeFor(mode.mode, mode.submode, modes);
}

std::string RigModeForSpot(const SpotMode& mode, std::int64_t hz) {
  constexpr std::int64_t kUsbFromHz = 10000000;
  const std::string& m = mode.mode;
  if (m.empty()) return {};
  if (m == "SSB") {
    // Only "USB" and "LSB" in kModeWords give SSB a submode, and both already are names for the
    // rig.
    if (!mode.submode.empty()) return mode.submode;
    return hz < kUsbFromHz ? "LSB" : "USB";
  }
  if (m == "CW" || m == "AM" || m == "FM" || m == "RTTY") return m;
  if (m == "SSTV") return "USB";
  // Any mode without a branch above ends here, and so does a new row of kModeWords until it is
  // given one.
  return "PKTUSB";
}

}  // namespace kelvo
