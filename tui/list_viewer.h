// A list of items in one or more columns (with a divider between them) and a
// focused item. Keys and clicks move the focus; a double click or Enter
// selects the focused item, which is broadcast to the owner as
// cmListItemSelected with the viewer as info. Linked scroll bars follow the
// focused item and move it.
#pragma once

#include <string>
#include <vector>

#include "tui/scroll_bar.h"
#include "tui/view.h"

namespace kelvo::tui {

class ListViewer : public View {
 public:
  ListViewer(const Rect& bounds, int numCols, ScrollBar* hScrollBar, ScrollBar* vScrollBar);

  // The text of an item, at most maxLen characters.
  virtual std::string GetText(int item, int maxLen) const = 0;
  virtual bool IsSelected(int item) const { return item == focused_; }
  // Selecting (double click, Enter) tells the owner.
  virtual void SelectItem(int item);

  int Range() const { return range_; }
  void SetRange(int range);
  int Focused() const { return focused_; }
  int TopItem() const { return topItem_; }
  int NumCols() const { return numCols_; }
  // Moves the focus (kept within the range) and scrolls it into view.
  virtual void FocusItem(int item);

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void SetState(std::uint16_t flag, bool enable) override;
  void ChangeBounds(const Rect& bounds) override;

  // The item shown at a local point, or -1.
  int ItemAt(Point local) const;

 private:
  int ColWidth() const;
  int PerPage() const { return std::max(Size().y, 1) * numCols_; }
  void SetBars();
  bool HandleKey(const KeyInput& key);
  void TrackMouse(Event& event);

  int numCols_;
  ScrollBar* hScrollBar_;
  ScrollBar* vScrollBar_;
  int range_ = 0;
  int focused_ = 0;
  int topItem_ = 0;
};

// A list viewer over a list of strings (CP437 text).
class StringListViewer : public ListViewer {
 public:
  StringListViewer(const Rect& bounds, int numCols, ScrollBar* hScrollBar, ScrollBar* vScrollBar,
                   std::vector<std::string> items = {});
  void SetList(std::vector<std::string> items);
  const std::vector<std::string>& List() const { return items_; }
  std::string GetText(int item, int maxLen) const override;

 private:
  std::vector<std::string> items_;
};

}  // namespace kelvo::tui
