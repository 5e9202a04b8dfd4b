/*
 * Checks an input line whose mask fixes which characters fit where and supplies literals such as
 * ':' by itself. The line keeps the typed characters without the literals, and the tests compare
 * that data with the masked text and the cursor. Mask positions count from 1, and the position
 * after the last one is valid for the cursor. Most checks play keys into a dialog in a session;
 * the record and position helpers are called directly on a line with no application.
 */
#include "ui/masked_input_line.h"

#include <gtest/gtest.h>

#include "tui/application.h"
#include "tui/dialog.h"
#include "tui/testing/test_session.h"

namespace kelvo::ui {
namespace {

using tui::Rect;

// Plays a key script: plain characters, or {Tab} {Home} {End} {Ins} {Left}
// {Right} {Bksp} {Del} {^Y} {^S} {^G}.
void Play(test::TestSession& s, const std::string& script) {
  // A brace starts a key name and must have its closing brace. Other characters are sent as they
  // are.
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '{') {
      s.Press(CharKey(static_cast<std::uint8_t>(script[i])));
      continue;
    }
    std::size_t end = script.find('}', i);
    std::string name = script.substr(i + 1, end - i - 1);
    // Moves to the closing brace, which the loop's own step then passes.
    i = end;
    if (name == "Tab")
      s.Press(KeyCode::Tab);
    else if (name == "Home")
      s.Press(KeyCode::Home);
    else if (name == "End")
      s.Press(KeyCode::End);
    else if (name == "Ins")
      s.Press(KeyCode::Ins);
    else if (name == "Left")
      s.Press(KeyCode::Left);
    else if (name == "Right")
      s.Press(KeyCode::Right);
    else if (name == "Bksp")
      s.Press(KeyCode::Backspace);
    else if (name == "Del")
      s.Press(KeyCode::Del);
    else if (name.size() == 2 && name[0] == '^')
      s.Press(CtrlKey(name[1]));
    else
      ADD_FAILURE() << "unknown key " << name;
  }
}

// A dialog at the desktop's top-left corner with a three-letter field first
// and the line under test second, at dialog (2, 3): screen row 4, column 2.
class MaskedLineTest : public ::testing::Test {
 protected:
  test::TestSession s;
  MaskedInputLine* line = nullptr;
  static constexpr int kX = 2, kY = 4;

  void Open(const std::string& mask, const std::string& preset, int width = 0) {
    // The two extra columns are the cells beside the text, where the scroll arrows appear.
    if (width == 0) width = static_cast<int>(mask.size()) + 2;
    // The strings are captured by copy because the program thread may use them after Open has
    // returned and its arguments are gone.
    s.Start([=, this] {
      tui::Application app(s.Screen(), s.Input(), s.Clock());
      tui::Dialog d(Rect(0, 0, 70, 8), "");
      d.Insert(std::make_unique<MaskedInputLine>(Rect(2, 1, 7, 2), "UUU"));
      line = d.Insert(std::make_unique<MaskedInputLine>(Rect(2, 3, 2 + width, 4), mask));
      line->SetText(preset);
      app.ExecDialog(d);
    });
    // The first field has the focus at the start, so the line gains it by a real focus change with
    // its text already set.
    s.Press(KeyCode::Tab);  // the line receives the focus
  }
};

// One row of the key table: `data` is the text without the mask's literals, `shown` is the text
// with them, and `curPos` is a mask position.
struct KeyCase {
  const char* mask;
  const char* preset;
  const char* keys;
  const char* data;
  const char* shown;
  int curPos;  // 0: not checked
};

TEST(MaskedLineKeysTest, KeyTable) {
  // The preset starts selected, so a plain "5" replaces "1234". Ins drops the selection and
  // switches to overwriting, so "{Ins}5" gives "5234". In a full field without Ins further digits
  // are refused. The cursor skips literals: after "12" in "99:99" it stands at 4, not on the colon
  // at 3. It also stops just after the last entered character, however often Right is pressed.
  const KeyCase cases[] = {
      {"99:99", "", "12", "12", "12:  ", 4},
      {"99:99", "", "12345", "1234", "12:34", 6},
      {"99:99", "", "a1b:2c", "12", "12:  ", 4},
      {"99/99/99", "0412", "", "0412", "04/12/  ", 1},
      {"Uuuuuuuuuu", "", "jo ann", "Jo Ann", "Jo Ann    ", 7},
      {"Uuuuuuuuuu", "", "j.r", "J.R", "J.R       ", 4},
      {"Uuuuuuuuuu", "", "abcdefghijk", "Abcdefghij", "Abcdefghij", 11},
      {"ULLLLLLLLLLLLLL", "", "COOK", "Cook", "Cook           ", 5},
      {"#####", "", "-45.5", "-45.5", "-45.5", 6},
      {"#####", "", "+1,2", "12", "12   ", 3},
      {"99:99", "1234", "5", "5", "5 :  ", 2},
      {"99:99", "1234", "{Ins}5", "5234", "52:34", 2},
      {"99:99", "1234", "{End}5{Home}5{Right}{Right}5", "1234", "12:34", 4},
      {"99:99", "1234", "{Home}{Ins}{Right}9", "1934", "19:34", 4},
      {"99:99", "12", "{Right}{Right}{Right}{Right}", "12", "12:  ", 4},
      {"99:99", "12", "{End}", "12", "12:  ", 4},
      {"99:99", "12", "{End}{Home}", "12", "12:  ", 1},
      {"99:99", "12", "{Home}{Bksp}", "12", "12:  ", 1},
      {"99:99", "12", "{End}{Del}", "12", "12:  ", 4},
      {"99:99", "1234", "{End}{Bksp}{Bksp}", "12", "12:  ", 4},
      {"99:99", "12", "{End}{^S}{^S}{^G}", "2", "2 :  ", 1},
      {"99:99", "1234", "{^Y}", "", "  :  ", 1},
  };
  for (const auto& c : cases) {
    test::TestSession t;
    MaskedInputLine* l = nullptr;
    t.Start([&] {
      tui::Application app(t.Screen(), t.Input(), t.Clock());
      tui::Dialog d(Rect(0, 0, 70, 8), "");
      l = d.Insert(std::make_unique<MaskedInputLine>(Rect(2, 3, 30, 4), c.mask));
      l->SetText(c.preset);
      app.ExecDialog(d);
    });
    Play(t, c.keys);
    std::string where = std::string(c.mask) + " preset \"" + c.preset + "\" keys " + c.keys;
    EXPECT_EQ(l->Data(), c.data) << where;
    EXPECT_EQ(l->GetMaskedText(), c.shown) << where;
    if (c.curPos) {
      EXPECT_EQ(l->CurMaskPos(), c.curPos) << where;
    }
    t.Finish();
  }
}

TEST_F(MaskedLineTest, TheFieldThatReceivesTheFocusShowsItsContentSelected) {
  Open("99:99", "1234");
  EXPECT_EQ(s.RowBytes(kY).substr(kX + 1, 5), "12:34");
  // The selection covers all five cells of "12:34", the colon included; the sixth cell is already
  // outside it.
  for (int x = 1; x <= 5; ++x)
    EXPECT_EQ(s.AttrAt(kX + x, kY), tui::ColorOf(tui::Scheme::Gray, tui::Role::InputSelection))
        << x;
  EXPECT_EQ(s.AttrAt(kX + 6, kY), tui::ColorOf(tui::Scheme::Gray, tui::Role::InputActive));
  EXPECT_EQ(s.Cursor().x, kX + 1);
  s.Press(KeyCode::Tab);  // leaving drops the selection
  // An end position of 0 means that nothing is selected.
  EXPECT_EQ(line->SelEndMaskPos(), 0);
  EXPECT_EQ(s.AttrAt(kX + 1, kY), tui::ColorOf(tui::Scheme::Gray, tui::Role::InputPassive));
  s.Finish();
}

TEST_F(MaskedLineTest, ANarrowLineScrollsWithArrowsAtBothEnds) {
  Open("UUUUUUUUUUUUU", "ABCDEFGHIJ", 8);
  // Eight columns leave six for text between the two edge cells. The right arrow shows that
  // letters are hidden on that side.
  EXPECT_EQ(s.RowBytes(kY).substr(kX, 8), " ABCDEF\x10");
  s.Press(KeyCode::End);
  // The view moves so that the cursor fits in the cell after J. No right arrow appears, although
  // three mask positions are still empty. The literal is split because E and F would be read as
  // part of the hex escape.
  EXPECT_EQ(s.RowBytes(kY).substr(kX, 8),
            "\x11"
            "EFGHIJ ");
  EXPECT_EQ(s.Cursor().x, kX + 7);
  s.Press(KeyCode::Home);
  EXPECT_EQ(s.RowBytes(kY).substr(kX, 8), " ABCDEF\x10");
  s.Finish();
}

TEST(MaskedLineDataTest, RecordHoldsTheTypedCharactersAsAShortString) {
  MaskedInputLine l(Rect(0, 0, 10, 1), "99/99/99");
  // One length byte and one byte for each of the mask's eight positions.
  ASSERT_EQ(l.DataSize(), 9u);
  std::vector<std::uint8_t> rec = {4, '0', '7', '0', '4', 0, 0, 0, 0};
  l.SetData(rec);
  EXPECT_EQ(l.GetMaskedText(), "07/04/  ");
  // The fourth digit stands at mask position 5, so the selection ends at 6.
  EXPECT_EQ(l.SelEndMaskPos(), 6);  // just after the last entered character
  // The filler proves that GetData writes the whole record, with zeros after the four digits.
  std::vector<std::uint8_t> out(9, 0xEE);
  l.GetData(out);
  EXPECT_EQ(out, rec);
}

TEST(MaskedLineDataTest, PositionHelpers) {
  // The literals are at 1 and 4, and the editable positions are 2, 3 and 5.
  MaskedInputLine l(Rect(0, 0, 10, 1), "(99)9");
  EXPECT_EQ(l.FirstEditPos(), 2);
  EXPECT_EQ(l.EditCount(), 3);
  EXPECT_EQ(l.NextEditPos(3), 5);
  // With no editable position left, the step goes one past the mask; a position already beyond
  // that comes back unchanged.
  EXPECT_EQ(l.NextEditPos(5), 6);
  EXPECT_EQ(l.NextEditPos(9), 9);
  EXPECT_EQ(l.PrevEditPos(5), 3);
  // There is nothing editable before 2, so the position stays.
  EXPECT_EQ(l.PrevEditPos(2), 2);
  EXPECT_EQ(l.CountEditable(4), 2);
  EXPECT_EQ(l.CountEditable(0), 0);
  // The third data character sits at mask position 5, and data position 0 maps to 0.
  EXPECT_EQ(l.MaskPosOfDataPos(3), 5);
  EXPECT_EQ(l.MaskPosOfDataPos(0), 0);
}

}  // namespace
}  // namespace kelvo::ui
