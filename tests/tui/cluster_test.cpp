/*
 * Tests radio buttons and check boxes, first as fields of a dialog's data record without a running
 * application, then on screen through a scripted session. The screen tests share one dialog
 * layout: Start opens it, keys and clicks drive it, and values are read before Finish.
 */
#include "tui/cluster.h"

#include <gtest/gtest.h>

#include "tui/application.h"
#include "tui/dialog.h"
#include "tui/input_line.h"
#include "tui/testing/test_session.h"

namespace kelvo::tui {
namespace {

TEST(ClusterTest, DialogDataHoldsTheLineTheChosenIndexAndTheMarkBits) {
  Dialog d(Rect(0, 0, 40, 10), "Data");
  d.Insert(std::make_unique<InputLine>(Rect(1, 1, 10, 2), 4));
  auto* radio = d.Insert(std::make_unique<RadioButtons>(
      Rect(1, 2, 20, 5), std::vector<std::string>{"~K~ilometers", "~M~iles", "~N~autical Miles"}));
  auto* boxes = d.Insert(std::make_unique<CheckBoxes>(
      Rect(21, 2, 35, 4), std::vector<std::string>{"~D~ate", "~T~ime"}));
  // The line takes a length byte plus its 4 characters; each cluster takes two bytes.
  ASSERT_EQ(d.DataSize(), 5u + 2u + 2u);
  // Length 3, "abc" and a zero pad, then two low-byte-first values: radio index 2 is the third
  // item, while mark bits 2 mean only the second box.
  const std::vector<std::uint8_t> rec = {3, 'a', 'b', 'c', 0, 2, 0, 2, 0};
  d.SetData(rec);
  EXPECT_EQ(radio->Value(), 2);
  EXPECT_EQ(radio->Sel(), 2) << "the cursor stands on the chosen item";
  EXPECT_EQ(boxes->Value(), 2);
  // The 0xEE filler makes a byte that GetData leaves unwritten show up as a difference.
  std::vector<std::uint8_t> out(rec.size(), 0xEE);
  d.GetData(out);
  EXPECT_EQ(out, rec);
}

// Five radio items in a cluster two rows high: columns of items 0-1, 2-3, 4.
// Column widths are the widest item + 6: "Miles" gives 11, "Nautical" 14.
constexpr int kLeft = 10, kTop = 6;
constexpr int kClusterX = kLeft + 3, kClusterY = kTop + 2;

// The pointers refer to controls owned by a dialog local to the session's function, so they may be
// used only while that dialog is open, between Start and Finish.
struct ClusterDialog {
  test::TestSession& s;
  RadioButtons* radio = nullptr;
  CheckBoxes* boxes = nullptr;
  void Start(std::uint32_t disabledRadioItems = 0) {
    s.Start([this, disabledRadioItems] {
      Application app(s.Screen(), s.Input(), s.Clock());
      Dialog d(Rect(10, 5, 60, 16), "Clusters");
      radio = d.Insert(std::make_unique<RadioButtons>(
          Rect(3, 2, 45, 4),
          std::vector<std::string>{"~K~ilo", "~M~iles", "Nautical", "Four", "Five"}));
      // Bit i greys item i, so 0x2 greys "Miles".
      radio->SetDisabledItems(disabledRadioItems);
      boxes = d.Insert(std::make_unique<CheckBoxes>(Rect(3, 5, 30, 7),
                                                    std::vector<std::string>{"~D~ate", "~T~ime"}));
      app.ExecDialog(d);
    });
  }
};

TEST(ClusterTest, ItemsFillColumnByColumn) {
  test::TestSession s;
  ClusterDialog d{s};
  d.Start();
  // The first two columns span 11 + 14 = 25 cells, so "Five" starts at offset 25.
  EXPECT_EQ(s.RowBytes(kClusterY).substr(kClusterX, 25), " (\x07) Kilo   ( ) Nautical ");
  EXPECT_EQ(s.RowBytes(kClusterY + 1).substr(kClusterX, 25), " ( ) Miles  ( ) Four     ");
  EXPECT_EQ(s.RowBytes(kClusterY).substr(kClusterX + 25, 9), " ( ) Five");
  EXPECT_EQ(s.AttrAt(kClusterX + 1, kClusterY), ColorOf(Scheme::Gray, Role::ClusterSelected));
  // Offset 5 is the label's first letter, after a space, the three-cell mark and another space.
  EXPECT_EQ(s.AttrAt(kClusterX + 5, kClusterY + 1), ColorOf(Scheme::Gray, Role::ClusterShortcut));
  s.Finish();
}

TEST(ClusterTest, ArrowKeysMoveTheChoice) {
  const KeyInput up = Key(KeyCode::Up), down = Key(KeyCode::Down), left = Key(KeyCode::Left),
                 right = Key(KeyCode::Right);
  struct Case {
    const char* what;
    std::vector<KeyInput> keys;
    int value;
    std::uint32_t disabled = 0;
  } cases[] = {
      {"down", {down}, 1},
      {"down runs into the next column", {down, down}, 2},
      {"up from the first runs round", {up}, 4},
      {"right goes a column on", {right}, 2},
      {"right stops at the last column", {right, right, right}, 4},
      {"left from the first column stays", {left}, 0},
      {"Ctrl-X is down", {CtrlKey('x')}, 1},
      {"greyed items are stepped over", {down}, 2, 0x2},
  };
  // A fresh session per case starts the choice at item 0. Right then goes 0, 2, 4 and stays at 4;
  // with item 1 greyed, Down goes straight to 2.
  for (const auto& c : cases) {
    test::TestSession s;
    ClusterDialog d{s};
    d.Start(c.disabled);
    for (const auto& k : c.keys) s.Press(k);
    EXPECT_EQ(d.radio->Value(), c.value) << c.what;
    s.Finish();
  }
}

TEST(ClusterTest, HotLettersSpaceAndClicksMarkItems) {
  test::TestSession s;
  ClusterDialog d{s};
  d.Start();
  s.Press(AltKey('m'));
  EXPECT_EQ(d.radio->Value(), 1);
  s.Press(AltKey('t'));  // from the radio cluster to the check boxes, marking Time
  EXPECT_TRUE(d.boxes->GetState(sfFocused));
  EXPECT_EQ(d.boxes->Value(), 0x2);
  // Date is bit 0, so 0x2 becomes 0x3. The letter also moves the cursor to Date, which the
  // following Space relies on.
  s.Type("d");  // bare letter on the focused cluster
  EXPECT_EQ(d.boxes->Value(), 0x3);
  s.Press(CharKey(' '));  // Space toggles the item under the cursor (Date)
  EXPECT_EQ(d.boxes->Value(), 0x2);
  // The boxes start at dialog row 5, so "Time" is on row 6; clicking it clears the last mark.
  s.Click(kClusterX + 6, kTop + 6);  // on "Time"
  EXPECT_EQ(d.boxes->Value(), 0x0);
  s.Click(kClusterX + 27, kClusterY);  // on "Five"
  EXPECT_EQ(d.radio->Value(), 4);
  EXPECT_EQ(static_cast<std::uint8_t>(s.RowBytes(kClusterY)[kClusterX + 25 + 2]), 0x07);
  s.Finish();
}

}  // namespace
}  // namespace kelvo::tui
