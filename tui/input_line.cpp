/*
 * Edits a single line of text that can be wider than its view. A key is mapped to an Edit by
 * EditFor() and carried out by Apply(); HandleEvent() then drops the selection, scrolls the cursor
 * into view and redraws. The cursor and selection are indexes into data_, while first_ is a column
 * of the shown text, and ShownPosOf() converts from the one to the other. Code that compares a
 * position with first_ must convert it first, or derived lines with extra literals go wrong.
 */
#include "tui/input_line.h"

#include <algorithm>

#include "tui/data_record.h"

namespace kelvo::tui {

namespace {
constexpr std::uint8_t kArrowLeft = 0x11;
constexpr std::uint8_t kArrowRight = 0x10;
constexpr std::uint8_t kCtrlY = 25;
}  // namespace

// The length is limited to what the single length byte of a ShortStr can hold.
InputLine::InputLine(const Rect& bounds, int maxLen)
    : View(bounds), maxLen_(std::clamp(maxLen, 0, 255)) {
  AddOptions(ofSelectable);
  SetState(sfCursorVis, true);
}

bool InputLine::MoreOnTheRight() const { return Len() - first_ > Size().x - 2; }

void InputLine::Draw(Canvas& canvas) {
  int w = Size().x;
  std::uint8_t color = Color(GetState(sfFocused) ? Role::InputActive : Role::InputPassive);
  std::uint8_t arrow = Color(Role::InputArrow);
  canvas.Fill(Extent(), ' ', color);
  std::string text = ShownText();
  // substr() throws for a start beyond the end, so a scroll position past the text draws nothing.
  if (first_ < static_cast<int>(text.size()))
    canvas.Text(1, 0, std::string_view(text).substr(static_cast<std::size_t>(first_)), color,
                std::max(w - 2, 0));
  if (MoreOnTheRight()) canvas.Put(w - 1, 0, kArrowRight, arrow);
  if (GetState(sfSelected)) {
    if (first_ > 0) canvas.Put(0, 0, kArrowLeft, arrow);
    if (HasSelection()) {
      // A selection from the start covers the literals before the first
      // character too.
      int from = selStart_ == 0 ? 0 : ShownPosOf(selStart_);
      // Measured from the last selected character, not from the next one, so literals that follow
      // the selection stay uncoloured.
      int to = ShownPosOf(selEnd_ - 1) + 1;
      // Clipped to the visible text: with w 12, first_ 4 and columns 2 to 20 selected, l is 0 and
      // r is 10, which colours view columns 1 to 10.
      int l = std::max(from - first_, 0);
      int r = std::min(to - first_, w - 2);
      for (int x = l; x < r; ++x) canvas.PutAttr(x + 1, 0, Color(Role::InputSelection));
    }
  }
  Point cursor{CurPos() - first_ + 1, 0};
  if (Cursor() != cursor) SetCursor(cursor.x, cursor.y);
}

void InputLine::SelectAll(bool enable) {
  // The cursor goes to the start even when everything is selected; the next accepted key works on
  // the selection or drops it.
  index_ = 0;
  first_ = 0;
  selStart_ = 0;
  selEnd_ = enable ? Len() : 0;
  DrawView();
}

void InputLine::DeleteSelection() {
  if (!HasSelection()) return;
  int from = std::clamp(selStart_, 0, Len());
  int to = std::clamp(selEnd_, from, Len());
  data_.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
  index_ = from;
  // The old indexes refer to text that is gone.
  selStart_ = selEnd_ = 0;
}

// An index at or past the end is ignored, so Del after the last character does nothing.
void InputLine::DeleteAt(int index) {
  if (index >= 0 && index < Len()) data_.erase(static_cast<std::size_t>(index), 1);
}

void InputLine::SetState(std::uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  // Gaining the selected state selects the content and losing it clears the selection; the same
  // goes for the active state while the line is selected. Other flags, such as the one for
  // overwrite mode, leave cursor and scroll alone.
  if (flag == sfSelected || (flag == sfActive && GetState(sfSelected))) SelectAll(enable);
}

void InputLine::GetData(ByteSpan record) {
  CheckRecordSize("input line", record.size(), DataSize());
  // Clears the whole field, so no bytes of an earlier, longer text stay behind the new one.
  std::fill(record.begin(), record.end(), 0);
  PutShortStr(record, 0, static_cast<std::size_t>(maxLen_), data_);
}

void InputLine::SetData(ConstByteSpan record) {
  CheckRecordSize("input line", record.size(), DataSize());
  data_ = GetShortStr(record, 0, static_cast<std::size_t>(maxLen_));
  SelectAll(true);
}

void InputLine::SetText(std::string text) {
  if (static_cast<int>(text.size()) > maxLen_) text.resize(static_cast<std::size_t>(maxLen_));
  data_ = std::move(text);
  SelectAll(true);
}

std::optional<std::uint8_t> InputLine::TypedChar(std::uint8_t ch) const {
  if (ch < 32) return std::nullopt;
  return ch;
}

void InputLine::Type(std::uint8_t ch) {
  // Overwriting drops the selection without deleting it and replaces the character at the cursor,
  // so the length stays the same. At the end of the text it goes on to insert like the other mode.
  if (Overwrite()) {
    selStart_ = selEnd_ = 0;
    if (index_ < Len()) {
      data_[static_cast<std::size_t>(index_++)] = static_cast<char>(ch);
      return;
    }
  } else {
    DeleteSelection();
  }
  // Checked after the selection is deleted, so a full line whose content is selected still accepts
  // a character.
  if (Len() >= Capacity()) return;
  data_.insert(data_.begin() + index_, static_cast<char>(ch));
  ++index_;
}

InputLine::Edit InputLine::EditFor(const KeyInput& key) const {
  bool plain = key.mods == 0;
  switch (key.code) {
    case KeyCode::Left:
      return plain ? Edit::Left : Edit::None;
    case KeyCode::Right:
      return plain ? Edit::Right : Edit::None;
    case KeyCode::Home:
      return plain ? Edit::Home : Edit::None;
    case KeyCode::End:
      return plain ? Edit::End : Edit::None;
    case KeyCode::Backspace:
      return Edit::BackspaceOrSelection;
    case KeyCode::Del:
      return Edit::Delete;
    case KeyCode::Ins:
      return Edit::ToggleOverwrite;
    case KeyCode::Char:
      if (key.mods == kModCtrl && key.ch == kCtrlY) return Edit::Clear;
      // A character the line refuses is still its own key.
      if ((key.mods & (kModCtrl | kModAlt)) == 0 && key.ch >= 32) return Edit::Type;
      return Edit::None;
    default:
      return Edit::None;
  }
}

// True means that the key belongs to the line, even when nothing changed, as with Left at the
// start or a refused character.
bool InputLine::Apply(Edit edit, std::uint8_t ch) {
  switch (edit) {
    case Edit::None:
      return false;
    case Edit::Left:
      if (index_ > 0) --index_;
      return true;
    case Edit::Right:
      if (index_ < Len()) ++index_;
      return true;
    case Edit::Home:
      index_ = 0;
      return true;
    case Edit::End:
      index_ = Len();
      return true;
    case Edit::BackspaceOrSelection:
      if (HasSelection()) {
        DeleteSelection();
        return true;
      }
      [[fallthrough]];
    case Edit::Backspace:
      if (index_ > 0) {
        DeleteAt(--index_);
        // Scrolling back along with the cursor keeps it in the same view column and brings hidden
        // text in from the left.
        if (first_ > 0) --first_;
      }
      return true;
    case Edit::Delete:
      if (HasSelection())
        DeleteSelection();
      else
        DeleteAt(index_);
      return true;
    case Edit::ToggleOverwrite:
      SetState(sfCursorIns, !Overwrite());
      return true;
    case Edit::Clear:
      data_.clear();
      index_ = 0;
      return true;
    case Edit::Type:
      if (std::optional<std::uint8_t> c = TypedChar(ch)) Type(*c);
      return true;
  }
  return false;
}

int InputLine::IndexAtShownPos(int pos) const {
  int i = 0;
  while (i < Len() && ShownPosOf(i) < pos) ++i;
  return i;
}

void InputLine::PlaceCursorAt(Point global) {
  int x = MakeLocal(global).x;
  // A press on an arrow's column scrolls by one, and each drag event there scrolls again.
  if (x == 0 && first_ > 0) {
    --first_;
  } else if (x == Size().x - 1 && MoreOnTheRight()) {
    ++first_;
  }
  // Text starts in view column 1: with first_ 4, a click at x = 3 means shown column 6.
  index_ = IndexAtShownPos(first_ + x - 1);
  selStart_ = selEnd_ = 0;
  DrawView();
}

void InputLine::HandleMouseDown(Event& event) {
  if (event.mouse.doubleClick) {
    SelectAll(true);
  } else {
    // Drag to select from where the button went down.
    PlaceCursorAt(event.mouse.where);
    int anchor = index_;
    Event e;
    while (NextDragEvent(e)) {
      PlaceCursorAt(e.mouse.where);
      // The anchor stays put while the cursor moves, so dragging left from 6 to 2 selects [2, 6).
      selStart_ = std::min(anchor, index_);
      selEnd_ = std::max(anchor, index_);
    }
  }
  ClearEvent(event);
}

void InputLine::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.what == EventKind::MouseDown) {
    HandleMouseDown(event);
    return;
  }
  if (event.what != EventKind::KeyDown || !GetState(sfSelected)) return;
  KeyInput key = CtrlToArrow(event.key);
  // Keys that are not the line's stay uncleared; Down, for one, is what a History view waits for.
  if (!Apply(EditFor(key), key.ch)) return;
  // Has to follow Apply(), which still needs the selection to delete or replace it.
  selStart_ = selEnd_ = 0;
  AdjustFirstPos();
  DrawView();
  ClearEvent(event);
}

void InputLine::AdjustFirstPos() {
  int cursor = CurPos();
  // Back at the first character, literals in front of it come into view.
  if (cursor < first_) first_ = cursor == ShownPosOf(0) ? 0 : cursor;
  // Puts a cursor beyond the right edge into the last column: with width 12 and cursor 15, first_
  // becomes 5 and Draw() shows the cursor at 15 - 5 + 1 = 11.
  first_ = std::max(first_, cursor - Size().x + 2);
  first_ = std::max(first_, 0);
}

}  // namespace kelvo::tui
