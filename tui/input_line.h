// A one-line text input. Data is a string of at most MaxLen characters; the
// data record holds it as a ShortStr[MaxLen] (MaxLen + 1 bytes). Receiving
// the focus selects the whole content; the first typed character then
// replaces it. Wider content scrolls sideways, with arrows at both ends.
#pragma once

#include <string>

#include "tui/view.h"

namespace kelvo::tui {

class InputLine : public View {
 public:
  InputLine(const Rect& bounds, int maxLen);

  // Positions are 0-based indexes into Data here; derived classes may use
  // the fields with their own meaning (a masked line counts 1-based mask
  // positions in them).
  std::string Data;
  int MaxLen;
  int CurPos = 0;
  int FirstPos = 0;
  int SelStart = 0;
  int SelEnd = 0;

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void SetState(std::uint16_t flag, bool enable) override;
  std::size_t DataSize() const override { return static_cast<std::size_t>(MaxLen) + 1; }
  void GetData(ByteSpan record) override;
  void SetData(ConstByteSpan record) override;
  void SelectAll(bool enable);
  // Overwrite mode (Ins toggles it); shown by a block cursor.
  bool Overwrite() const { return GetState(sfCursorIns); }
  // Replaces the content (cut to MaxLen) and selects it, as set data does.
  void SetText(std::string text);

 protected:
  bool CanScroll(int delta) const;
  void DeleteSelection();
  // Accepts or refuses a typed character (overridden by validating lines).
  virtual bool AcceptChar(std::uint8_t ch) const { return ch >= 32; }
  int Len() const;
  // Applies one editing key; false when the line does not take the key.
  bool EditKey(const KeyInput& key);
  void TypeChar(std::uint8_t ch);
  // Scrolls so that the cursor column lies inside the line.
  void AdjustFirstPos();

 private:
  void PlaceCursorAt(Point global);
};

}  // namespace kelvo::tui
