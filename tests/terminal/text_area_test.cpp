/*
 * Feeds raw bytes to a text area and reads back its rows, cursor, line marks and bell count, with
 * no screen or serial line involved. Rows run from 0 to 22 and columns from 0 to 79. Text that
 * passes the last column goes on in the next row, and a line end on the bottom row scrolls the
 * text together with its marks. The line end hook is called before that scroll, while the row
 * number it receives still fits the text, so a mark must be set there and a long line read back
 * there.
 */
#include "terminal/text_area.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

// On a blank row the search finds nothing, and npos + 1 wraps to 0, which gives an empty string.
std::string Trimmed(const TextArea& area, int y) {
  std::string row = area.RowBytes(y);
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

void Write(TextArea& area, const std::string& bytes) {
  area.Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(TextArea, ControlBytesActAsOnTheConsole) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string row0, row1;
    int x, y;
  };
  // The ESC case states its length because it holds a zero byte, which would otherwise end the
  // string. In "a\tb\tc" the tabs lead to columns 8 and 16, so the cursor ends at 17. From column
  // 75 the next stop would be 80, outside the row, so z lands at the start of the next row.
  const Case cases[] = {
      {"carriage return", "abc\rX", "Xbc", "", 1, 0},
      {"line feed keeps the column", "ab\ncd", "ab", "  cd", 4, 1},
      {"CR LF", "ab\r\ncd", "ab", "cd", 2, 1},
      {"backspace moves, erases nothing", "abc\b\bX", "aXc", "", 2, 0},
      {"backspace at column 1", "\bX", "X", "", 1, 0},
      {"tab to the next multiple of eight", "a\tb\tc", "a       b       c", "", 17, 0},
      {"tab from a multiple of eight", "12345678\tx", "12345678        x", "", 17, 0},
      {"bell is not drawn", "a\ab", "ab", "", 2, 0},
      {"ESC and other controls are glyphs", std::string("\x1b[2J\x00\x9b", 6),
       std::string("\x1b[2J\x00\x9b", 6), "", 6, 0},
      {"writing past column 80 wraps", std::string(80, 'x') + "y", std::string(80, 'x'), "y", 1, 1},
      {"a tab past the last stop wraps", std::string(75, '-') + "\tz", std::string(75, '-'), "z", 1,
       1},
  };
  for (const Case& c : cases) {
    TextArea area;
    Write(area, c.bytes);
    EXPECT_EQ(Trimmed(area, 0), c.row0) << c.name;
    EXPECT_EQ(Trimmed(area, 1), c.row1) << c.name;
    EXPECT_EQ(area.CursorX(), c.x) << c.name;
    EXPECT_EQ(area.CursorY(), c.y) << c.name;
  }
}

TEST(TextArea, BellsAreCounted) {
  TextArea area;
  Write(area, "\a\ax\a");
  // Taking the count also resets it, so a bell is not sounded twice.
  EXPECT_EQ(area.TakeBells(), 3);
  EXPECT_EQ(area.TakeBells(), 0);
}

TEST(TextArea, ScrollsAtTheBottomWithEachLinesMark) {
  TextArea area;
  // The 23 lines fill the area exactly. The last one gets no line end, so the first scroll comes
  // from the write after the loop.
  for (int i = 0; i < 23; ++i) {
    Write(area, "line " + std::to_string(i));
    if (i == 5) area.SetLineAttr(area.CursorY(), 0x0E);
    if (i < 22) Write(area, "\r\n");
  }
  Write(area, "\r\nnext");
  EXPECT_EQ(Trimmed(area, 0), "line 1");
  EXPECT_EQ(Trimmed(area, 21), "line 22");
  EXPECT_EQ(Trimmed(area, 22), "next");
  EXPECT_EQ(area.LineAttr(4), 0x0E);  // line 5 moved up one row with its mark
  EXPECT_EQ(area.LineAttr(5), TextArea::kNormal);
  EXPECT_EQ(area.LineAttr(22), TextArea::kNormal);  // the new row starts normal
}

TEST(TextArea, LineEndHookSeesTheEndedRowBeforeTheScroll) {
  TextArea area;
  std::vector<std::string> ended;
  area.SetLineEndHook([&](TextArea& a, int row) {
    ended.push_back(Trimmed(a, row));
    if (ended.back().rfind("DX", 0) == 0) a.SetLineAttr(row, 0x0A);
  });
  // These leave the cursor on row 22, so the hook gets row 22 for the spot, and the scroll then
  // carries text and mark to row 21.
  for (int i = 0; i < 22; ++i) Write(area, "filler\r\n");
  Write(area, "DX spot\r\n");  // ends on the bottom row, then scrolls
  ASSERT_EQ(ended.size(), 23u);
  EXPECT_EQ(ended.back(), "DX spot");
  EXPECT_EQ(Trimmed(area, 21), "DX spot");
  EXPECT_EQ(area.LineAttr(21), 0x0A);
}

TEST(TextArea, ClearRectBlanksOnlyTheWindow) {
  TextArea area;
  for (int i = 0; i < 3; ++i) Write(area, std::string(80, 'a' + i));
  // The arguments are left, top, right and bottom, counted from 0 and inclusive: columns 10 to 19
  // of row 1, ten cells.
  area.ClearRect(10, 1, 19, 1);
  EXPECT_EQ(area.RowBytes(0), std::string(80, 'a'));
  EXPECT_EQ(area.RowBytes(1), std::string(10, 'b') + std::string(10, ' ') + std::string(60, 'b'));
  EXPECT_EQ(area.RowBytes(2), std::string(80, 'c'));
}

TEST(TextArea, ALineThatTookSeveralRowsIsReadBackWhole) {
  struct Case {
    const char* name;
    std::string before;  // written first
    std::string line;    // then this, ended by CR LF
    int start;           // the row the line begins on
  };
  const std::string eighty(80, 'x');
  // In the last case the line begins on row 22. Its 81st character wraps and scrolls the area, so
  // the remembered start must move up to 21.
  const Case cases[] = {
      {"one row", "", "DX de K1TTT: 14025.0 JA1ABC", 0},
      {"exactly 80 columns", "", eighty, 0},
      {"past column 80", "", eighty + "tail", 0},
      {"after a line of its own", "first\r\n", eighty + eighty + "z", 1},
      {"a tab wraps too", "", std::string(75, '-') + "\tz", 0},
      {"scrolled on the bottom row",
       [] {
         std::string lines;
         for (int i = 0; i < 22; ++i) lines += "l\r\n";
         return lines;
       }(),
       eighty + "z", 21},
  };
  for (const Case& c : cases) {
    TextArea area;
    int endedRow = -1;
    std::string text;
    int start = -1;
    area.SetLineEndHook([&](TextArea& a, int row) {
      endedRow = row;
      text = a.LineText(row);
      start = a.LineStart(row);
    });
    Write(area, c.before);
    Write(area, c.line + "\r\n");
    std::string want = c.line;
    // The area holds blanks where the tab was: from column 75 it fills five cells up to the row's
    // end.
    if (std::size_t tab = want.find('\t'); tab != std::string::npos)
      want.replace(tab, 1, std::string(80 - tab, ' '));
    EXPECT_EQ(text, want) << c.name;
    EXPECT_EQ(start, c.start) << c.name;
    // The next line stands alone again.
    Write(area, "next\r\n");
    EXPECT_EQ(text, "next") << c.name;
    // The hook has run again by now and replaced both values. A line of one row starts where it
    // ends.
    EXPECT_EQ(start, endedRow) << c.name;
  }
}

}  // namespace
}  // namespace kelvo
