// Groups of marked items: radio buttons (one chosen) and check boxes (any
// marked). Items carry hot letters; when the view is shorter than the item
// count they fill column after column. The data record is one 16-bit word.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tui/view.h"

namespace kelvo::tui {

class Cluster : public View {
 public:
  Cluster(const Rect& bounds, std::vector<std::string> items);

  int ItemCount() const { return static_cast<int>(items_.size()); }
  const std::string& Item(int i) const { return items_[static_cast<std::size_t>(i)]; }
  // The item the cursor stands on.
  int Sel() const { return sel_; }
  std::uint16_t Value() const { return value_; }
  virtual void SetValue(std::uint16_t v);
  // Bit n set: item n is greyed and cannot be reached.
  void SetDisabledItems(std::uint32_t mask);
  bool ItemEnabled(int i) const { return i >= 0 && i < 32 ? !((disabled_ >> i) & 1u) : true; }

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void SetState(std::uint16_t flag, bool enable) override;
  std::size_t DataSize() const override { return 2; }
  void GetData(ByteSpan record) override;
  void SetData(ConstByteSpan record) override;

  // Where item i stands, local to the view; and the item at a local point
  // (-1 for none).
  Point ItemOrigin(int i) const;
  int ItemAt(Point local) const;

 protected:
  virtual bool Mark(int item) const = 0;
  // Space, a click or the hot letter on an item.
  virtual void Press(int item) = 0;
  // The cursor moved onto an item with the arrow keys.
  virtual void MovedTo(int item) { (void)item; }
  // The box drawn before each item, e.g. " ( ) ", and the mark put at its
  // third column when the item is marked.
  virtual const char* Icon() const = 0;
  virtual std::uint8_t Marker() const = 0;
  void MoveSel(int to);

  std::uint16_t value_ = 0;
  int sel_ = 0;

 private:
  int ColumnWidth(int column) const;
  int FindHotItem(const Event& event) const;
  void HandleKey(Event& event);
  void UpdateCursor();

  std::vector<std::string> items_;
  std::uint32_t disabled_ = 0;
};

// Value: the 0-based number of the chosen item.
class RadioButtons : public Cluster {
 public:
  using Cluster::Cluster;
  // Choosing an item also puts the cursor on it.
  void SetValue(std::uint16_t v) override;

 protected:
  bool Mark(int item) const override { return item == value_; }
  void Press(int item) override;
  void MovedTo(int item) override { Press(item); }
  const char* Icon() const override { return " ( ) "; }
  std::uint8_t Marker() const override { return 0x07; }
};

// Value: bit n set when item n is marked.
class CheckBoxes : public Cluster {
 public:
  using Cluster::Cluster;

 protected:
  bool Mark(int item) const override { return item < 16 && ((value_ >> item) & 1u); }
  void Press(int item) override;
  const char* Icon() const override { return " [ ] "; }
  std::uint8_t Marker() const override { return 'X'; }
};

}  // namespace kelvo::tui
