/*
 * Sizes, places and draws one pull-down box and maps screen positions to its items. Place works
 * out the rectangle before the box exists, and Draw relies on the same column arithmetic, so the
 * two must change together. The box keeps only the highlighted index; opening submenus and
 * choosing commands is left to its user.
 */
#include "tui/menu_box.h"

#include <algorithm>
#include <string>

#include "tui/colors.h"

namespace kelvo::tui {

namespace {

constexpr std::uint8_t kSubmenuMark = 0x10;

int ContentWidth(const MenuItem& m) {
  int w = MarkedLength(m.text);
  if (!m.shortcutText.empty()) w += 2 + static_cast<int>(m.shortcutText.size());
  if (m.IsSubmenu()) w += 2;
  return w;
}

}  // namespace

// A submenu always counts as enabled, even if all its commands are disabled, so it can still be
// opened and looked at.
bool MenuItemEnabled(const View& view, const MenuItem& item) {
  if (item.IsSeparator()) return false;
  if (item.IsSubmenu()) return true;
  return view.CommandEnabled(item.command);
}

// For text of length 4 and a shortcut of length 5 the content is 4 + 2 + 5 = 11 and the box 15
// wide. With a right limit of 80 and a corner at column 75 it moves left to 65. The lower bound is
// applied last, so a box too big for the limit keeps its top-left corner inside and runs over the
// far side.
Rect MenuBox::Place(const std::vector<MenuItem>& items, Point corner, const Rect& limit) {
  int content = 0;
  for (const MenuItem& m : items) content = std::max(content, ContentWidth(m));
  int w = content + 4;  // frame and one blank column on each side
  int h = static_cast<int>(items.size()) + 2;
  int x = std::max(limit.a.x, std::min(corner.x, limit.b.x - w));
  int y = std::max(limit.a.y, std::min(corner.y, limit.b.y - h));
  return Rect(x, y, x + w, y + h);
}

// Only a reference to the items is stored, so the list must outlive the box. The highlight starts
// on the first item that is not a separator, or at -1 if there is none.
MenuBox::MenuBox(const Rect& bounds, const std::vector<MenuItem>& items)
    : View(bounds), items_(items) {
  SetState(sfShadow, true);
  selected_ = NextSelectable(items_, -1, 1);
}

// The index is not checked; callers pass an item that can be highlighted.
void MenuBox::SetSelected(int index) {
  if (index == selected_) return;
  selected_ = index;
  DrawView();
}

int MenuBox::ItemAt(Point global) const {
  Point p = MakeLocal(global);
  if (p.x < 1 || p.x >= Size().x - 1 || p.y < 1 || p.y > static_cast<int>(items_.size())) return -1;
  int i = p.y - 1;
  return items_[static_cast<std::size_t>(i)].IsSeparator() ? -1 : i;
}

void MenuBox::Draw(Canvas& c) {
  int w = Size().x, h = Size().y;
  std::uint8_t frame = attr::kMenuNormal;
  c.Fill(Extent(), ' ', frame);
  c.Put(0, 0, 0xDA, frame);
  c.Put(w - 1, 0, 0xBF, frame);
  c.Put(0, h - 1, 0xC0, frame);
  c.Put(w - 1, h - 1, 0xD9, frame);
  for (int x = 1; x < w - 1; ++x) {
    c.Put(x, 0, 0xC4, frame);
    c.Put(x, h - 1, 0xC4, frame);
  }
  // The second condition keeps items off the bottom frame row if the box is given less height than
  // Place asks for.
  for (int i = 0; i < static_cast<int>(items_.size()) && i + 1 < h - 1; ++i) {
    const MenuItem& m = items_[static_cast<std::size_t>(i)];
    int y = i + 1;
    if (m.IsSeparator()) {
      c.Put(0, y, 0xC3, frame);
      for (int x = 1; x < w - 1; ++x) c.Put(x, y, 0xC4, frame);
      c.Put(w - 1, y, 0xB4, frame);
      continue;
    }
    c.Put(0, y, 0xB3, frame);
    c.Put(w - 1, y, 0xB3, frame);
    bool sel = i == selected_;
    bool enabled = MenuItemEnabled(*this, m);
    std::uint8_t normal = sel ? (enabled ? attr::kMenuSelected : attr::kMenuSelectedDisabled)
                              : (enabled ? attr::kMenuNormal : attr::kMenuDisabled);
    std::uint8_t hot = enabled ? (sel ? attr::kMenuSelectedShortcut : attr::kMenuShortcut) : normal;
    c.Fill(Rect(1, y, w - 1, y + 1), ' ', normal);
    c.HotText(2, y, m.text, normal, hot, w - 4);
    if (m.IsSubmenu()) {
      c.Put(w - 3, y, kSubmenuMark, normal);
    } else if (!m.shortcutText.empty()) {
      // Right-aligns the shortcut with one blank before the frame. In a box 15 wide, a shortcut of
      // length 5 starts at column 8 and ends at 12.
      int x = w - 2 - static_cast<int>(m.shortcutText.size());
      c.Text(x, y, m.shortcutText, normal);
    }
  }
}

}  // namespace kelvo::tui
