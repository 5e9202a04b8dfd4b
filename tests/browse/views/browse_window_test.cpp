#include "browse/views/browse_window.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "browse/browse_lines.h"
#include "tests/browse/browse_fixture.h"
#include "tui/testing/test_session.h"

namespace kelvo {
namespace {

// The window's frame is on screen row 1, the header rows on 2 and 3, the
// first data row on 4; the interior spans columns 1..78.
constexpr int kHeaderRow = 2;
constexpr int kFirstDataRow = 4;
// Rows 4 to 22 make a page of 19 contacts.
constexpr int kLastDataRow = 22;

// Also cuts a string that is longer than the width.
std::string Padded(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

// Number and call columns of a contact made by NumberedContact.
std::string FixedOf(int n) {
  return Padded(std::to_string(n), 8) + Padded("K" + std::to_string(n), 14);
}

class BrowseWindowTest : public test::BrowseLogFixture {
 protected:
  // The session is captured by reference and used for as long as the application runs, so it must
  // outlive the program started here. The opener is copied into the closure.
  void Open(test::TestSession& s,
            std::function<void(tui::Application&, const BrowseSources&)> open) {
    s.Start([this, &s, open] {
      tui::Application app(s.Screen(), s.Input(), s.Clock());
      open(app, Sources());
      app.Run();
    });
  }
  void BrowseFromStart(test::TestSession& s) {
    Open(s, [this](tui::Application& app, const BrowseSources& src) {
      BrowseLog(app, src, browseStart_);
    });
  }
  void AskStart(test::TestSession& s) {
    Open(s, [this](tui::Application& app, const BrowseSources& src) {
      AskBrowseStart(app, src, browseStart_);
    });
  }
  // Drops the frame's left column and keeps the 78 interior cells.
  static std::string Cells(test::TestSession& s, int y) { return s.RowBytes(y).substr(1, 78); }

  // Counts from 0, so it is one less than the contact shown first. AskBrowseStart stores the
  // accepted start here; while it is still -1, BrowseLog begins at contact 1.
  std::int32_t browseStart_ = -1;
};

TEST_F(BrowseWindowTest, BrowseStartShowsTheAskedContactFirstUpToTheLastFullPage) {
  Fill(250);
  // With 250 contacts and 19 rows, the last full page begins at contact 232, which is start 231.
  // Asking for 245 is therefore held back to 231, and row 22 shows contact 250.
  struct Case {
    std::string typed;
    std::int32_t start;
    int first;
  } cases[] = {{"245", 231, 232}, {"1", 0, 1}, {"", 0, 1}};
  for (const auto& c : cases) {
    test::TestSession s;
    AskStart(s);
    EXPECT_TRUE(s.Shows("Browse Start No"));
    EXPECT_TRUE(s.Shows("Range is 1 to 250"));
    s.Type(c.typed + "\n");
    EXPECT_EQ(browseStart_, c.start) << c.typed;
    for (int y = kFirstDataRow; y <= kLastDataRow; ++y)
      EXPECT_EQ(Cells(s, y).substr(0, 22), FixedOf(c.first + y - kFirstDataRow))
          << c.typed << " row " << y;
    s.Finish();
  }
}

TEST_F(BrowseWindowTest, EscapeInTheNumberDialogOpensNothing) {
  Fill(5);
  test::TestSession s;
  AskStart(s);
  s.Press(KeyCode::Esc);
  EXPECT_FALSE(s.Shows("Station"));
  EXPECT_FALSE(s.Shows("TEST.KLV"));
  s.Finish();
}

TEST_F(BrowseWindowTest, WindowCoversTheDesktopWithHeadersAndBlankRowsPastTheEnd) {
  Fill(3);
  test::TestSession s;
  BrowseFromStart(s);
  EXPECT_NE(s.Row(1).find(dir_.Path() + "TEST.KLV"), std::string::npos) << s.Row(1);
  EXPECT_EQ(Cells(s, kHeaderRow),
            "        Station       Date                           His  My                  ");
  EXPECT_EQ(Cells(s, kHeaderRow + 1),
            "No.     Call          mm/dd/yy  Time   Mode  Freq    RST  RST Name       QTH  ");
  EXPECT_EQ(Cells(s, kFirstDataRow),
            FixedOf(1) + Padded("07/04/94  12:34  SSB   14.200  59   57", 56));
  EXPECT_EQ(Cells(s, kFirstDataRow + 2).substr(0, 22), FixedOf(3));
  for (int y = kFirstDataRow + 3; y <= kLastDataRow; ++y)
    EXPECT_EQ(Cells(s, y), std::string(78, ' ')) << y;
  EXPECT_EQ(s.AttrAt(1, kHeaderRow), kBrowseHeaderAttr);
  EXPECT_EQ(s.AttrAt(40, kHeaderRow + 1), kBrowseHeaderAttr);
  // The colours alternate by row, beginning with the odd one on contact 1.
  EXPECT_EQ(s.AttrAt(1, kFirstDataRow), kBrowseOddAttr);
  EXPECT_EQ(s.AttrAt(60, kFirstDataRow + 1), kBrowseEvenAttr);
  // Close and zoom icons on the top frame; no resize corner under the
  // horizontal scroll bar's end.
  std::string top = s.RowBytes(1), bottom = s.RowBytes(23);
  // The cast matters where char is signed: 0xFE would otherwise compare as a negative number.
  EXPECT_EQ(static_cast<std::uint8_t>(top[3]), 0xFE);
  EXPECT_EQ(top[75], '[');
  EXPECT_EQ(static_cast<std::uint8_t>(bottom[78]), 0x10) << "right arrow of the scroll bar";
  EXPECT_EQ(static_cast<std::uint8_t>(bottom[79]), 0xBC) << "plain frame corner";
  s.Finish();
}

TEST_F(BrowseWindowTest, DeletedContactsKeepTheirRowButShowDeleted) {
  Fill(4, [](int n) {
    EntryForm f = test::NumberedContact(n);
    // This flag marks the contact as deleted. It keeps its number and its row, so contact 3 stays
    // two rows below contact 1 and the mapping from row to contact holds.
    if (n == 2) f.recFlags = 1;
    return f;
  });
  test::TestSession s;
  BrowseFromStart(s);
  EXPECT_EQ(Cells(s, kFirstDataRow).substr(0, 22), FixedOf(1));
  EXPECT_EQ(Cells(s, kFirstDataRow + 1), "  Deleted             Deleted" + std::string(49, ' '));
  EXPECT_EQ(s.AttrAt(5, kFirstDataRow + 1), kBrowseEvenAttr);
  EXPECT_EQ(Cells(s, kFirstDataRow + 2).substr(0, 22), FixedOf(3));
  s.Finish();
}

TEST_F(BrowseWindowTest, ScrollingSidewaysKeepsNumberAndCallAndPagesEndWithTheLastContact) {
  // 19 + 54 + 7 characters fill the 80 columns of the remark. Scrolled fully right, the 56 columns
  // beside the fixed 22 show it from offset 24 to its end.
  const std::string remark = "Start of the remark" + std::string(54, '.') + "its end";
  ASSERT_EQ(remark.size(), 80u);
  Fill(250, [&](int n) {
    EntryForm f = test::NumberedContact(n);
    f.remark = remark;
    return f;
  });
  test::TestSession s;
  BrowseFromStart(s);
  s.Press(KeyCode::Right);
  EXPECT_EQ(Cells(s, kFirstDataRow).substr(0, 30), FixedOf(1) + "7/04/94 ");
  EXPECT_EQ(Cells(s, kHeaderRow + 1).substr(0, 30), "No.     Call          m/dd/yy ");
  s.Press(KeyCode::End);
  // The last 56 columns of the table: the end of the remark.
  EXPECT_EQ(Cells(s, kFirstDataRow), FixedOf(1) + remark.substr(24));
  EXPECT_EQ(Cells(s, kHeaderRow + 1).substr(0, 22), "No.     Call          ");
  // Moves the first row on by 20 contacts, from 1 to 21, although 19 rows are visible.
  s.Press(KeyCode::PgDn);
  EXPECT_EQ(Cells(s, kFirstDataRow).substr(0, 22), FixedOf(21));
  // Jumps to the end: contact 250 on the last row puts 250 - 18 = 232 on the first.
  s.Press(KeyCode::PgDn, kModCtrl);
  EXPECT_EQ(Cells(s, kLastDataRow).substr(0, 22), FixedOf(250));
  EXPECT_EQ(Cells(s, kFirstDataRow).substr(0, 22), FixedOf(232));
  s.Finish();
}

TEST_F(BrowseWindowTest, DoubleClickOpensTheContactOfTheRow) {
  Fill(250);
  test::TestSession s;
  AskStart(s);
  s.Type("245\n");
  // The row rule also applies to the lower header row: 232 - 1 gives contact 231, which exists and
  // is opened.
  s.DoubleClick(10, kHeaderRow + 1);  // just above the first visible contact
  s.DoubleClick(10, kFirstDataRow);
  s.DoubleClick(10, kLastDataRow);
  s.Finish();
  EXPECT_EQ(opened_, (std::vector<std::int32_t>{231, 232, 250}));
  // The calls prove that the shared form already held the clicked contact when the editor was
  // opened, not just that the right number was passed.
  EXPECT_EQ(openedCalls_, (std::vector<std::string>{"K231", "K232", "K250"}));
}

// A contact the logbook file no longer holds (shortened behind the
// program) is told and opens no editor on another contact's fields.
TEST_F(BrowseWindowTest, DoubleClickOnAContactThatCannotBeReadTellsItAndOpensNothing) {
  Fill(3);
  test::TestSession s;
  BrowseFromStart(s);
  // Cut after the window is open, so it still lists three contacts. Six header records and two
  // contacts remain, which leaves contact 1 readable and contact 3 gone.
  std::filesystem::resize_file(log_.LogPath(), 8 * kQsoRecordSize);
  s.DoubleClick(10, kFirstDataRow);      // contact 1
  s.DoubleClick(10, kFirstDataRow + 2);  // contact 3, cut off
  EXPECT_TRUE(s.Shows("Unable to Read Contact 3"));
  s.Press(KeyCode::Enter);
  s.Finish();
  EXPECT_EQ(opened_, (std::vector<std::int32_t>{1}));
}

TEST_F(BrowseWindowTest, DoubleClickWithoutAContactOpensNothing) {
  Fill(3);
  test::TestSession s;
  BrowseFromStart(s);
  // With contact 1 at the top, the row above it works out to 0, which is no contact.
  s.DoubleClick(10, kHeaderRow + 1);     // contact 0
  s.DoubleClick(10, kFirstDataRow + 3);  // past the end
  s.DoubleClick(10, kLastDataRow);
  s.Finish();
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(opened_.empty()) << opened_.front();
}

TEST_F(BrowseWindowTest, RowShowsWhatTheEditorChanged) {
  Fill(3);
  onOpen_ = [this](std::int32_t n) {
    EntryForm f = log_.Form();
    f.call = "CHANGED";
    ASSERT_TRUE(log_.StoreQso(f, n));
  };
  test::TestSession s;
  BrowseFromStart(s);
  s.DoubleClick(10, kFirstDataRow + 1);
  EXPECT_EQ(Cells(s, kFirstDataRow + 1).substr(0, 22), Padded("2", 8) + Padded("CHANGED", 14));
  s.Finish();
}

TEST_F(BrowseWindowTest, NumbersOfEightDigitsShowWhole) {
  // Ten million empty contacts (a sparse file), then one of our own.
  log_.CloseLogBook();
  // Six header records precede the contacts, 125 bytes each. The logbook is closed first and
  // reopened afterwards so that its next number is taken from the new size.
  std::filesystem::resize_file(dir_.File("TEST.KLV"), (6 + 10'000'000) * std::uintmax_t{125});
  ASSERT_TRUE(log_.OpenLogBook(bands_, modes_, lists_));
  ASSERT_EQ(log_.NextRecordNo(), 10'000'001);
  ASSERT_TRUE(log_.StoreQso(test::NumberedContact(10'000'001), log_.NextRecordNo()));
  test::TestSession s;
  Open(s, [](tui::Application& app, const BrowseSources& src) {
    // The start is held to the last full page, which puts contact 10000001 on the bottom row.
    OpenBrowse(app, src, BrowseStartFor(10'000'001, src.log.NextRecordNo()));
  });
  // The number column is 9 wide here instead of 8, leaving a space after eight digits; the call
  // and date columns move right by one.
  EXPECT_EQ(Cells(s, kHeaderRow + 1).substr(0, 33), "No.      Call          mm/dd/yy  ")
      << s.Row(kHeaderRow + 1);
  EXPECT_EQ(Cells(s, kLastDataRow).substr(0, 33), "10000001 K10000001     07/04/94  ")
      << s.Row(kLastDataRow);
  EXPECT_EQ(Cells(s, kLastDataRow - 1).substr(0, 9), "10000000 ") << s.Row(kLastDataRow - 1);
  s.Finish();
}

}  // namespace
}  // namespace kelvo
