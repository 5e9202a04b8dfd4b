// A one-line text input. Data is a string of at most MaxLen characters; the
// data record holds it as a ShortStr[MaxLen] (MaxLen + 1 bytes). Receiving
// the focus selects the whole content; the first typed character then
// replaces it. Wider content scrolls sideways, with arrows at both ends.
//
// The line keeps its state to itself: the data, the cursor as an index into
// the data (0 .. length), the selection as a range of data indexes and the
// first shown column. A line that shows or takes its text differently (a
// masked line) overrides the hooks below and nothing else.
#pragma once

#include <optional>
#include <string>

#include "tui/view.h"

namespace kelvo::tui {

class InputLine : public View {
 public:
  InputLine(const Rect& bounds, int maxLen);

  const std::string& Data() const { return data_; }
  int MaxLen() const { return maxLen_; }
  // The cursor as a column of the shown text (0-based, before scrolling).
  int CurPos() const { return ShownPosOf(index_); }
  // The data index of the character at the cursor (or its length).
  int CursorIndex() const { return index_; }
  // The selection as data indexes [SelStart, SelEnd); empty when equal.
  int SelStart() const { return selStart_; }
  int SelEnd() const { return selEnd_; }
  bool HasSelection() const { return selStart_ < selEnd_; }
  // The column of the shown text in the line's first text column.
  int FirstPos() const { return first_; }
  // Overwrite mode (Ins toggles it); shown by a block cursor.
  bool Overwrite() const { return GetState(sfCursorIns); }

  // Cursor, scroll and selection back to the start; with `enable` the whole
  // content is selected.
  void SelectAll(bool enable);
  // Replaces the content (cut to MaxLen) and selects it, as set data does.
  void SetText(std::string text);

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void SetState(std::uint16_t flag, bool enable) override;
  std::size_t DataSize() const override { return static_cast<std::size_t>(maxLen_) + 1; }
  void GetData(ByteSpan record) override;
  void SetData(ConstByteSpan record) override;

 protected:
  // What an editing key does.
  enum class Edit : std::uint8_t {
    None,  // not the line's key: it goes on to the dialog
    Left,
    Right,
    Home,
    End,
    Backspace,             // the character before the cursor
    BackspaceOrSelection,  // the selection when there is one
    Delete,                // the selection, or the character at the cursor
    ToggleOverwrite,
    Clear,
    Type,  // a character, taken or refused by TypedChar
  };

  // The hooks.
  // Which edit a key makes (after the control keys are mapped to arrows).
  virtual Edit EditFor(const KeyInput& key) const;
  // What a character typed at the cursor becomes; none when refused.
  virtual std::optional<std::uint8_t> TypedChar(std::uint8_t ch) const;
  // How many characters the data may hold.
  virtual int Capacity() const { return maxLen_; }
  // The text shown, and the column in it of the cursor standing before the
  // data character `index` (0 .. length).
  virtual std::string ShownText() const { return data_; }
  virtual int ShownPosOf(int index) const { return index; }
  // Whether text lies beyond the right edge (the right arrow is shown).
  virtual bool MoreOnTheRight() const;
  // A press of the mouse button on the line that already has the focus.
  virtual void HandleMouseDown(Event& event);

 private:
  int Len() const { return static_cast<int>(data_.size()); }
  bool Apply(Edit edit, std::uint8_t ch);
  void Type(std::uint8_t ch);
  void DeleteSelection();
  void DeleteAt(int index);
  // Scrolls so that the cursor column lies inside the line.
  void AdjustFirstPos();
  int IndexAtShownPos(int pos) const;
  void PlaceCursorAt(Point global);

  std::string data_;
  int maxLen_;
  int index_ = 0;
  int first_ = 0;
  int selStart_ = 0;
  int selEnd_ = 0;
};

}  // namespace kelvo::tui
