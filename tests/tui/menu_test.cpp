/*
 * Drives a menu bar with keys, mouse clicks and posted commands, and checks both what it paints
 * and which commands come out of it. The application runs on a program thread inside the test
 * session, while the test thread sends input and reads the screen between steps. Commands that
 * nothing else handles land in `seen`, which the tests compare after Finish has ended the program.
 * A screen check right after a key relies on the session letting the program handle that key
 * first.
 */
#include <gtest/gtest.h>

#include "tests/tui/menu_fixture.h"

namespace kelvo::tui {
namespace {

using Commands = std::vector<Command>;

class MenuTest : public ::testing::Test {
 protected:
  // Row 2 holds the first item of whichever top menu is down. An open Summary box puts "Log
  // Summary" there, which does not match, so only the Log box gives true.
  bool BoxShown() { return s.Row(2).find("Open Log File") != std::string::npos; }
  test::TestSession s;
  Commands seen;
};

TEST_F(MenuTest, F10HighlightsTheBarArrowsMoveAndEnterChoosesTheHighlightedItem) {
  StartMenuApp(s, seen);
  EXPECT_EQ(s.AttrAt(2, 0), attr::kMenuShortcut);  // the hot L while closed
  s.Press(KeyCode::F10);
  EXPECT_EQ(s.AttrAt(1, 0), attr::kMenuSelected) << s.Row(0);
  EXPECT_EQ(s.AttrAt(2, 0), attr::kMenuSelectedShortcut);
  EXPECT_FALSE(BoxShown());
  s.Press(KeyCode::Right);
  EXPECT_EQ(s.AttrAt(1, 0), attr::kMenuNormal);
  EXPECT_EQ(s.AttrAt(7, 0), attr::kMenuSelected);
  s.Press(KeyCode::Left);
  s.Press(KeyCode::Down);  // drops the Log box
  ASSERT_TRUE(BoxShown()) << s.Row(2);
  EXPECT_EQ(s.Row(1).find("┌──"), 0u) << s.Row(1);
  EXPECT_NE(s.Row(4).find("├────"), std::string::npos) << s.Row(4);
  EXPECT_NE(s.Row(2).find("Open Log File   F5 │"), std::string::npos) << s.Row(2);
  EXPECT_EQ(s.AttrAt(2, 2), attr::kMenuSelected);
  // Down skips the separator; End and Home jump; Up wraps round.
  s.Press(KeyCode::Down);
  // The first Down went from Open to Append in row 3; this one passes the separator in row 4 and
  // lands on Edit Record in row 5.
  s.Press(KeyCode::Down);
  EXPECT_EQ(s.AttrAt(2, 5), attr::kMenuSelected) << s.Row(5);
  s.Press(KeyCode::End);
  // Column 3 is read in this row because column 2 holds Quit's hot letter, which has a colour of
  // its own.
  EXPECT_EQ(s.AttrAt(3, 6), attr::kMenuSelected);
  s.Press(KeyCode::Home);
  s.Press(KeyCode::Up);
  EXPECT_EQ(s.AttrAt(3, 6), attr::kMenuSelected);
  // The highlight is on Quit after the wrap, so one more Up reaches Edit Record and Enter sends
  // 113.
  s.Press(KeyCode::Up);
  s.Press(KeyCode::Enter);
  EXPECT_FALSE(BoxShown());
  EXPECT_EQ(s.AttrAt(1, 0), attr::kMenuNormal);
  s.Finish();
  EXPECT_EQ(seen, Commands({113}));
}

TEST_F(MenuTest, AltLetterDropsAMenuAndEscClosesOneLevelAtATime) {
  StartMenuApp(s, seen);
  s.Press(AltKey('u'));
  EXPECT_NE(s.Row(2).find("Log Summary"), std::string::npos) << s.Row(2);
  s.Press(KeyCode::Down);
  s.Press(KeyCode::Enter);  // the submenu opens to the right of its box
  // Both values are byte offsets into the same row, so they show which text is further right
  // although they are not column numbers.
  int boxRight = static_cast<int>(s.Row(3).find("►"));
  int sub = static_cast<int>(s.Row(3).find("Country Statistics"));
  ASSERT_GT(sub, 0) << s.Row(3);
  EXPECT_GT(sub, boxRight);
  s.Press(KeyCode::Esc);
  EXPECT_EQ(s.Row(3).find("Country Statistics"), std::string::npos);
  EXPECT_NE(s.Row(2).find("Log Summary"), std::string::npos);
  s.Press(KeyCode::Esc);
  EXPECT_EQ(s.Row(2).find("Log Summary"), std::string::npos);
  EXPECT_EQ(s.AttrAt(7, 0), attr::kMenuSelected);  // the bar is still open
  s.Press(KeyCode::Enter);
  s.Press(KeyCode::Down);
  s.Press(KeyCode::Enter);
  s.Press(CharKey('c'));  // hot letters are not needed: Enter in the submenu
  // Neither submenu item has a hot letter, so 'c' left the highlight on Country Statistics and
  // Enter sends 131. The two Esc keys after it find the menu already closed.
  s.Press(KeyCode::Enter);
  s.Press(KeyCode::Esc);
  s.Press(KeyCode::Esc);
  EXPECT_EQ(s.AttrAt(7, 0), attr::kMenuNormal) << s.Row(0);
  // A hot letter inside a box chooses its item.
  s.Press(AltKey('u'));
  s.Press(CharKey('b'));
  s.Finish();
  EXPECT_EQ(seen, Commands({131, 138}));
}

TEST_F(MenuTest, MouseOpensTopMenusChoosesItemsAndAClickOutsideCloses) {
  StartMenuApp(s, seen);
  s.Click(8, 0);
  ASSERT_NE(s.Row(2).find("Log Summary"), std::string::npos) << s.Row(2);
  s.Click(8, 3);  // Country Data opens its submenu
  ASSERT_NE(s.Row(4).find("Stations List"), std::string::npos) << s.Row(4);
  int x = static_cast<int>(s.Row(4).find("Stations List"));
  s.Click(x, 4);
  EXPECT_EQ(s.Row(2).find("Log Summary"), std::string::npos);
  s.Click(2, 0);
  ASSERT_TRUE(BoxShown());
  s.Click(40, 12);
  EXPECT_FALSE(BoxShown());
  EXPECT_EQ(s.AttrAt(1, 0), attr::kMenuNormal);
  s.Click(2, 0);
  s.Click(3, 2);
  s.Finish();
  EXPECT_EQ(seen, Commands({132, 110}));
}

TEST_F(MenuTest, ADisabledCommandIsGreyedAndCannotBeChosenByAnyRoute) {
  StartMenuApp(s, seen, [](RecordingApp& a) { a.DisableCommand(111); });
  s.Press(AltKey('l'));
  EXPECT_EQ(s.AttrAt(2, 3), attr::kMenuDisabled) << s.Row(3);
  s.Press(KeyCode::Down);
  EXPECT_EQ(s.AttrAt(2, 3), attr::kMenuSelectedDisabled);
  s.Press(KeyCode::Enter);
  EXPECT_TRUE(BoxShown());  // nothing chosen, the menu stays open
  s.Click(3, 3);
  EXPECT_TRUE(BoxShown());
  s.Press(KeyCode::Esc);
  s.Press(KeyCode::Esc);
  // F2 is bound to 111 in the menu and in the status line, so one key tries both routes.
  s.Press(KeyCode::F2);  // its shortcut with the menu closed
  s.Finish();
  EXPECT_TRUE(seen.empty()) << seen.size();
}

TEST_F(MenuTest, ShortcutKeysFireWithTheMenuClosedAndFromInsideIt) {
  StartMenuApp(s, seen);
  s.Press(AltKey('r'));
  s.Press(Key(KeyCode::F1, kModCtrl));
  s.Press(KeyCode::F10);
  s.Press(AltKey('b'));  // closes the menu and sends Band
  EXPECT_EQ(s.AttrAt(1, 0), attr::kMenuNormal);
  s.Press(AltKey('l'));
  s.Press(KeyCode::F5);
  EXPECT_FALSE(BoxShown());
  s.Finish();
  EXPECT_EQ(seen, Commands({113, 1252, 138, 110}));
}

TEST_F(MenuTest, CloseInputClosesAnOpenMenuAndCmMenuOpensIt) {
  Command result = 0;
  s.Start([&] {
    RecordingApp a(s, seen);
    auto* bar = a.Insert(std::make_unique<MenuBar>(Rect(0, 0, kScreenWidth, 1), TestMenus()));
    // Both events are queued before the loop starts: cmMenu opens the bar, then Down drops the Log
    // box.
    a.PutEvent(Event::MakeCommand(cmMenu));
    a.PutEvent(Event::MakeKey(Key(KeyCode::Down)));
    result = a.Run();
    // Checked on the program thread while the application that owns the bar still exists.
    EXPECT_FALSE(bar->IsOpen());
  });
  EXPECT_TRUE(BoxShown());
  s.Finish();  // Close cancels the menu, then quits the application
  EXPECT_EQ(result, cmQuit);
}

}  // namespace
}  // namespace kelvo::tui
