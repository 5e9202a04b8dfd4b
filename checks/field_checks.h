// The checks of the five checked fields of a contact. Each takes the field's
// text, sets its flag (and the band or mode number) in the caller's
// CheckState and returns the flag; none of them shows anything.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "setup/band_mode_tables.h"

namespace kelvo {

inline constexpr std::uint8_t kNoBand = kBandCount + 1;  // 14
inline constexpr std::uint8_t kNoMode = kModeCount + 1;  // 7

// Results of the last check of each field. The entry dialog, its panes and
// the statistics update read them; only the checks write them.
struct CheckState {
  bool CallValid = false;
  bool ModeValid = false;
  bool FreqValid = false;
  bool DateValid = false;
  bool TimeValid = false;
  std::uint8_t CurrentBand = kNoBand;  // 1..13 of the last frequency, 14 none
  std::uint8_t CurrentMode = kNoMode;  // 1..6 of the last mode, 7 none

  // The state of a dialog cleared for a new contact: every flag false, band
  // and mode 1.
  void ClearForNewRecord();
};

// At least three characters, the first not a space; each of the first four
// in codes 47..90 ("/", digits, ":" to "@", capitals); a digit among
// characters 2..4. Characters after the fourth are not examined.
bool CheckCall(std::string_view call, CheckState& state);

// The mode must equal one of entries 1..6 of the mode list exactly (a later
// equal name wins); CurrentMode is 7 otherwise.
bool CheckMode(std::string_view mode, const NameLists& lists, CheckState& state);

// Bands are matched on text, not numbers: band b matches when lower <= text
// <= upper in character codes and the first "." of the upper limit is not
// before the first "." of the text (position 0 when there is none). A later
// matching band wins; an empty text matches none.
bool CheckFreq(std::string_view freq, const BandTable& bands, CheckState& state);

// CheckFreq's band for many texts against one table, without comparing
// strings: a text of at most 7 characters (a stored field's width) is a
// number that orders as the text does (its characters high first, then
// its length). A text or limit longer than that is matched by CheckFreq.
class BandMatcher {
 public:
  static constexpr std::size_t kShortText = 7;

  explicit BandMatcher(const BandTable& bands);
  // 1..13, or kNoBand.
  std::uint8_t Band(std::string_view freq) const;
  // The band of a text as stored: `field` points to its length byte and
  // the 7 bytes of its characters (a length above 7 reads as 7). Read as
  // one word, without a loop over the characters.
  std::uint8_t BandOfField(const std::uint8_t* field) const {
    const std::size_t length = std::min<std::size_t>(field[0], kShortText);
    if (!allShort_ || length == 0 || std::endian::native != std::endian::little)
      return Band(std::string_view(reinterpret_cast<const char*>(field + 1), length));
    std::uint64_t stored;
    std::memcpy(&stored, field, sizeof stored);
    // The characters from the highest byte down, then the length.
    const std::uint64_t order =
        ((__builtin_bswap64(stored) << 8) & (~std::uint64_t{0} << (64 - 8 * length))) | length;
    return BandOfOrder(order);
  }

 private:
  // The band of a text of 1..7 characters by its number: the piece of the
  // numbers between the limits it falls in (a search without branches),
  // then the band of that piece for the position of its first point.
  std::uint8_t BandOfOrder(std::uint64_t order) const {
    // The first "." (1-based, 0 for none): the highest byte of the
    // characters that is one (the length byte never is).
    constexpr std::uint64_t kDots = 0x2E2E2E2E2E2E2E2Eull, kLow7 = 0x7F7F7F7F7F7F7F7Full;
    const std::uint64_t x = (order ^ kDots) | 0xFF;
    const std::uint64_t zeroBytes = ~(((x & kLow7) + kLow7) | x | kLow7);
    const std::size_t point =
        zeroBytes == 0 ? 0 : static_cast<std::size_t>(std::countl_zero(zeroBytes)) / 8 + 1;
    std::size_t piece = 0;
    for (std::size_t step = kPieces / 2; step > 0; step /= 2)
      piece += pieceStarts_[piece + step] <= order ? step : 0;
    return pieceBands_[piece][point];
  }

  // The limits cut the numbers into at most 2 x 13 + 1 pieces; each holds
  // the same bands throughout.
  static constexpr std::size_t kPieces = 32;
  static constexpr std::size_t kPoints = 8;  // point positions 0..7

  const BandTable& bands_;
  bool allShort_ = true;  // every limit fits a number
  // The first number of each piece, in order; the unused ones after the
  // last piece are larger than any text's number.
  std::uint64_t pieceStarts_[kPieces] = {};
  // The last band that holds a piece and whose upper limit's first point
  // is not before the text's, for each point position; kNoBand for none.
  std::uint8_t pieceBands_[kPieces][kPoints] = {};
};

// MMDDYY: month 1..12 and day 1..31 from characters 1..2 and 3..4; the year
// and the length of the month are not examined.
bool CheckDate(std::string_view date, CheckState& state);

// HHMM: hour 0..24 (24 is accepted), minute 0..59.
bool CheckTime(std::string_view time, CheckState& state);

// The five checks in the order call, mode, frequency, date, time, over the
// texts of one contact (date as six digits MMDDYY, time as four HHMM).
// True when all five hold.
bool CheckAllFields(std::string_view call, std::string_view mode, std::string_view freq,
                    std::string_view date, std::string_view time, const BandTable& bands,
                    const NameLists& lists, CheckState& state);

// The five checked fields, in the order of their checks.
enum class EntryField { Call, Mode, Freq, Date, Time };

// Runs the check of one field over its text.
bool RunFieldCheck(EntryField field, std::string_view text, const BandTable& bands,
                   const NameLists& lists, CheckState& state);

}  // namespace kelvo
