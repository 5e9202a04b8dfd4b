// One pull-down box of a menu: a single-line frame with a shadow, one row
// per item (separators as lines), the shortcut text at the right, a mark at
// the right of items that open a submenu, the highlighted item in the
// selected colours and items whose command is disabled greyed.
#pragma once

#include <vector>

#include "tui/menu_item.h"
#include "tui/view.h"

namespace kelvo::tui {

class MenuBox : public View {
 public:
  // The box for `items` with its top-left corner at `corner`, moved so that
  // it stays inside `limit`.
  static Rect Place(const std::vector<MenuItem>& items, Point corner, const Rect& limit);

  MenuBox(const Rect& bounds, const std::vector<MenuItem>& items);

  void Draw(Canvas& canvas) override;
  const std::vector<MenuItem>& Items() const { return items_; }
  int Selected() const { return selected_; }
  void SetSelected(int index);
  // The item row under a screen position, or -1 (frame, separator, outside).
  int ItemAt(Point global) const;
  // Screen row of item `index`.
  int RowOf(int index) const { return MakeGlobal({0, 1 + index}).y; }

 private:
  const std::vector<MenuItem>& items_;
  int selected_ = -1;
};

// Whether the application lets an item be chosen now.
bool MenuItemEnabled(const View& view, const MenuItem& item);

}  // namespace kelvo::tui
