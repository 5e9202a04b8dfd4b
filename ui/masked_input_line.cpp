#include "ui/masked_input_line.h"

#include <algorithm>
#include <string_view>

namespace kelvo::ui {

namespace {
constexpr std::string_view kEditChars = "9#aXULu";
constexpr std::uint8_t kRightArrow = 16;
constexpr std::uint8_t kLeftArrow = 17;
constexpr std::uint8_t kCtrlY = 25;

bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
std::uint8_t Upper(std::uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<std::uint8_t>(c - 32) : c; }
std::uint8_t Lower(std::uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c + 32) : c; }
}  // namespace

bool IsMaskEditChar(char maskChar) { return kEditChars.find(maskChar) != std::string_view::npos; }

bool MaskAccepts(char maskChar, std::uint8_t ch) {
  switch (maskChar) {
    case '9': return IsDigit(ch);
    case '#': return IsDigit(ch) || ch == '-' || ch == '.';
    case 'a': return ch == ' ' || IsDigit(ch) || IsAsciiLetter(ch);
    case 'X':
    case 'U':
    case 'L':
    case 'u': return ch >= 32;
    default: return false;
  }
}

std::uint8_t MaskConvert(char maskChar, std::uint8_t ch, std::uint8_t before) {
  switch (maskChar) {
    case 'U': return Upper(ch);
    case 'L': return Lower(ch);
    case 'u': return before == ' ' || before == '.' ? Upper(ch) : ch;
    default: return ch;
  }
}

MaskedInputLine::MaskedInputLine(const tui::Rect& bounds, const std::string& mask)
    : InputLine(bounds, static_cast<int>(mask.size())), Mask(mask) {
  AddOptions(tui::ofSelectable);
  ShowCursor();
  Data.clear();
  FirstEdit = static_cast<std::uint8_t>(NextEditPos(0));
  EditCount = static_cast<std::int16_t>(CountEditable(static_cast<int>(Mask.size())));
  CurPos = FirstEdit;
  FirstPos = 1;
  SelStart = SelEnd = 0;
  DataPos = 1;
}

bool MaskedInputLine::IsEditable(int pos) const {
  return pos >= 1 && pos <= static_cast<int>(Mask.size()) && IsMaskEditChar(Mask[static_cast<std::size_t>(pos - 1)]);
}

std::string MaskedInputLine::GetMaskedText() const {
  std::string s;
  std::size_t next = 0;
  for (int j = 1; j <= static_cast<int>(Mask.size()); ++j) {
    if (!IsEditable(j))
      s += Mask[static_cast<std::size_t>(j - 1)];
    else if (next < Data.size())
      s += Data[next++];
    else
      s += BlankChar;
  }
  return s;
}

int MaskedInputLine::NextEditPos(int start) const {
  int end = static_cast<int>(Mask.size()) + 1;
  if (start >= end) return start;
  for (int p = start + 1; p < end; ++p)
    if (IsEditable(p)) return p;
  return end;
}

int MaskedInputLine::PrevEditPos(int start) const {
  for (int p = std::min(start - 1, static_cast<int>(Mask.size())); p >= 1; --p)
    if (IsEditable(p)) return p;
  return start;
}

int MaskedInputLine::CountEditable(int p) const {
  int n = 0;
  for (int j = 1; j <= std::min(p, static_cast<int>(Mask.size())); ++j)
    if (IsEditable(j)) ++n;
  return n;
}

int MaskedInputLine::MaskPosOfDataPos(int n) const {
  if (n <= 0) return 0;
  int seen = 0;
  for (int j = 1; j <= static_cast<int>(Mask.size()); ++j)
    if (IsEditable(j) && ++seen == n) return j;
  // Data longer than the mask has places for (set from a longer record).
  return static_cast<int>(Mask.size()) + 1;
}

void MaskedInputLine::SelectAll(bool enable) {
  CurPos = FirstEdit;
  DataPos = static_cast<std::uint8_t>(CountEditable(CurPos));
  FirstPos = 1;
  SelStart = 1;
  EditCount = static_cast<std::int16_t>(CountEditable(static_cast<int>(Mask.size())));
  SelEnd = enable ? MaskPosOfDataPos(static_cast<int>(Data.size())) + 1 : 0;
  DrawView();
}

void MaskedInputLine::SetText(const std::string& text) {
  Data = text.substr(0, Mask.size());
  SelectAll(true);
}

void MaskedInputLine::DeleteDataAt(int index) {
  if (index >= 1 && index <= static_cast<int>(Data.size())) Data.erase(static_cast<std::size_t>(index - 1), 1);
}

void MaskedInputLine::DeleteSelection() {
  if (!HasSelection()) return;
  int len = static_cast<int>(Data.size());
  int from = std::max(SelStart, 1);
  int to = std::min(SelEnd, len);
  if (from <= to) Data.erase(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
  DataPos = static_cast<std::uint8_t>(SelStart);
  CurPos = MaskPosOfDataPos(DataPos);
}

bool MaskedInputLine::CanScroll(int delta) const {
  if (delta < 0) return FirstPos > 1;
  return static_cast<int>(Mask.size()) - FirstPos + 1 > Size().x - 2;
}

void MaskedInputLine::InsertChar(std::uint8_t ch) {
  if (Overwrite())
    DeleteDataAt(DataPos);
  else
    DeleteSelection();
  if (static_cast<int>(Data.size()) >= EditCount) return;
  if (FirstPos > CurPos) FirstPos = CurPos;
  Data.insert(static_cast<std::size_t>(DataPos - 1), 1, static_cast<char>(ch));
  ++DataPos;
  CurPos = NextEditPos(CurPos);
}

bool MaskedInputLine::HandleKey(const KeyInput& raw) {
  KeyInput key = tui::CtrlToArrow(raw);
  int len = static_cast<int>(Data.size());
  switch (key.code) {
    case KeyCode::Left:
      if (DataPos > 1) {
        --DataPos;
        CurPos = PrevEditPos(CurPos);
      }
      return true;
    case KeyCode::Right:
      if (DataPos <= len) {
        ++DataPos;
        CurPos = NextEditPos(CurPos);
      }
      return true;
    case KeyCode::Home:
      DataPos = 1;
      CurPos = FirstEditPos();
      return true;
    case KeyCode::End:
      DataPos = static_cast<std::uint8_t>(len + 1);
      CurPos = NextEditPos(MaskPosOfDataPos(len));
      return true;
    case KeyCode::Backspace:
      if (DataPos > 1) {
        --DataPos;
        CurPos = PrevEditPos(CurPos);
        DeleteDataAt(DataPos);
        if (FirstPos > 1) --FirstPos;
      }
      return true;
    case KeyCode::Del:
      if (HasSelection())
        DeleteSelection();
      else
        DeleteDataAt(DataPos);
      return true;
    case KeyCode::Ins:
      SetState(tui::sfCursorIns, !Overwrite());
      return true;
    case KeyCode::Char:
      if (key.mods & (kModAlt | kModCtrl)) {
        if (key.ch != kCtrlY) return false;
        Data.clear();
        DataPos = 1;
        CurPos = FirstEditPos();
        return true;
      }
      if (key.ch < 32) return false;
      if (IsEditable(CurPos)) {
        char m = Mask[static_cast<std::size_t>(CurPos - 1)];
        if (MaskAccepts(m, key.ch)) {
          std::uint8_t before =
              DataPos > 1 && DataPos - 1 <= len ? static_cast<std::uint8_t>(Data[static_cast<std::size_t>(DataPos - 2)]) : 0;
          InsertChar(MaskConvert(m, key.ch, before));
        }
      }
      return true;
    default: return false;
  }
}

void MaskedInputLine::AfterKey() {
  SelStart = SelEnd = 0;
  if (CurPos < FirstPos) FirstPos = CurPos == FirstEdit ? 1 : CurPos;
  int width = Size().x;
  if (FirstPos < CurPos - width + 2) FirstPos = CurPos - width + 2;
  DrawView();
}

void MaskedInputLine::HandleEvent(tui::Event& event) {
  if (event.what != tui::EventKind::KeyDown) {
    View::HandleEvent(event);
    return;
  }
  if (!HandleKey(event.key)) return;
  AfterKey();
  ClearEvent(event);
}

void MaskedInputLine::SetState(std::uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  if (flag == tui::sfSelected || (flag == tui::sfActive && GetState(tui::sfSelected))) SelectAll(enable);
}

void MaskedInputLine::Draw(tui::Canvas& canvas) {
  int width = Size().x;
  std::string s = GetMaskedText();
  std::uint8_t color = Color(GetState(tui::sfFocused) ? tui::Role::InputActive : tui::Role::InputPassive);
  canvas.Fill(Extent(), ' ', color);
  if (FirstPos >= 1 && FirstPos <= static_cast<int>(s.size()))
    canvas.Text(1, 0, std::string_view(s).substr(static_cast<std::size_t>(FirstPos - 1)), color, width - 2);
  std::uint8_t arrow = Color(tui::Role::InputArrow);
  if (static_cast<int>(Data.size()) - FirstPos > width - 2) canvas.Put(width - 1, 0, kRightArrow, arrow);
  if (GetState(tui::sfSelected)) {
    if (FirstPos > 1) canvas.Put(0, 0, kLeftArrow, arrow);
    if (HasSelection()) {
      int from = std::max(SelStart - FirstPos + 1, 1);
      int to = std::min(SelEnd - FirstPos + 1, width - 1);  // exclusive
      std::uint8_t sel = Color(tui::Role::InputSelection);
      for (int x = from; x < to; ++x) canvas.PutAttr(x, 0, sel);
    }
  }
  tui::Point cursor{CurPos - FirstPos + 1, 0};
  if (Cursor() != cursor) SetCursor(cursor.x, cursor.y);
}

void MaskedInputLine::GetData(ByteSpan record) {
  std::fill(record.begin(), record.end(), std::uint8_t{0});
  PutShortStr(record, 0, Mask.size(), Data);
}

void MaskedInputLine::SetData(ConstByteSpan record) {
  Data = GetShortStr(record, 0, Mask.size());
  SelectAll(true);
}

}  // namespace kelvo::ui
