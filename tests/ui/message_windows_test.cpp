/*
 * Checks notice boxes, wait windows and message panels, first through their pure layout and
 * splitting functions and then as drawn on an in-memory screen. A notice box holds its caller
 * until a key answers it, so those tests start it inside a session, read the screen, press a key
 * and look at the result after Finish. Wait windows and panels return at once and are read
 * straight after they are opened or closed. Rectangles exclude their right and bottom edges, which
 * is why the last frame column and row lie one before them.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tui/application.h"
#include "tui/testing/test_session.h"
#include "ui/message_panel.h"
#include "ui/notice_box.h"
#include "ui/wait_window.h"

namespace kelvo::ui {
namespace {

using tui::Rect;
constexpr int kDesk = 1;  // the desktop starts on screen row 1

struct LayoutCase {
  const char* text;
  int counted;
  Rect dialog;
  Rect button;
};

// The width is the longest closed line plus 14, centred on 80 columns: 32 characters give 46, from
// (80 - 46) / 2 = 17 to 63. The button is 10 wide and centred in the dialog, (46 - 10) / 2 = 18.
// The third text has no closing separator, so no line counts and the width is the bare 14.
TEST(NoticeLayoutTest, FollowsTheTextLines) {
  const std::string line66(66, 'x');
  const LayoutCase cases[] = {
      {"Call Sign Error - Please ReEnter~", 0, Rect(17, 7, 63, 15), Rect(18, 5, 28, 7)},
      {"Invalid LogBook Name~~Please ReEnter~", 1, Rect(23, 6, 57, 16), Rect(12, 7, 22, 9)},
      {"Dupe Record not Found", 0, Rect(33, 7, 47, 15), Rect(2, 5, 12, 7)},
  };
  for (const auto& c : cases) {
    NoticeLayout l = LayoutNotice(c.text);
    EXPECT_EQ(l.counted, c.counted) << c.text;
    EXPECT_EQ(l.dialog, c.dialog) << c.text;
    EXPECT_EQ(l.button, c.button) << c.text;
  }
  // 66 characters plus 14 make exactly 80, the widest box that still fits the screen.
  NoticeLayout wide = LayoutNotice(line66 + "~");
  EXPECT_EQ(wide.dialog.a.x, 0);
  EXPECT_EQ(wide.dialog.Width(), 80);
}

TEST(NoticeLayoutTest, ATallTextStaysOnTheDesktopWithEveryLineAboveTheButton) {
  std::string text;
  for (int i = 0; i < 17; ++i) text += "line " + std::to_string(i) + "~";
  NoticeLayout l = LayoutNotice(text + "ignored~");
  EXPECT_EQ(l.counted, 16);
  // The columns are taken from the result itself, so this compares only the rows.
  EXPECT_EQ(l.dialog, Rect(l.dialog.a.x, 0, l.dialog.b.x, 23));
  // The bottom edge is exclusive, so a line may end at the row where the button begins but may not
  // share it.
  EXPECT_LT(l.lineBounds[16].b.y, l.button.a.y + 1);
  EXPECT_EQ(l.lines[16], "line 16");
}

TEST(MessageLinesTest, SeparatorsCloseLinesAndLongLinesAreCut) {
  MessageLines l = SplitClosedLines("one~~three~tail", '~');
  EXPECT_EQ(l[0], "one");
  EXPECT_EQ(l[1], "");
  EXPECT_EQ(l[2], "three");
  EXPECT_EQ(l[3], "");  // "tail" has no closing separator
  EXPECT_EQ(SplitClosedLines(std::string(90, 'a') + "~", '~')[0].size(), 80u);
  // The open form keeps what follows the last separator, here an empty fourth item, where the
  // closed form drops it.
  EXPECT_EQ(SplitOpenLines("\n\n Searching \n", '\n'),
            (std::vector<std::string>{"", "", " Searching ", ""}));
}

class NoticeBoxTest : public ::testing::Test {
 protected:
  test::TestSession s;
  tui::Command result = 0;
  tui::HelpContext helpSeen = 0;

  void Show(const std::string& title, const std::string& text, tui::HelpContext help) {
    // The box is still open when Show returns, so the lambda copies title and text; references to
    // the caller's temporaries would dangle by then.
    s.Start([=, this] {
      tui::Application app(s.Screen(), s.Input(), s.Clock());
      app_ = &app;
      result = NoticeBox(app, title, text, help);
      // Cleared while the application still exists, so the pointer never outlasts the object it
      // names.
      app_ = nullptr;
    });
    // Read while the box is up; once the box has returned there is no application to ask and the
    // value is 0.
    helpSeen = app_ ? app_->CurrentHelpCtx() : 0;
  }
  tui::Application* app_ = nullptr;
};

TEST_F(NoticeBoxTest, OneLineBoxStandsWhereTheLayoutSaysAndEnterGivesOk) {
  Show("ERROR", "Call Sign Error - Please ReEnter~", 1044);
  // Frame rows 7..14 of the desktop, columns 17..62.
  EXPECT_EQ(s.RowBytes(kDesk + 7).substr(17, 1), "\xC9") << s.Row(kDesk + 7);
  EXPECT_EQ(s.RowBytes(kDesk + 7).substr(62, 1), "\xBB");
  EXPECT_EQ(s.RowBytes(kDesk + 14).substr(17, 1), "\xC8");
  EXPECT_NE(s.Row(kDesk + 7).find(" ERROR "), std::string::npos);
  // The text on dialog row 2, centred: column 17 + (46 - 32) / 2.
  EXPECT_EQ(s.RowBytes(kDesk + 9).find("Call Sign Error - Please ReEnter"), 24u)
      << s.Row(kDesk + 9);
  // The button on dialog rows 5..6, columns 18..27 of the dialog.
  EXPECT_NE(s.RowBytes(kDesk + 12).substr(17 + 18, 10).find("OK"), std::string::npos)
      << s.Row(kDesk + 12);
  EXPECT_EQ(helpSeen, 1044);
  s.Press(KeyCode::Enter);
  // The result is assigned only after NoticeBox returns, so it is read after Finish.
  s.Finish();
  EXPECT_EQ(result, tui::cmOK);
}

TEST_F(NoticeBoxTest, BlankLineBoxIsTenRowsAndEscGivesCancel) {
  Show("Error", "Invalid LogBook Name~~Please ReEnter~", 0);
  EXPECT_EQ(s.RowBytes(kDesk + 6).substr(23, 1), "\xC9");
  EXPECT_EQ(s.RowBytes(kDesk + 15).substr(23, 1), "\xC8");
  EXPECT_NE(s.Row(kDesk + 8).find("Invalid LogBook Name"), std::string::npos);
  // The empty line between the separators keeps its own row: dialog row 3 is desktop row 6 + 3,
  // and the 32 columns are the 34 of the dialog without its frame.
  EXPECT_EQ(s.RowBytes(kDesk + 9).substr(24, 32), std::string(32, ' '));
  EXPECT_NE(s.Row(kDesk + 10).find("Please ReEnter"), std::string::npos);
  EXPECT_NE(s.Row(kDesk + 13).find("OK"), std::string::npos) << s.Row(kDesk + 13);
  s.Press(KeyCode::Esc);
  s.Finish();
  EXPECT_EQ(result, tui::cmCancel);
}

TEST_F(NoticeBoxTest, TextWithoutSeparatorShowsOnlyTheButton) {
  Show("", "Dupe Record not Found", 0);
  EXPECT_FALSE(s.Shows("Dupe"));
  EXPECT_TRUE(s.Shows("OK"));
  // No key has been pressed, so the session is finished with the box still open.
  s.Finish();
}

TEST(NoticeNotifierTest, ReportsTheOperatorsAnswer) {
  test::TestSession s;
  std::uint16_t answer = 0;
  // References are enough here because the locals live until after Finish, unlike the arguments of
  // Show.
  s.Start([&] {
    tui::Application app(s.Screen(), s.Input(), s.Clock());
    NoticeNotifier notifier(app);
    answer = notifier.Notify("Warning", "Disk Full~", 0);
  });
  EXPECT_TRUE(s.Shows("Disk Full"));
  s.Press(KeyCode::Esc);
  s.Finish();
  EXPECT_EQ(answer, kNoticeCancel);
}

// The wait window and the panel are shown while the caller works without
// the event loop, so these run on the test thread and read the screen.
class ModelessTest : public ::testing::Test {
 protected:
  // The application is built on the three objects declared before it; members are destroyed in
  // reverse order, so it goes first.
  MemoryScreen screen;
  test::ScriptedInput input;
  ManualClock clock;
  tui::Application app{screen, input, clock};
  std::string Row(int y) { return screen.Image().RowBytes(y); }
};

TEST_F(ModelessTest, WaitWindowIsOnTheScreenAtOnceAndGoesAwayOnClose) {
  WaitWindowSlot slot(app);
  const std::string text = "\n\n Searching - Please Wait... \n";
  slot.OpenWaitWindow(text);
  Rect r = WaitWindowBounds(text);
  EXPECT_EQ(r, Rect(22, 8, 57, 15));
  // Interior row 2 (screen row 1 + 8 + 1 + 2), three columns in.
  EXPECT_EQ(Row(kDesk + 11).find("Searching - Please Wait..."),
            static_cast<std::size_t>(22 + 1 + 3 + 1))
      << Row(kDesk + 11);
  EXPECT_EQ(slot.WaitText(), text);
  // Nothing refreshes the screen between this call and the next check, so closing has to redraw by
  // itself.
  slot.CloseWaitWindow();
  EXPECT_EQ(Row(kDesk + 11).find("Searching"), std::string::npos);
  EXPECT_EQ(slot.Open(), nullptr);
}

TEST_F(ModelessTest, LongWaitTextGivesTheFullWidthAndASecondWindowReplacesTheFirst) {
  EXPECT_EQ(WaitWindowBounds(std::string(90, 'w')), Rect(0, 8, 80, 15));
  WaitWindowSlot slot(app);
  slot.OpenWaitWindowAt(17, 8, 63, 15, "\n\n Reading Setup Files - Please Wait... \n");
  slot.OpenWaitWindow("\n\n Packing - Please Wait... \n");
  EXPECT_EQ(Row(kDesk + 11).find("Reading"), std::string::npos);
  EXPECT_NE(Row(kDesk + 11).find("Packing"), std::string::npos);
  // The text checks alone would also pass if the second window merely covered the first; the count
  // shows that the first is gone.
  EXPECT_EQ(app.GetDesktop()->Children().size(), 1u);
}

TEST_F(ModelessTest, AWaitWindowGuardShowsTheWindowForOneOperationEvenWhenItThrows) {
  WaitWindowSlot slot(app);
  try {
    WaitWindowGuard shown(slot, "\n\n Searching - Please Wait... \n");
    EXPECT_NE(Row(kDesk + 11).find("Searching"), std::string::npos);
    // Leaving the try block destroys the guard, and that must close the window before the checks
    // below run.
    throw std::runtime_error("scan failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Row(kDesk + 11).find("Searching"), std::string::npos);
  EXPECT_EQ(slot.Open(), nullptr);
  EXPECT_TRUE(app.GetDesktop()->Children().empty());
}

TEST_F(ModelessTest, MessagePanelCentresItsLines) {
  // The leading newline makes an empty first line, so the text starts on panel row 2, which is
  // desktop row 9 + 2 = 11.
  auto panel = OpenMessagePanel(app, 10, 9, 70, 15, "Message",
                                "\nSaveing The DXCC Country Lis\nPlease Wait\n");
  ASSERT_NE(panel.get(), nullptr);
  EXPECT_NE(Row(kDesk + 9).find(" Message "), std::string::npos);
  // W = 60: "Saveing..." (28) at column 16, "Please Wait" (11) at 24 of the panel.
  EXPECT_EQ(Row(kDesk + 11).find("Saveing The DXCC Country Lis"), 26u) << Row(kDesk + 11);
  EXPECT_EQ(Row(kDesk + 12).find("Please Wait"), 34u) << Row(kDesk + 12);
  panel.Close();
  EXPECT_EQ(panel.get(), nullptr);
  EXPECT_EQ(Row(kDesk + 11).find("Saveing"), std::string::npos);
}

TEST(WaitWindowSlotTest, OutlivingTheApplicationIsSafe) {
  MemoryScreen screen;
  test::ScriptedInput input;
  ManualClock clock;
  auto app = std::make_unique<tui::Application>(screen, input, clock);
  WaitWindowSlot slot(*app);
  slot.OpenWaitWindow("\n wait \n");
  // The application goes while its wait window is open; the slot must then report no window
  // instead of keeping a pointer to it.
  app.reset();
  EXPECT_EQ(slot.Open(), nullptr);
}

}  // namespace
}  // namespace kelvo::ui
