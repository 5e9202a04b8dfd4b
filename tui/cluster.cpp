/*
 * Lays out a group of labelled items in columns, and moves a selection and changes a 16-bit value
 * by mouse, arrows, Space or hot letters. Drawing, hit testing and the cursor share one
 * column-by-column layout, so they must agree on column widths. The base class tracks which item
 * is selected; Press in the derived classes decides what choosing it does to value_, as an item
 * number or as a bit mask.
 */
#include "tui/cluster.h"

#include <algorithm>
#include <cctype>

#include "tui/data_record.h"
#include "tui/group.h"

namespace kelvo::tui {

namespace {
// Columns taken by the icon before each label; the marker and the cursor sit in its third column,
// at offset 2.
constexpr int kIconWidth = 5;
}

Cluster::Cluster(const Rect& bounds, std::vector<std::string> items)
    : View(bounds), items_(std::move(items)) {
  AddOptions(ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess);
  SetState(sfCursorVis, true);
  UpdateCursor();
}

void Cluster::SetValue(std::uint16_t v) {
  value_ = v;
  DrawView();
}

void Cluster::SetDisabledItems(std::uint32_t mask) {
  disabled_ = mask;
  DrawView();
}

// A column is as wide as its longest label, without marks, plus the icon and one blank: a longest
// label of 6 gives 6 + 5 + 1 = 12.
int Cluster::ColumnWidth(int column) const {
  int h = std::max(Size().y, 1);
  int widest = 0;
  for (int i = column * h; i < std::min(ItemCount(), (column + 1) * h); ++i)
    widest = std::max(widest, MarkedLength(Item(i)));
  return widest + kIconWidth + 1;
}

Point Cluster::ItemOrigin(int i) const {
  int h = std::max(Size().y, 1);
  int x = 0;
  // Items fill each column from top to bottom. With 3 rows, item 4 is in column 1 (4 / 3), row 1
  // (4 % 3), and its x is the width of column 0.
  for (int c = 0; c < i / h; ++c) x += ColumnWidth(c);
  return {x, i % h};
}

int Cluster::ItemAt(Point local) const {
  if (!Extent().Contains(local)) return -1;
  int h = std::max(Size().y, 1);
  int x = 0;
  for (int c = 0; c * h < ItemCount(); ++c) {
    int w = ColumnWidth(c);
    if (local.x < x + w) {
      int i = c * h + local.y;
      // The last column may be short, so a point below its final item hits nothing.
      return i < ItemCount() ? i : -1;
    }
    x += w;
  }
  return -1;
}

void Cluster::Draw(Canvas& canvas) {
  std::uint8_t normal = Color(Role::ClusterNormal);
  std::uint8_t selected = Color(Role::ClusterSelected);
  std::uint8_t hot = Color(Role::ClusterShortcut);
  std::uint8_t greyed = Color(Role::ClusterDisabled);
  canvas.Fill(Extent(), ' ', normal);
  for (int i = 0; i < ItemCount(); ++i) {
    Point o = ItemOrigin(i);
    bool enabled = ItemEnabled(i) && !GetState(sfDisabled);
    std::uint8_t color = !enabled ? greyed : (i == sel_ && GetState(sfFocused)) ? selected : normal;
    canvas.Text(o.x, o.y, Icon(), color);
    if (Mark(i)) canvas.Put(o.x + 2, o.y, Marker(), color);
    canvas.HotText(o.x + kIconWidth, o.y, Item(i), color, enabled ? hot : greyed);
  }
}

void Cluster::UpdateCursor() {
  Point o = ItemOrigin(sel_);
  if (Cursor() != Point{o.x + 2, o.y}) SetCursor(o.x + 2, o.y);
}

// Does not check the index; callers pass one that is within the items.
void Cluster::MoveSel(int to) {
  sel_ = to;
  UpdateCursor();
  DrawView();
}

void Cluster::SetState(std::uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  if (flag & sfFocused) DrawView();
}

int Cluster::FindHotItem(const Event& event) const {
  if (event.what != EventKind::KeyDown || event.key.code != KeyCode::Char) return -1;
  const KeyInput& k = event.key;
  bool bare = (k.mods & (kModCtrl | kModAlt)) == 0;
  // A bare letter counts on the focused cluster and after the focused view left it.
  bool bareAllowed =
      GetState(sfFocused) || (Owner() && Owner()->CurrentPhase() == Phase::PostProcess);
  for (int i = 0; i < ItemCount(); ++i) {
    char hot = HotLetter(Item(i));
    // Greyed items are passed over, so a later enabled item with the same letter can still match.
    if (hot == 0 || !ItemEnabled(i)) continue;
    if (event.IsAlt(hot)) return i;
    if (bare && bareAllowed && std::toupper(k.ch) == static_cast<unsigned char>(hot)) return i;
  }
  return -1;
}

void Cluster::HandleKey(Event& event) {
  int hot = FindHotItem(event);
  if (hot >= 0) {
    // The item changes only if the cluster gets the focus, but the key is consumed either way.
    if (Focus()) {
      MoveSel(hot);
      Press(hot);
      DrawView();
    }
    ClearEvent(event);
    return;
  }
  if (!GetState(sfFocused) || ItemCount() == 0) return;
  int h = std::max(Size().y, 1);
  int n = ItemCount();
  int step = 0;
  KeyInput k = CtrlToArrow(event.key);
  // Arrows with a modifier still set after the conversion are left uncleared for other views.
  if (k.code != KeyCode::Char && k.mods != 0) return;
  switch (k.code) {
    case KeyCode::Up:
      step = -1;
      break;
    case KeyCode::Down:
      step = 1;
      break;
    case KeyCode::Left:
      // One column left is h items back, since the numbering runs down the columns.
      step = -h;
      break;
    case KeyCode::Right:
      step = h;
      break;
    case KeyCode::Char:
      if (event.IsChar(' ')) {
        Press(sel_);
        DrawView();
        ClearEvent(event);
      }
      return;
    default:
      return;
  }
  // Up and Down run round the items; Left and Right stop at the first and
  // last column. Greyed items are stepped over.
  int to = sel_;
  // At most n tries, so the search ends even when every item is greyed.
  for (int tries = 0; tries < n; ++tries) {
    int next = to + step;
    // Adding n keeps the remainder from going negative: from item 0 of 5, Up gives (-1 + 5) % 5 =
    // 4. With 3 rows and 5 items, Right from item 3 gives 6 and stops.
    if (step == 1 || step == -1)
      next = (next + n) % n;
    else if (next < 0 || next >= n)
      break;
    to = next;
    if (ItemEnabled(to)) {
      MoveSel(to);
      // Called for arrow moves only, after sel_ is set; hot letters and clicks call Press instead.
      MovedTo(to);
      DrawView();
      break;
    }
  }
  // The arrow is consumed even when the selection could not move.
  ClearEvent(event);
}

void Cluster::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (GetState(sfDisabled)) return;
  if (event.what == EventKind::MouseDown) {
    int i = ItemAt(MakeLocal(event.mouse.where));
    if (i >= 0 && ItemEnabled(i)) {
      MoveSel(i);
      Press(i);
      // MoveSel drew the items before Press changed the value, so this draw shows the new mark.
      DrawView();
    }
    ClearEvent(event);
  } else if (event.what == EventKind::KeyDown) {
    HandleKey(event);
  }
}

void Cluster::GetData(ByteSpan record) {
  // The size is checked before the record is touched; the value is stored as 16 bits at offset 0.
  CheckRecordSize("cluster", record.size(), DataSize());
  PutU16(record, 0, value_);
}

void Cluster::SetData(ConstByteSpan record) {
  CheckRecordSize("cluster", record.size(), DataSize());
  SetValue(GetU16(record, 0));
}

void RadioButtons::Press(int item) { value_ = static_cast<std::uint16_t>(item); }

void RadioButtons::SetValue(std::uint16_t v) {
  Cluster::SetValue(v);
  // The selection follows the value, so the cursor starts on the chosen button. A value beyond the
  // items is still stored, but leaves the selection where it was.
  if (value_ < ItemCount()) MoveSel(value_);
}

void CheckBoxes::Press(int item) {
  // Flips one bit per item: choosing item 3 turns 0x0001 into 0x0009, and choosing it again turns
  // it back. Items from 16 on have no bit in the value and are ignored.
  if (item < 16) value_ ^= static_cast<std::uint16_t>(1u << item);
}

}  // namespace kelvo::tui
