// An input line governed by a picture mask. Mask characters 9 # a X U L u
// are editable positions (what each accepts and how it converts is in
// MaskAccepts / MaskConvert); every other mask character is a literal that
// is shown but never stored, so the data holds only what was typed ("99:99"
// keeps HHMM).
//
// The line is the framework's input line with its hooks overridden: the
// shown text is the mask filled with the data, the cursor stands on the
// editable position of the data character it is before (or just past the
// mask), a typed character is taken only where the mask accepts it and is
// converted as the mask says, and the data holds at most as many characters
// as the mask has editable positions. Mask positions below are 1-based.
// The only selection ever made is the whole content, on receiving the focus.
#pragma once

#include <cstdint>
#include <string>

#include "tui/input_line.h"

namespace kelvo::ui {

bool IsMaskEditChar(char maskChar);
// Whether the editable position with this mask character takes ch.
bool MaskAccepts(char maskChar, std::uint8_t ch);
// The character stored for ch; `before` is the data character just before
// the insertion point (0 when there is none).
std::uint8_t MaskConvert(char maskChar, std::uint8_t ch, std::uint8_t before);

class MaskedInputLine : public tui::InputLine {
 public:
  MaskedInputLine(const tui::Rect& bounds, const std::string& mask);

  const std::string& Mask() const { return mask_; }
  int EditCount() const { return editCount_; }
  // The mask position of the cursor: an editable position, or the one just
  // past the mask.
  int CurMaskPos() const { return CurPos() + 1; }
  // The mask position just after the selection; 0 when nothing is selected.
  int SelEndMaskPos() const { return HasSelection() ? ShownPosOf(SelEnd() - 1) + 2 : 0; }
  // The 1-based index in the data of the character at the cursor.
  int DataPos() const { return CursorIndex() + 1; }

  // The text shown: the mask with data filling its editable positions in
  // order, blanks where the data has run out.
  std::string GetMaskedText() const;
  // The first editable position after `start` (just past the mask when none
  // follows; `start` itself when it lies past the mask already).
  int NextEditPos(int start) const;
  // The nearest editable position before `start`; `start` when none.
  int PrevEditPos(int start) const;
  int FirstEditPos() const { return firstEdit_; }
  // The number of editable positions among 1..p.
  int CountEditable(int p) const;
  // The position of the n-th editable position (0 for n <= 0, just past the
  // mask when there are fewer).
  int MaskPosOfDataPos(int n) const;

 protected:
  Edit EditFor(const KeyInput& key) const override;
  std::optional<std::uint8_t> TypedChar(std::uint8_t ch) const override;
  int Capacity() const override { return editCount_; }
  std::string ShownText() const override { return GetMaskedText(); }
  int ShownPosOf(int index) const override { return MaskPosOfDataPos(index + 1) - 1; }
  bool MoreOnTheRight() const override;
  // A click only brings the focus; it does not move the cursor.
  void HandleMouseDown(tui::Event&) override {}

 private:
  bool IsEditable(int pos) const;

  static constexpr char kBlankChar = ' ';
  std::string mask_;
  int firstEdit_ = 1;
  int editCount_ = 0;
};

}  // namespace kelvo::ui
