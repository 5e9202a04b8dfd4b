/*
 * Judges the text of each checked field and leaves the verdict in the caller's CheckState, with
 * band and mode as table numbers. Every check writes its own flag whatever the outcome, so a
 * result from an earlier text does not survive a new check. CheckFreq compares texts with the band
 * limits, while BandMatcher turns the same comparison into a table of number ranges when it is
 * built. The two must give the same band, so a change to the matching rule has to be made in both.
 */
#include "checks/field_checks.h"

#include <algorithm>
#include <vector>

#include "platform/bytes.h"

namespace kelvo {

// Band and mode 1 are real table rows, unlike the defaults 14 and 7, so after this call the flags
// alone tell whether the numbers come from a text.
void CheckState::ClearForNewRecord() {
  CallValid = ModeValid = FreqValid = DateValid = TimeValid = false;
  CurrentBand = 1;
  CurrentMode = 1;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Value of characters from..from+1 (0-based), 0 when missing or not a number.
long TwoDigitValue(std::string_view text, std::size_t from) {
  // substr throws when its start lies past the end, so a short text is answered here.
  if (from >= text.size()) return 0;
  return NumericValue(text.substr(from, 2));
}

// 1-based position of the first ".", 0 when there is none.
std::size_t PointPosition(std::string_view text) {
  std::size_t p = text.find('.');
  // Counting from 1 lets 0 mean "no point" and still compare as lower than each real position.
  return p == std::string_view::npos ? 0 : p + 1;
}

}  // namespace

bool CheckCall(std::string_view call, CheckState& state) {
  // The length is tested first, so call[0] is not read from an empty text.
  bool valid = call.size() >= 3 && call[0] != ' ';
  std::size_t examined = call.size() < 4 ? call.size() : 4;
  bool digitAfterFirst = false;
  for (std::size_t i = 0; valid && i < examined; ++i) {
    auto code = static_cast<unsigned char>(call[i]);
    if (code < 47 || code > 90) valid = false;
    // A leading digit does not count: "1ABCD2" fails, because its 2 stands beyond the fourth
    // character, while "K1A" passes.
    if (i >= 1 && IsDigit(call[i])) digitAfterFirst = true;
  }
  state.CallValid = valid && digitAfterFirst;
  return state.CallValid;
}

bool CheckMode(std::string_view mode, const NameLists& lists, CheckState& state) {
  state.CurrentMode = kNoMode;
  for (int m = 1; m <= kModeCount; ++m)
    if (mode == lists.Mode(m)) state.CurrentMode = static_cast<std::uint8_t>(m);
  state.ModeValid = state.CurrentMode != kNoMode;
  return state.ModeValid;
}

bool CheckFreq(std::string_view freq, const BandTable& bands, CheckState& state) {
  state.CurrentBand = kNoBand;
  if (!freq.empty()) {
    // string_view compares as unsigned character codes, a proper prefix
    // being the smaller.
    std::size_t point = PointPosition(freq);
    for (int b = 1; b <= kBandCount; ++b) {
      const BandRow& row = bands.Row(b);
      // With limits "1.8" and "2.0" the text "14.2" lies between them in character order; its
      // point at position 3, against 2 in the upper limit, keeps it out.
      if (freq >= std::string_view(row.lower) && freq <= std::string_view(row.upper) &&
          PointPosition(row.upper) >= point)
        state.CurrentBand = static_cast<std::uint8_t>(b);
    }
  }
  state.FreqValid = state.CurrentBand != kNoBand;
  return state.FreqValid;
}

namespace {

// A text of at most 7 characters as a number in the order of the texts:
// the characters from the highest byte down, the length in the lowest (a
// proper prefix, padded with zeros, is then the smaller).
std::uint64_t TextOrder(std::string_view text) {
  // "14.2" becomes 0x31342E3200000004. An eighth character would be written over the length byte.
  std::uint64_t v = text.size();
  for (std::size_t i = 0; i < text.size(); ++i)
    v |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * (7 - i));
  return v;
}

}  // namespace

// Each lower limit and each upper limit plus one starts a new piece. No limit is crossed inside a
// piece, so testing its first number answers for the whole piece. The table is built once; later
// changes to the bands do not reach it.
BandMatcher::BandMatcher(const BandTable& bands) : bands_(bands) {
  std::uint64_t lower[kBandCount], upper[kBandCount];
  std::size_t upperPoint[kBandCount];
  std::vector<std::uint64_t> starts = {0};
  for (int b = 1; b <= kBandCount; ++b) {
    const BandRow& row = bands.Row(b);
    const std::size_t i = static_cast<std::size_t>(b - 1);
    // A longer limit is cut so that TextOrder stays in range, but with allShort_ false the lookups
    // go to CheckFreq instead of this table.
    if (row.lower.size() > kShortText || row.upper.size() > kShortText) allShort_ = false;
    lower[i] = TextOrder(std::string_view(row.lower).substr(0, kShortText));
    upper[i] = TextOrder(std::string_view(row.upper).substr(0, kShortText));
    upperPoint[i] = PointPosition(row.upper);
    starts.push_back(lower[i]);
    // No text's number is the largest number, so upper + 1 never wraps.
    if (lower[i] <= upper[i]) starts.push_back(upper[i] + 1);
  }
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  // 0 and two starts for each of 13 bands make 27 at most. The halving search also needs kPieces
  // to be a power of two.
  static_assert(kPieces >= 2 * kBandCount + 1);
  for (std::size_t k = 0; k < kPieces; ++k) {
    pieceStarts_[k] = k < starts.size() ? starts[k] : ~std::uint64_t{0};
    for (std::size_t p = 0; p < kPoints; ++p) {
      // Bands are tried in ascending order and a later hit overwrites, as in CheckFreq.
      std::uint8_t band = kNoBand;
      if (k < starts.size())
        for (std::size_t i = 0; i < kBandCount; ++i)
          if (lower[i] <= starts[k] && starts[k] <= upper[i] && upperPoint[i] >= p)
            band = static_cast<std::uint8_t>(i + 1);
      pieceBands_[k][p] = band;
    }
  }
}

std::uint8_t BandMatcher::Band(std::string_view freq) const {
  if (!allShort_ || freq.size() > kShortText) {
    CheckState state;
    CheckFreq(freq, bands_, state);
    return state.CurrentBand;
  }
  // Zero would fall into the first piece, which a band with an empty lower limit also covers.
  if (freq.empty()) return kNoBand;
  return BandOfOrder(TextOrder(freq));
}

// Expects digits without separators. A missing day reads as 0 and fails the range.
bool CheckDate(std::string_view date, CheckState& state) {
  long month = TwoDigitValue(date, 0);
  long day = TwoDigitValue(date, 2);
  state.DateValid = !date.empty() && month >= 1 && month <= 12 && day >= 1 && day <= 31;
  return state.DateValid;
}

bool CheckTime(std::string_view time, CheckState& state) {
  long hour = TwoDigitValue(time, 0);
  long minute = TwoDigitValue(time, 2);
  // Zero is a valid hour and minute, so an empty text must be refused separately.
  state.TimeValid = !time.empty() && hour >= 0 && hour <= 24 && minute >= 0 && minute <= 59;
  return state.TimeValid;
}

bool CheckAllFields(std::string_view call, std::string_view mode, std::string_view freq,
                    std::string_view date, std::string_view time, const BandTable& bands,
                    const NameLists& lists, CheckState& state) {
  // The checks run as separate statements, not joined by &&, so a failure in one still leaves the
  // later flags up to date.
  CheckCall(call, state);
  CheckMode(mode, lists, state);
  CheckFreq(freq, bands, state);
  CheckDate(date, state);
  CheckTime(time, state);
  return state.CallValid && state.ModeValid && state.FreqValid && state.DateValid &&
         state.TimeValid;
}

bool RunFieldCheck(EntryField field, std::string_view text, const BandTable& bands,
                   const NameLists& lists, CheckState& state) {
  switch (field) {
    case EntryField::Call:
      return CheckCall(text, state);
    case EntryField::Mode:
      return CheckMode(text, lists, state);
    case EntryField::Freq:
      return CheckFreq(text, bands, state);
    case EntryField::Date:
      return CheckDate(text, state);
    case EntryField::Time:
      return CheckTime(text, state);
  }
  return false;
}

}  // namespace kelvo
