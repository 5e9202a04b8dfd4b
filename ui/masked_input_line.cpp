/*
 * Filters typed characters through a mask and translates between positions in the data and
 * positions in the shown text. For a typed character, TypedChar finds the mask position at the
 * cursor, asks MaskAccepts and returns what MaskConvert makes of it, or nothing to refuse it. The
 * position methods all walk the mask through IsEditable. The first editable position and the count
 * are worked out once in the constructor and rely on the mask not changing afterwards.
 */
#include "ui/masked_input_line.h"

#include <algorithm>
#include <string_view>

namespace kelvo::ui {

namespace {
// A character added here also needs a case in MaskAccepts, whose default refuses all input.
constexpr std::string_view kEditChars = "9#aXULu";

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
std::uint8_t Upper(std::uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 32) : c;
}
std::uint8_t Lower(std::uint8_t c) {
  return c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c + 32) : c;
}
}  // namespace

bool IsMaskEditChar(char maskChar) { return kEditChars.find(maskChar) != std::string_view::npos; }

bool MaskAccepts(char maskChar, std::uint8_t ch) {
  switch (maskChar) {
    case '9':
      return IsDigit(ch);
    case '#':
      return IsDigit(ch) || ch == '-' || ch == '.';
    case 'a':
      return ch == ' ' || IsDigit(ch) || IsAsciiLetter(ch);
    case 'X':
    case 'U':
    case 'L':
    case 'u':
      // Bytes above 127 pass too, unlike under 'a'. Case is never a reason to refuse; MaskConvert
      // adjusts it.
      return ch >= 32;
    default:
      return false;
  }
}

std::uint8_t MaskConvert(char maskChar, std::uint8_t ch, std::uint8_t before) {
  switch (maskChar) {
    case 'U':
      return Upper(ch);
    case 'L':
      return Lower(ch);
    case 'u':
      // After "j." a typed 's' is stored as 'S'. The first character has before = 0 and stays as
      // typed.
      return before == ' ' || before == '.' ? Upper(ch) : ch;
    default:
      return ch;
  }
}

MaskedInputLine::MaskedInputLine(const tui::Rect& bounds, const std::string& mask)
    : InputLine(bounds, static_cast<int>(mask.size())), mask_(mask) {
  firstEdit_ = NextEditPos(0);
  editCount_ = CountEditable(static_cast<int>(mask_.size()));
}

bool MaskedInputLine::IsEditable(int pos) const {
  return pos >= 1 && pos <= static_cast<int>(mask_.size()) &&
         IsMaskEditChar(mask_[static_cast<std::size_t>(pos - 1)]);
}

std::string MaskedInputLine::GetMaskedText() const {
  std::string s;
  std::size_t next = 0;
  // Literals use up no data: under "99/99/99" the data "0315" is shown as "03/15/" and two blanks.
  for (int j = 1; j <= static_cast<int>(mask_.size()); ++j) {
    if (!IsEditable(j))
      s += mask_[static_cast<std::size_t>(j - 1)];
    else if (next < Data().size())
      s += Data()[next++];
    else
      s += kBlankChar;
  }
  return s;
}

int MaskedInputLine::NextEditPos(int start) const {
  int end = static_cast<int>(mask_.size()) + 1;
  if (start >= end) return start;
  for (int p = start + 1; p < end; ++p)
    if (IsEditable(p)) return p;
  return end;
}

int MaskedInputLine::PrevEditPos(int start) const {
  // The start is capped at the mask's end, so any position past the mask finds the last editable
  // one.
  for (int p = std::min(start - 1, static_cast<int>(mask_.size())); p >= 1; --p)
    if (IsEditable(p)) return p;
  return start;
}

int MaskedInputLine::CountEditable(int p) const {
  int n = 0;
  for (int j = 1; j <= std::min(p, static_cast<int>(mask_.size())); ++j)
    if (IsEditable(j)) ++n;
  return n;
}

int MaskedInputLine::MaskPosOfDataPos(int n) const {
  if (n <= 0) return 0;
  int seen = 0;
  // The count rises only on editable positions, because && skips the increment on literals. Under
  // "99/99/99" n = 3 gives position 4.
  for (int j = 1; j <= static_cast<int>(mask_.size()); ++j)
    if (IsEditable(j) && ++seen == n) return j;
  // Data longer than the mask has places for (set from a longer record).
  return static_cast<int>(mask_.size()) + 1;
}

tui::InputLine::Edit MaskedInputLine::EditFor(const KeyInput& key) const {
  KeyInput k = key;
  // The movement keys move whatever shift keys are held.
  if (k.code != KeyCode::Char) k.mods = 0;
  Edit edit = InputLine::EditFor(k);
  // Backspace takes the character before the cursor, selected or not.
  return edit == Edit::BackspaceOrSelection ? Edit::Backspace : edit;
}

std::optional<std::uint8_t> MaskedInputLine::TypedChar(std::uint8_t ch) const {
  int pos = CurMaskPos();
  // This also refuses input when the cursor stands just past the mask, and it guards the index
  // below.
  if (!IsEditable(pos)) return std::nullopt;
  char m = mask_[static_cast<std::size_t>(pos - 1)];
  if (!MaskAccepts(m, ch)) return std::nullopt;
  int i = CursorIndex();
  // The character before comes from the data, so a literal in between is not seen.
  std::uint8_t before = i > 0 && i <= static_cast<int>(Data().size())
                            ? static_cast<std::uint8_t>(Data()[static_cast<std::size_t>(i - 1)])
                            : 0;
  return MaskConvert(m, ch, before);
}

// The data length against the mask position of the first column: a line
// narrower than its mask shows the arrow one character later than a plain
// line would.
bool MaskedInputLine::MoreOnTheRight() const {
  return static_cast<int>(Data().size()) - (FirstPos() + 1) > Size().x - 2;
}

}  // namespace kelvo::ui
