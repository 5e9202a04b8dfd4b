/*
 * Shows numbered items in one or more columns, filled downwards, and keeps one of them focused.
 * Keys, mouse and scroll bars all end in FocusItem(), which clamps the number, scrolls topItem_ so
 * that the item is visible and updates the bars. The bars carry the focused item as their value,
 * not the top one. Picking an item is announced to the owner by a broadcast. StringListViewer
 * supplies the texts from a vector and sets the range from its size.
 */
#include "tui/list_viewer.h"

#include <algorithm>

#include "tui/group.h"

namespace kelvo::tui {

namespace {
constexpr std::uint8_t kDivider = 0xB3;
}

ListViewer::ListViewer(const Rect& bounds, int numCols, ScrollBar* hScrollBar,
                       ScrollBar* vScrollBar)
    : View(bounds),
      numCols_(std::max(numCols, 1)),
      hScrollBar_(hScrollBar),
      vScrollBar_(vScrollBar) {
  AddOptions(ofSelectable | ofFirstClick);
  SetGrowMode(gfGrowHiX | gfGrowHiY);
  SetBars();
}

// Never 0, as ItemAt() divides by it.
int ListViewer::ColWidth() const { return std::max(Size().x / numCols_, 1); }

void ListViewer::SetBars() {
  int h = std::max(Size().y, 1);
  int last = std::max(range_ - 1, 0);
  // The page step is one less than a full page, so a line of the old page stays in view, but it is
  // at least 1. The horizontal bar below takes a column's height as its small step instead.
  if (vScrollBar_) vScrollBar_->SetParams(focused_, 0, last, std::max(PerPage() - 1, 1), 1);
  if (hScrollBar_) hScrollBar_->SetParams(focused_, 0, last, PerPage(), h);
}

void ListViewer::SetRange(int range) {
  range_ = std::max(range, 0);
  focused_ = std::clamp(focused_, 0, std::max(range_ - 1, 0));
  // A shorter list scrolls back so that no page ends in blank rows.
  int h = std::max(Size().y, 1);
  // Rounded up to count a partly filled column: 25 items in 10 rows make 3 columns, so a
  // two-column list may start at (3 - 2) * 10 = 10 at most, and a one-column list at 15.
  int columns = (range_ + h - 1) / h;
  int maxTop = numCols_ == 1 ? range_ - h : (columns - numCols_) * h;
  topItem_ = std::clamp(topItem_, 0, std::max(maxTop, 0));
  SetBars();
  // Run after topItem_ is clamped, because it may still have to scroll to reach the focused item.
  FocusItem(focused_);
  DrawView();
}

void ListViewer::FocusItem(int item) {
  item = std::clamp(item, 0, std::max(range_ - 1, 0));
  // Set before the bars are touched: a change broadcast coming back from a bar then finds its
  // value equal to focused_, and HandleEvent() does not call here again.
  focused_ = item;
  int h = std::max(Size().y, 1);
  if (numCols_ == 1) {
    if (item < topItem_) topItem_ = item;
    if (item >= topItem_ + h) topItem_ = item - h + 1;
  } else {
    // Several columns scroll a whole column at a time.
    if (item < topItem_) topItem_ = item / h * h;
    // Makes the item's column the last visible one: with 10 rows and 3 columns, item 34 gives (3 -
    // 3 + 1) * 10 = 10.
    if (item >= topItem_ + PerPage()) topItem_ = (item / h - numCols_ + 1) * h;
  }
  if (vScrollBar_ && vScrollBar_->Value() != item) vScrollBar_->SetValue(item);
  if (hScrollBar_ && hScrollBar_->Value() != item) hScrollBar_->SetValue(item);
  DrawView();
}

void ListViewer::SelectItem(int item) {
  (void)item;
  // The message carries the viewer, not the item, so a receiver reads the focused item. Callers
  // here focus the item before they select it.
  SendMessage(Owner(), EventKind::Broadcast, cmListItemSelected, this);
}

int ListViewer::ItemAt(Point local) const {
  if (!Extent().Contains(local)) return -1;
  // Columns left over by the division belong to the last column: at width 40 with 3 columns of 13,
  // x = 39 would give column 3 and is held to 2.
  int col = std::min(local.x / ColWidth(), numCols_ - 1);
  int item = topItem_ + col * std::max(Size().y, 1) + local.y;
  // Blank rows after the last item count as no item, like points outside the view.
  return item < range_ ? item : -1;
}

void ListViewer::Draw(Canvas& canvas) {
  std::uint8_t normal = Color(Role::ListNormal);
  std::uint8_t focusedColor = Color(Role::ListFocused);
  std::uint8_t selected = Color(Role::ListSelected);
  std::uint8_t divider = Color(Role::ListDivider);
  bool active = GetState(sfFocused);
  int h = Size().y, cw = ColWidth();
  canvas.Fill(Extent(), ' ', normal);
  for (int col = 0; col < numCols_; ++col) {
    int x0 = col * cw;
    bool last = col == numCols_ - 1;
    // One column is kept for the blank before the text and, except in the last column, one for the
    // divider: width 40 with 3 columns gives 11, 11 and 13.
    int textWidth = (last ? Size().x - x0 : cw - 1) - 1;
    for (int y = 0; y < h; ++y) {
      int item = topItem_ + col * h + y;
      std::uint8_t color = normal;
      if (item < range_) {
        // Without the input focus, the focused item is drawn like any other.
        if (item == focused_ && active)
          color = focusedColor;
        else if (IsSelected(item))
          color = selected;
        canvas.Fill(Rect(x0, y, x0 + textWidth + 1, y + 1), ' ', color);
        canvas.Text(x0 + 1, y, GetText(item, textWidth), color, textWidth);
      }
      if (!last) canvas.Put(x0 + cw - 1, y, kDivider, divider);
    }
  }
  if (range_ == 0) canvas.Text(1, 0, "<empty>", normal, Size().x - 1);
  if (active && range_ > 0) {
    int rel = focused_ - topItem_;
    // Items run down first: with 10 rows and columns 20 wide, rel 13 is column 1, row 3, so the
    // cursor goes to (21, 3).
    Point c{(rel / std::max(h, 1)) * cw + 1, rel % std::max(h, 1)};
    if (Cursor() != c) SetCursor(c.x, c.y);
  }
}

void ListViewer::SetState(std::uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  if (flag & (sfFocused | sfSelected | sfActive)) DrawView();
}

void ListViewer::ChangeBounds(const Rect& bounds) {
  View::ChangeBounds(bounds);
  // The page steps depend on the size, and a smaller view may have left the focused item outside.
  SetBars();
  FocusItem(focused_);
}

// False leaves the key to others. The target may run out of range, as with End in an empty list,
// which asks for -1; FocusItem() clamps it.
bool ListViewer::HandleKey(const KeyInput& key) {
  int h = std::max(Size().y, 1);
  int to = focused_;
  if (key.mods == kModCtrl) {
    if (key.code == KeyCode::PgUp)
      to = 0;
    else if (key.code == KeyCode::PgDn)
      to = range_ - 1;
    else
      return false;
  } else if (key.mods != 0) {
    return false;
  } else {
    switch (key.code) {
      case KeyCode::Up:
        to -= 1;
        break;
      case KeyCode::Down:
        to += 1;
        break;
      case KeyCode::Left:
        // With one column there is nothing to move to sideways, so the key is passed on.
        if (numCols_ == 1) return false;
        to -= h;
        break;
      case KeyCode::Right:
        if (numCols_ == 1) return false;
        to += h;
        break;
      case KeyCode::PgUp:
        to -= PerPage();
        break;
      case KeyCode::PgDn:
        to += PerPage();
        break;
      case KeyCode::Home:
        to = 0;
        break;
      case KeyCode::End:
        to = range_ - 1;
        break;
      case KeyCode::Enter:
        if (range_ > 0) SelectItem(focused_);
        // Enter counts as handled even when the list is empty.
        return true;
      default:
        return false;
    }
  }
  FocusItem(to);
  return true;
}

void ListViewer::TrackMouse(Event& event) {
  int item = ItemAt(MakeLocal(event.mouse.where));
  if (item >= 0) FocusItem(item);
  if (event.mouse.doubleClick) {
    if (item >= 0) SelectItem(item);
    // A double click ends here and starts no drag.
    return;
  }
  Event e;
  while (NextDragEvent(e)) {
    int at = ItemAt(MakeLocal(e.mouse.where));
    // Positions off the items are skipped, so the focus stays on the last item the mouse passed.
    if (at >= 0 && at != focused_) FocusItem(at);
  }
}

void ListViewer::HandleEvent(Event& event) {
  View::HandleEvent(event);
  switch (event.what) {
    case EventKind::MouseDown:
      TrackMouse(event);
      ClearEvent(event);
      break;
    case EventKind::MouseWheel:
      FocusItem(focused_ + event.mouse.wheel);
      ClearEvent(event);
      break;
    case EventKind::KeyDown:
      if (GetState(sfSelected) && HandleKey(CtrlToArrow(event.key))) ClearEvent(event);
      break;
    case EventKind::Broadcast:
      // A list without a bar holds null there, which would match a broadcast that has no info;
      // hence the extra test. The match also proves that info is a ScrollBar before the cast.
      if ((event.message.info == vScrollBar_ || event.message.info == hScrollBar_) &&
          event.message.info) {
        auto* bar = static_cast<ScrollBar*>(event.message.info);
        if (event.message.command == cmScrollBarChanged && bar->Value() != focused_)
          FocusItem(bar->Value());
        else if (event.message.command == cmScrollBarClicked)
          Focus();
      }
      break;
    default:
      break;
  }
}

StringListViewer::StringListViewer(const Rect& bounds, int numCols, ScrollBar* hScrollBar,
                                   ScrollBar* vScrollBar, std::vector<std::string> items)
    : ListViewer(bounds, numCols, hScrollBar, vScrollBar) {
  SetList(std::move(items));
}

void StringListViewer::SetList(std::vector<std::string> items) {
  // Stored before SetRange(), which redraws the list and so may ask for the new texts.
  items_ = std::move(items);
  SetRange(static_cast<int>(items_.size()));
}

std::string StringListViewer::GetText(int item, int maxLen) const {
  if (item < 0 || item >= static_cast<int>(items_.size())) return {};
  const std::string& s = items_[static_cast<std::size_t>(item)];
  // A negative width would turn into a huge count and return the whole string, so it is raised to
  // 0.
  return s.substr(0, static_cast<std::size_t>(std::max(maxLen, 0)));
}

}  // namespace kelvo::tui
