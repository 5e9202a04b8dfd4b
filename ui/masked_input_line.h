// An input line governed by a picture mask. Mask characters 9 # a X U L u
// are editable positions (what each accepts and how it converts is in
// MaskAccepts / MaskConvert); every other mask character is a literal that
// is shown but never stored, so the data holds only what was typed ("99:99"
// keeps HHMM).
//
// Positions in the inherited fields are 1-based mask positions here: CurPos
// is always an editable position or the one just past the mask; FirstPos is
// the mask position in the first text column; SelStart..SelEnd (exclusive)
// is the selection, empty when SelEnd <= SelStart. The only selection ever
// made is the whole content, on receiving the focus.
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

  char BlankChar = ' ';
  std::uint8_t DataPos = 1;   // index in Data (1-based) of the character at the cursor
  std::uint8_t FirstEdit = 1; // first editable mask position (mask length + 1 when none)
  std::int16_t EditCount = 0; // editable positions of the mask
  std::string Mask;

  // The text shown: the mask with data filling its editable positions in
  // order, blanks where the data has run out.
  virtual std::string GetMaskedText() const;
  virtual int NextEditPos(int start) const;
  virtual int PrevEditPos(int start) const;
  virtual int FirstEditPos() const { return FirstEdit; }
  virtual void InsertChar(std::uint8_t ch);

  void SelectAll(bool enable);
  // Replaces the data (cut to the mask length) and selects it, as set data does.
  void SetText(const std::string& text);
  int CountEditable(int p) const;
  int MaskPosOfDataPos(int n) const;
  void DeleteSelection();
  bool CanScroll(int delta) const;

  void Draw(tui::Canvas& canvas) override;
  void HandleEvent(tui::Event& event) override;
  void SetState(std::uint16_t flag, bool enable) override;
  std::size_t DataSize() const override { return Mask.size() + 1; }
  void GetData(ByteSpan record) override;
  void SetData(ConstByteSpan record) override;

 private:
  bool IsEditable(int pos) const;
  bool HasSelection() const { return SelEnd > SelStart; }
  // Deletes the data character at a 1-based index, if there is one.
  void DeleteDataAt(int index);
  // Handles one key; false when the key is not the line's.
  bool HandleKey(const KeyInput& key);
  void AfterKey();
};

}  // namespace kelvo::ui
