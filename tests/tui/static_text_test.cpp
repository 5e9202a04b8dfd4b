/*
 * Checks how text is broken into lines and drawn, and how a label is tied to the view it names.
 * The wrapping and drawing tests call the code directly, with a bare screen image and no
 * application. The label tests run a dialog with two input lines and a button in a session, and
 * follow the focus as letters, Tab and clicks arrive.
 */
#include "tui/static_text.h"

#include <gtest/gtest.h>

#include "tui/application.h"
#include "tui/button.h"
#include "tui/dialog.h"
#include "tui/input_line.h"
#include "tui/testing/test_session.h"
#include "tui/text_layout.h"

namespace kelvo::tui {
namespace {

TEST(WrapTextTest, BreaksAtLineFeedsAndWordBoundaries) {
  // A line may fill the width exactly, as "one two" does at 7, and the blank at a break is
  // dropped. An empty line is kept, and a word longer than the width is cut hard. Blanks at the
  // ends of text that fits stay. A leading \x03 centres its line and does not appear in the
  // result.
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 8, {"one two", "three"}},
      {"a\nb\n\nc", 10, {"a", "b", "", "c"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {" Searching - Please Wait... ", 40, {" Searching - Please Wait... "}},
      {"\x03"
       "centre me\nleft",
       20,
       {"centre me", "left"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    for (const auto& l : WrapText(c.text, c.width)) got.push_back(l.text);
    EXPECT_EQ(got, c.lines) << "text \"" << c.text << "\" width " << c.width;
  }
  // The literal is split because a hex escape takes every hex digit that follows: "\x03ab" would
  // be one escape, not \x03 and "ab". The mark covers just the first line.
  auto lines = WrapText(
      "\x03"
      "ab\ncd",
      10);
  EXPECT_TRUE(lines[0].centred);
  EXPECT_FALSE(lines[1].centred);
}

TEST(StaticTextTest, DrawsCentredAndWrappedLines) {
  ScreenImage image;
  // "Hello" leaves 7 of 12 columns spare, 3 before it and 4 after. "the big world" needs 13
  // columns, so it wraps.
  StaticText t(Rect(0, 0, 12, 3),
               "\x03"
               "Hello\nthe big world");
  Canvas c(image, {0, 0}, Rect(0, 0, 12, 3));
  t.Draw(c);
  EXPECT_EQ(image.RowText(0).substr(0, 12), "   Hello    ");
  EXPECT_EQ(image.RowText(1).substr(0, 12), "the big     ");
  EXPECT_EQ(image.RowText(2).substr(0, 12), "world       ");
}

// A dialog at (10, 5) on the desktop: its local (x, y) is screen (10 + x, 6 + y).
constexpr int kLeft = 10, kTop = 6;

class LabelTest : public ::testing::Test {
 protected:
  // Each input line is inserted before its label because the label takes a pointer to it. The
  // pointers are good only while ExecDialog is running.
  void StartDialog() {
    s.Start([this] {
      Application app(s.Screen(), s.Input(), s.Clock());
      Dialog d(Rect(10, 5, 50, 17), "Labels");
      name = d.Insert(std::make_unique<InputLine>(Rect(12, 2, 30, 3), 20));
      d.Insert(std::make_unique<Label>(Rect(3, 2, 10, 3), "~N~ame:", name));
      call = d.Insert(std::make_unique<InputLine>(Rect(12, 4, 30, 5), 20));
      d.Insert(std::make_unique<Label>(Rect(3, 4, 10, 5), "~C~all:", call));
      ok = d.Insert(std::make_unique<Button>(Rect(5, 7, 15, 9), "~O~k", cmOK, bfNormal));
      app.ExecDialog(d);
    });
  }
  // The label stands at column 3: a blank, the hot letter, then the rest.
  std::uint8_t LabelAttr(int y) { return s.AttrAt(kLeft + 5, kTop + y); }

  test::TestSession s;
  InputLine* name = nullptr;
  InputLine* call = nullptr;
  Button* ok = nullptr;
};

TEST_F(LabelTest, AltLetterFocusesTheLinkAndTheLabelLightsUp) {
  StartDialog();
  EXPECT_EQ(LabelAttr(2), ColorOf(Scheme::Gray, Role::LabelSelected));
  EXPECT_EQ(LabelAttr(4), ColorOf(Scheme::Gray, Role::LabelNormal));
  s.Press(AltKey('c'));
  EXPECT_TRUE(call->GetState(sfFocused));
  EXPECT_EQ(LabelAttr(2), ColorOf(Scheme::Gray, Role::LabelNormal));
  EXPECT_EQ(LabelAttr(4), ColorOf(Scheme::Gray, Role::LabelSelected));
  // The hot letter keeps its own colour even when the rest of the label is lit.
  EXPECT_EQ(s.AttrAt(kLeft + 4, kTop + 4), ColorOf(Scheme::Gray, Role::LabelShortcut));
  s.Finish();
}

TEST_F(LabelTest, BareLetterGoesIntoAnInputLineButFocusesFromAButton) {
  StartDialog();
  s.Type("n");  // the name line takes it as text
  EXPECT_TRUE(name->GetState(sfFocused));
  EXPECT_EQ(name->Data(), "n");
  s.Press(KeyCode::Tab);
  // Labels take no Tab stop, so two Tabs go from Name through Call to the button.
  s.Press(KeyCode::Tab);
  EXPECT_TRUE(ok->GetState(sfFocused));
  s.Type("c");
  EXPECT_TRUE(call->GetState(sfFocused));
  // The label used up the letter to move the focus, so it is not typed into the line as well.
  EXPECT_EQ(call->Data(), "");
  s.Finish();
}

TEST_F(LabelTest, ClickOnTheLabelFocusesItsLink) {
  StartDialog();
  s.Click(kLeft + 5, kTop + 4);
  EXPECT_TRUE(call->GetState(sfFocused));
  s.Finish();
}

}  // namespace
}  // namespace kelvo::tui
