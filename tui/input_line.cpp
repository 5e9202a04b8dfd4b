#include "tui/input_line.h"

#include <algorithm>

namespace kelvo::tui {

namespace {
constexpr std::uint8_t kArrowLeft = 0x11;
constexpr std::uint8_t kArrowRight = 0x10;
constexpr std::uint8_t kCtrlY = 25;
}  // namespace

InputLine::InputLine(const Rect& bounds, int maxLen) : View(bounds), MaxLen(std::clamp(maxLen, 0, 255)) {
  AddOptions(ofSelectable);
  SetState(sfCursorVis, true);
}

int InputLine::Len() const { return static_cast<int>(Data.size()); }

bool InputLine::CanScroll(int delta) const {
  if (delta < 0) return FirstPos > 0;
  if (delta > 0) return Len() - FirstPos > Size().x - 2;
  return false;
}

void InputLine::Draw(Canvas& canvas) {
  int w = Size().x;
  std::uint8_t color = Color(GetState(sfFocused) ? Role::InputActive : Role::InputPassive);
  std::uint8_t arrow = Color(Role::InputArrow);
  canvas.Fill(Extent(), ' ', color);
  if (FirstPos < Len())
    canvas.Text(1, 0, std::string_view(Data).substr(static_cast<std::size_t>(FirstPos)), color,
                std::max(w - 2, 0));
  if (CanScroll(1)) canvas.Put(w - 1, 0, kArrowRight, arrow);
  if (GetState(sfSelected)) {
    if (CanScroll(-1)) canvas.Put(0, 0, kArrowLeft, arrow);
    int l = std::max(SelStart - FirstPos, 0);
    int r = std::min(SelEnd - FirstPos, w - 2);
    for (int x = l; x < r; ++x) canvas.PutAttr(x + 1, 0, Color(Role::InputSelection));
  }
  Point cursor{CurPos - FirstPos + 1, 0};
  if (Cursor() != cursor) SetCursor(cursor.x, cursor.y);
}

void InputLine::SelectAll(bool enable) {
  CurPos = 0;
  FirstPos = 0;
  SelStart = 0;
  SelEnd = enable ? Len() : 0;
  DrawView();
}

void InputLine::DeleteSelection() {
  if (SelStart >= SelEnd) return;
  int from = std::clamp(SelStart, 0, Len());
  int to = std::clamp(SelEnd, from, Len());
  Data.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  CurPos = from;
  SelStart = SelEnd = 0;
}

void InputLine::SetState(std::uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  if (flag == sfSelected || (flag == sfActive && GetState(sfSelected))) SelectAll(enable);
}

void InputLine::GetData(ByteSpan record) {
  std::fill(record.begin(), record.end(), 0);
  PutShortStr(record, 0, static_cast<std::size_t>(MaxLen), Data);
}

void InputLine::SetData(ConstByteSpan record) {
  Data = GetShortStr(record, 0, static_cast<std::size_t>(MaxLen));
  SelectAll(true);
}

void InputLine::SetText(std::string text) {
  if (static_cast<int>(text.size()) > MaxLen) text.resize(static_cast<std::size_t>(MaxLen));
  Data = std::move(text);
  SelectAll(true);
}

void InputLine::TypeChar(std::uint8_t ch) {
  if (Overwrite()) {
    SelStart = SelEnd = 0;
    if (CurPos < Len()) {
      Data[static_cast<std::size_t>(CurPos++)] = static_cast<char>(ch);
      return;
    }
  } else {
    DeleteSelection();
  }
  if (Len() >= MaxLen) return;
  Data.insert(Data.begin() + CurPos, static_cast<char>(ch));
  ++CurPos;
}

bool InputLine::EditKey(const KeyInput& key) {
  bool hasSelection = SelStart < SelEnd;
  switch (key.code) {
    case KeyCode::Left:
      if (key.mods == 0 && CurPos > 0) --CurPos;
      return key.mods == 0;
    case KeyCode::Right:
      if (key.mods == 0 && CurPos < Len()) ++CurPos;
      return key.mods == 0;
    case KeyCode::Home: CurPos = 0; return key.mods == 0;
    case KeyCode::End: CurPos = Len(); return key.mods == 0;
    case KeyCode::Backspace:
      if (hasSelection) {
        DeleteSelection();
      } else if (CurPos > 0) {
        Data.erase(static_cast<std::size_t>(--CurPos), 1);
        if (FirstPos > 0) --FirstPos;
      }
      return true;
    case KeyCode::Del:
      if (hasSelection)
        DeleteSelection();
      else if (CurPos < Len())
        Data.erase(static_cast<std::size_t>(CurPos), 1);
      return true;
    case KeyCode::Ins: SetState(sfCursorIns, !Overwrite()); return true;
    case KeyCode::Char:
      if (key.mods == kModCtrl && key.ch == kCtrlY) {
        Data.clear();
        CurPos = 0;
        return true;
      }
      if ((key.mods & (kModCtrl | kModAlt)) == 0 && AcceptChar(key.ch)) {
        TypeChar(key.ch);
        return true;
      }
      // A character the line refuses is still its own key.
      return (key.mods & (kModCtrl | kModAlt)) == 0 && key.ch >= 32;
    default: return false;
  }
}

void InputLine::PlaceCursorAt(Point global) {
  int x = MakeLocal(global).x;
  if (x == 0 && CanScroll(-1)) {
    --FirstPos;
  } else if (x == Size().x - 1 && CanScroll(1)) {
    ++FirstPos;
  }
  CurPos = std::clamp(FirstPos + x - 1, 0, Len());
  SelStart = SelEnd = 0;
  DrawView();
}

void InputLine::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == EventKind::MouseDown) {
    if (event.mouse.doubleClick) {
      SelectAll(true);
    } else {
      // Drag to select from where the button went down.
      PlaceCursorAt(event.mouse.where);
      int anchor = CurPos;
      Event e;
      while (NextDragEvent(e)) {
        PlaceCursorAt(e.mouse.where);
        SelStart = std::min(anchor, CurPos);
        SelEnd = std::max(anchor, CurPos);
      }
    }
    ClearEvent(event);
    return;
  }
  if (event.what != EventKind::KeyDown || !GetState(sfSelected)) return;
  if (!EditKey(CtrlToArrow(event.key))) return;
  SelStart = SelEnd = 0;
  AdjustFirstPos();
  DrawView();
  ClearEvent(event);
}

void InputLine::AdjustFirstPos() {
  if (FirstPos > CurPos) FirstPos = CurPos;
  FirstPos = std::max(FirstPos, CurPos - Size().x + 2);
  FirstPos = std::max(FirstPos, 0);
}

}  // namespace kelvo::tui
