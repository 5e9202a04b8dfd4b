// The program run in tmux on a logbook of a few hundred contacts: the
// browse window opened, paged, scrolled sideways, double-clicked and
// closed, and the call search stepping through its matches.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "tests/browse/browse_fixture.h"
#include "tests/support/kelvo_tmux.h"

namespace kelvo {
namespace {

using test::TmuxSession;

constexpr int kContacts = 300;
constexpr int kFirstDataRow = 4;  // screen row of the browse window's first contact

class BrowseInTmux : public test::BrowseLogFixture {
 protected:
  void SetUp() override {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    BrowseLogFixture::SetUp();
    Fill(kContacts, [](int n) {
      EntryForm f = test::NumberedContact(n);
      if (n == 40 || n == 120) f.call = std::string("W1AW");
      return f;
    });
    log_.CloseLogBook();

    kelvo_ = std::make_unique<test::KelvoInTmux>(dir_.Path());
    tmux_ = &kelvo_->Tmux();
    ASSERT_TRUE(test::OpenFirstLogBook(*kelvo_, LogPath()));
  }
  void TearDown() override {
    if (kelvo_) {
      EXPECT_TRUE(kelvo_->Exit());
    }
  }

  std::string LogPath() const { return dir_.Path() + "TEST.KLV"; }
  std::string Row(int y) {
    auto rows = tmux_->Capture();
    return y < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(y)] : "";
  }
  // Waits until the row begins (from column 1, inside the frame) with the text.
  bool WaitForRow(int y, const std::string& text) {
    for (int i = 0; i < 250; ++i) {
      if (Row(y).find(text) == BorderWidth(Row(y))) return true;
      usleep(20'000);
    }
    return false;
  }
  // The frame's left line is one column but several UTF-8 bytes.
  static std::size_t BorderWidth(const std::string& row) {
    return row.rfind("\u2551", 0) == 0 ? 3 : 1;
  }
  bool WaitGone(const std::string& text) { return kelvo_->WaitGone(text); }
  // Contact n's number and call columns as NumberedContact makes them.
  static std::string Fixed(int n) {
    std::string s = std::to_string(n);
    s.resize(8, ' ');
    std::string call = "K" + std::to_string(n);
    call.resize(14, ' ');
    return s + call;
  }

  // A double click on the row of contact n opens the record edit dialog on
  // contact n; Esc returns to the browse window, which shows the row again.
  void ExpectDoubleClickOpensContact(int y, int n) {
    tmux_->DoubleClick(10, y);
    EXPECT_TRUE(tmux_->WaitForText(EditorCounter(n))) << tmux_->CaptureText();
    EXPECT_TRUE(tmux_->WaitForText("K" + std::to_string(n) + " ")) << tmux_->CaptureText();
    EXPECT_TRUE(kelvo_->PressEscape(EditorCounter(n)));
    EXPECT_TRUE(WaitForRow(y, Fixed(n))) << tmux_->CaptureText();
  }
  // The record edit dialog's counter for contact n of this logbook.
  static std::string EditorCounter(int n) {
    return "QSO# " + std::to_string(n) + " of " + std::to_string(kContacts + 1);
  }

  std::unique_ptr<test::KelvoInTmux> kelvo_;
  TmuxSession* tmux_ = nullptr;
};

TEST_F(BrowseInTmux, BrowseWindowPagesScrollsAndCloses) {
  tmux_->SendKeys({"F4"});
  ASSERT_TRUE(tmux_->WaitForText(LogPath())) << tmux_->CaptureText();
  EXPECT_TRUE(WaitForRow(2, "        Station       Date")) << tmux_->CaptureText();
  EXPECT_TRUE(WaitForRow(kFirstDataRow, Fixed(1) + "07/04/94  12:34  SSB")) << tmux_->CaptureText();

  tmux_->SendKeys({"NPage"});
  EXPECT_TRUE(WaitForRow(kFirstDataRow, Fixed(21))) << tmux_->CaptureText();
  tmux_->SendKeys({"Right", "Right"});
  EXPECT_TRUE(WaitForRow(3, "No.     Call          /dd/yy  Time")) << tmux_->CaptureText();
  EXPECT_TRUE(WaitForRow(kFirstDataRow, Fixed(21) + "/04/94  12:34")) << tmux_->CaptureText();

  ExpectDoubleClickOpensContact(kFirstDataRow + 1, 22);

  tmux_->SendKeys({"F3"});
  EXPECT_TRUE(WaitGone("Station")) << tmux_->CaptureText();
  EXPECT_TRUE(WaitGone(LogPath())) << tmux_->CaptureText();
}

TEST_F(BrowseInTmux, BrowseStartNearTheEndShowsTheLastPageAndTheCloseIconCloses) {
  tmux_->SendKeys({"F6"});
  ASSERT_TRUE(tmux_->WaitForText("Browse Start No")) << tmux_->CaptureText();
  tmux_->SendText("295");
  tmux_->SendKeys({"Enter"});
  EXPECT_TRUE(WaitForRow(kFirstDataRow, Fixed(282))) << tmux_->CaptureText();
  EXPECT_TRUE(WaitForRow(22, Fixed(300))) << tmux_->CaptureText();
  tmux_->Click(3, 1);
  EXPECT_TRUE(WaitGone(LogPath())) << tmux_->CaptureText();
}

TEST_F(BrowseInTmux, CallSearchStepsThroughBothMatchesBeforeTheEnd) {
  tmux_->SendKeys({"M-c"});
  ASSERT_TRUE(tmux_->WaitForText("Call Sign")) << tmux_->CaptureText();
  tmux_->SendText("w1aw");
  ASSERT_TRUE(tmux_->WaitForText("W1AW")) << tmux_->CaptureText();
  // Contacts 40 and 120 open in turn; after each the search dialog comes back.
  for (int n : {40, 120}) {
    tmux_->SendKeys({"Enter"});
    EXPECT_TRUE(tmux_->WaitForText(EditorCounter(n))) << tmux_->CaptureText();
    EXPECT_TRUE(kelvo_->PressEscape(EditorCounter(n)));
    EXPECT_TRUE(tmux_->WaitForText("Call Sign")) << tmux_->CaptureText();
  }
  tmux_->SendKeys({"Enter"});
  EXPECT_TRUE(tmux_->WaitForText("Call Not Found")) << tmux_->CaptureText();
  // OK starts over; the next Accept finds contact 40 again.
  tmux_->SendKeys({"Enter"});
  EXPECT_TRUE(WaitGone("Call Not Found")) << tmux_->CaptureText();
  tmux_->SendKeys({"Enter"});
  EXPECT_TRUE(tmux_->WaitForText(EditorCounter(40))) << tmux_->CaptureText();
  EXPECT_TRUE(kelvo_->PressEscape(EditorCounter(40)));
  EXPECT_TRUE(tmux_->WaitForText("Call Sign")) << tmux_->CaptureText();
  EXPECT_TRUE(kelvo_->PressEscape("Call Sign"));
}

}  // namespace
}  // namespace kelvo
