/*
 * Checks the text of the browse list without a logbook or a screen: contacts are built in memory
 * and the finished lines compared blank by blank. A line has a fixed part, the number and the
 * call, and a scrolling part with the other fields; header and deleted lines follow the same
 * number column. The last test covers the record offset at which a page starts.
 */
#include "browse/browse_lines.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

// Fills every column the tests look at. The remark is 80 characters long and ends in "!", so a
// remark cut short by even one character shows.
EntryForm FullContact() {
  EntryForm f;
  f.call = std::string("DL1ABC");
  f.date = std::string("070494");
  f.time = std::string("0905");
  f.mode = std::string("RTTY");
  f.freq = std::string("14.0835");
  f.hisRst = std::string("599");
  f.myRst = std::string("579");
  f.name = std::string("Hans");
  f.qth = std::string("Berlin");
  f.qslSent = std::string("Y");
  f.qslReceived = std::string("N");
  f.state = std::string("NY");
  f.county = std::string("Kings");
  f.country = std::string("Fed. Rep. of Germany");
  f.cqZone = std::string("14");
  f.ituZone = std::string("28");
  f.qslVia = std::string("DJ9ZB");
  f.remark = std::string(79, 'r') + "!";
  return f;
}

TEST(BrowseLineTest, FixedPartIsNumberAndCall) {
  BrowseLine line = BrowseLineOf(12, FullContact());
  // The number is padded to 7 columns and followed by a blank, the call to 14 columns: 22 in all.
  EXPECT_EQ(line.fixed, "12      DL1ABC        ");
  EXPECT_EQ(BrowseLineOf(1234567, FullContact()).fixed.substr(0, 8), "1234567 ");
}

TEST(BrowseLineTest, NumbersOfMoreThanSevenDigitsWidenTheNumberColumn) {
  struct Case {
    std::int32_t last;
    int width;
  } cases[] = {{1, 7}, {9'999'999, 7}, {10'000'000, 8}, {2'147'483'647, 10}};
  // The width is 7 until the last number needs more digits; 2'147'483'647, the largest
  // std::int32_t, needs 10.
  for (const auto& c : cases) EXPECT_EQ(BrowseNumberWidth(c.last), c.width) << c.last;

  const int width = BrowseNumberWidth(12'345'678);
  // Eight digits, a blank and 14 columns for the call make 23.
  EXPECT_EQ(BrowseFixedWidth(width), 23);
  EXPECT_EQ(BrowseLineOf(12'345'678, FullContact(), width).fixed, "12345678 DL1ABC        ");
  EXPECT_EQ(BrowseLineOf(12, FullContact(), width).fixed, "12       DL1ABC        ");
  EXPECT_EQ(BrowseHeaderLine(0, width).fixed, "         Station       ");
  EXPECT_EQ(BrowseHeaderLine(1, width).fixed, "No.      Call          ");
  EXPECT_EQ(DeletedBrowseLine(width).fixed, "  Deleted              ");
  // The scrolling part is the same whatever the number column.
  EXPECT_EQ(BrowseLineOf(12, FullContact(), width).scrolling,
            BrowseLineOf(12, FullContact()).scrolling);
}

TEST(BrowseLineTest, EachFieldStartsInItsColumn) {
  const std::string s = BrowseLineOf(1, FullContact()).scrolling;
  // The remark starts at column 131 and takes 80 columns, which gives 211.
  ASSERT_EQ(s.size(), 211u);
  struct Case {
    std::size_t column;
    std::string text;  // with the blanks up to the next field
  } cases[] = {
      {0, "07/04/94  "},
      {10, "09:05  "},
      {17, "RTTY  "},
      {23, "14.0835 "},
      {31, "599  "},
      {36, "579 "},
      {40, "Hans       "},
      {51, "Berlin          "},
      {67, "Y "},
      {69, "N  "},
      {72, "NY   "},
      {77, "Kings           "},
      {93, "Fed. Rep. of Germany  "},
      {115, "14 "},
      {118, "28  "},
      {122, "DJ9ZB    "},
      {131, std::string(79, 'r') + "!"},
  };
  // Each text reaches up to the next column (0 + 10 characters, then 10 + 7, and so on), so the
  // cases together cover the line without a gap.
  for (const auto& c : cases)
    EXPECT_EQ(s.substr(c.column, c.text.size()), c.text) << "column " << c.column;
}

TEST(BrowseLineTest, ShortFieldsArePaddedSoColumnsStay) {
  EntryForm f = FullContact();
  f.mode = std::string("CW");
  f.name.clear();
  f.remark.clear();
  const std::string s = BrowseLineOf(1, f).scrolling;
  EXPECT_EQ(s.size(), 211u);
  EXPECT_EQ(s.substr(17, 6), "CW    ");
  EXPECT_EQ(s.substr(40, 11), std::string(11, ' '));
  EXPECT_EQ(s.substr(131), std::string(80, ' '));
}

TEST(BrowseLineTest, DeletedContactShowsTheWordInFourPlaces) {
  BrowseLine line = DeletedBrowseLine();
  EXPECT_EQ(line.fixed, "  Deleted             ");
  std::string expected(230, ' ');
  // The word has seven letters and replaces seven blanks, so the expected line keeps its 230
  // columns.
  for (std::size_t at : {0u, 77u, 131u, 162u}) expected.replace(at, 7, "Deleted");
  EXPECT_EQ(line.scrolling, expected);
}

TEST(BrowseStartTest, ClampsToTheLastFullPage) {
  struct Case {
    std::int32_t number, next, want;
  } cases[] = {
      {245, 251, 231}, {1, 251, 0}, {0, 251, 0}, {231, 251, 230}, {251, 251, 231}, {3, 6, 0},
  };
  // The wanted values are number - 1, but no more than next - 20 and no less than 0. With next
  // 251, number 231 gives 230 and 245 stops at 231; with next 6 the limit falls below zero and the
  // start is 0.
  for (const auto& c : cases)
    EXPECT_EQ(BrowseStartFor(c.number, c.next), c.want) << c.number << " of " << c.next - 1;
}

}  // namespace
}  // namespace kelvo
