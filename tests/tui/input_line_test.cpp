/*
 * Tests the one-line text field at three levels. Keys are first fed straight to a line in a dialog
 * that is not running, to check the text, the cursor and which keys the line takes. Next comes the
 * exchange of its text as a fixed-size record, and last a running dialog shows sideways scrolling,
 * colours and the cursor shape.
 */
#include "tui/input_line.h"

#include <gtest/gtest.h>

#include "tui/application.h"
#include "tui/dialog.h"
#include "tui/testing/test_session.h"

namespace kelvo::tui {
namespace {

// Turns keys into readable text for failure messages: characters with their modifiers, other keys
// by their code number.
std::string Describe(const std::vector<KeyInput>& keys) {
  std::string out;
  for (const auto& k : keys)
    out += k.code == KeyCode::Char
               ? "'" + std::string(1, static_cast<char>(k.ch)) + "'/" + std::to_string(k.mods) + " "
               : "key" + std::to_string(static_cast<int>(k.code)) + " ";
  return out;
}

// A line of 5 characters at most, selected in its dialog, fed keys directly.
struct LineFixture {
  Dialog dialog{Rect(0, 0, 30, 6), "T"};
  InputLine* line = dialog.Insert(std::make_unique<InputLine>(Rect(1, 1, 12, 2), 5));

  // Returns true if the line took the key, which shows in the event being cleared to Nothing.
  bool Feed(KeyInput k) {
    Event e = Event::MakeKey(k);
    line->HandleEvent(e);
    return e.what == EventKind::Nothing;
  }
};

TEST(InputLineTest, EditingKeys) {
  const KeyInput end = Key(KeyCode::End), home = Key(KeyCode::Home), left = Key(KeyCode::Left),
                 right = Key(KeyCode::Right), bs = Key(KeyCode::Backspace), del = Key(KeyCode::Del),
                 ins = Key(KeyCode::Ins);
  // SetText leaves the whole text selected with the cursor at 0, so Right first goes to 1, and
  // Left stays at 0, where Backspace has nothing to delete. Ctrl-F, Ctrl-S, Ctrl-H on "abc" moves
  // to 3, then to 2, then removes the "b".
  struct Case {
    std::string initial;
    std::vector<KeyInput> keys;
    std::string data;
    int cursor;
  } cases[] = {
      {"abc", {CharKey('x')}, "x", 1},  // the whole content was selected
      {"abc", {bs}, "", 0},
      {"abc", {end, CharKey('x')}, "abcx", 4},
      {"abc", {home, right, del}, "ac", 1},
      {"abc", {end, bs}, "ab", 2},
      {"abc", {end, right, right}, "abc", 3},
      {"abc", {left, bs, del}, "bc", 0},
      {"abc", {ins, CharKey('x')}, "xbc", 1},  // overwrite replaces the first only
      {"abc", {end, ins, CharKey('x'), CharKey('y')}, "abcxy", 5},
      {"abcde", {end, CharKey('x')}, "abcde", 5},  // full
      {"abcde", {ins, right, CharKey('x')}, "axcde", 2},
      {"abc", {CtrlKey('y')}, "", 0},
      // The control keys map to movement: Ctrl-F end, Ctrl-S left, Ctrl-H backspace, Ctrl-G del,
      // Ctrl-A home.
      {"abc", {CtrlKey('f'), CtrlKey('s'), CtrlKey('h')}, "ac", 1},
      {"abc", {CtrlKey('a'), CtrlKey('g')}, "bc", 0},
      {"abc", {end, CharKey(0x84)}, "abc\x84", 4},  // CP437 bytes are characters
  };
  for (const auto& c : cases) {
    LineFixture f;
    f.line->SetText(c.initial);
    // A key must be taken even if it changes nothing, such as Right at the end or a letter in a
    // full line.
    for (const auto& k : c.keys) EXPECT_TRUE(f.Feed(k)) << Describe({k});
    EXPECT_EQ(f.line->Data(), c.data) << "\"" << c.initial << "\" + " << Describe(c.keys);
    EXPECT_EQ(f.line->CurPos(), c.cursor) << "\"" << c.initial << "\" + " << Describe(c.keys);
  }
}

TEST(InputLineTest, LeavesDialogKeysUnhandled) {
  const KeyInput keys[] = {Key(KeyCode::Tab),   Key(KeyCode::Tab, kModShift),
                           Key(KeyCode::Enter), Key(KeyCode::Esc),
                           Key(KeyCode::Up),    Key(KeyCode::Down),
                           Key(KeyCode::PgUp),  Key(KeyCode::F1),
                           Key(KeyCode::F10),   AltKey('x'),
                           CtrlKey('k')};
  for (const auto& k : keys) {
    LineFixture f;
    f.line->SetText("abc");
    // The event must stay intact, so that the dialog can still act on the key.
    EXPECT_FALSE(f.Feed(k)) << Describe({k});
    EXPECT_EQ(f.line->Data(), "abc") << Describe({k});
  }
}

TEST(InputLineTest, AMovementKeyWithShiftIsLeftToTheDialogAndMovesNothing) {
  for (KeyCode code : {KeyCode::Home, KeyCode::End, KeyCode::Left, KeyCode::Right}) {
    LineFixture f;
    f.line->SetText("abc");
    // From position 1 of "abc" each of the four keys would move the cursor if the line obeyed it,
    // so a wrong move cannot go unseen.
    ASSERT_TRUE(f.Feed(Key(KeyCode::Right)));
    EXPECT_FALSE(f.Feed(Key(code, kModShift))) << static_cast<int>(code);
    EXPECT_EQ(f.line->CurPos(), 1) << static_cast<int>(code);
  }
}

TEST(InputLineTest, DataRecordIsAShortStrOfMaxLen) {
  Dialog d(Rect(0, 0, 30, 6), "T");
  d.Insert(std::make_unique<InputLine>(Rect(1, 1, 12, 2), 6));
  InputLine* second = d.Insert(std::make_unique<InputLine>(Rect(1, 2, 12, 3), 3));
  // Each line takes its maximum length plus one length byte.
  ASSERT_EQ(d.DataSize(), 7u + 4u);
  // The stale bytes after the text and a length byte above the width.
  std::vector<std::uint8_t> in = {2, 'h', 'i', 'x', 'x', 'x', 'x', 9, 'a', 'b', 'c'};
  d.SetData(in);
  EXPECT_EQ(second->Data(), "abc");
  std::vector<std::uint8_t> out(11, 0xEE);
  d.GetData(out);
  // Unused bytes come back as zeros, not as the stale ones. The length of the second field is the
  // real 3, not the 9 that came in.
  EXPECT_EQ(out, (std::vector<std::uint8_t>{2, 'h', 'i', 0, 0, 0, 0, 3, 'a', 'b', 'c'}));
}

constexpr int kLeft = 10, kTop = 6;

TEST(InputLineTest, ScrollsSidewaysWithArrowsAndShowsTheSelection) {
  test::TestSession s;
  InputLine* line = nullptr;
  s.Start([&] {
    Application app(s.Screen(), s.Input(), s.Clock());
    Dialog d(Rect(10, 5, 40, 12), "Scroll");
    d.Insert(std::make_unique<InputLine>(Rect(2, 2, 10, 3), 20));
    line = d.Insert(std::make_unique<InputLine>(Rect(2, 3, 10, 3 + 1), 20));
    std::vector<std::uint8_t> rec(21 + 21, 0);
    // The record of the second line starts at offset 21, after the length byte and 20 characters
    // of the first.
    PutShortStr(rec, 21, 20, "abcdefghij");
    d.SetData(rec);
    app.ExecDialog(d);
  });
  const int x = kLeft + 2, y = kTop + 3;
  // The first line has the focus at the start; Tab reaches the second and selects its text.
  s.Press(KeyCode::Tab);
  // The outer two of the 8 cells are kept for the scroll arrows, which leaves room for 6 of the 10
  // characters here.
  EXPECT_EQ(s.RowBytes(y).substr(x, 8), " abcdef\x10");
  for (int i = 1; i <= 6; ++i)
    EXPECT_EQ(s.AttrAt(x + i, y), ColorOf(Scheme::Gray, Role::InputSelection)) << "column " << i;
  EXPECT_EQ(s.AttrAt(x + 7, y), ColorOf(Scheme::Gray, Role::InputArrow));
  s.Press(KeyCode::End);
  // The cursor stands behind "j" at position 10 and needs a cell of its own. The view therefore
  // starts at "e", position 4, and puts the cursor in column 1 + 10 - 4 = 7.
  EXPECT_EQ(s.RowBytes(y).substr(x, 8),
            "\x11"
            "efghij ");
  EXPECT_EQ(s.AttrAt(x + 1, y), ColorOf(Scheme::Gray, Role::InputActive));
  CursorState c = s.Cursor();
  EXPECT_TRUE(c.visible);
  EXPECT_EQ(c.x, x + 7);
  EXPECT_EQ(c.y, y);
  s.Press(KeyCode::Ins);
  EXPECT_TRUE(s.Cursor().block);
  s.Press(KeyCode::Home);
  EXPECT_EQ(s.RowBytes(y).substr(x, 8), " abcdef\x10");
  EXPECT_EQ(s.Cursor().x, x + 1);
  EXPECT_EQ(line->Data(), "abcdefghij");
  s.Finish();
}

}  // namespace
}  // namespace kelvo::tui
