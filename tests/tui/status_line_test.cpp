/*
 * Checks that the status line shows the items and hint of the current help context, and turns its
 * keys and clicks into commands. The context comes from the highlighted menu item or the open
 * dialog, and it selects one of the fixture's three definitions. Commands left unhandled collect
 * in `seen`, which is compared after Finish.
 */
#include <gtest/gtest.h>

#include "tests/tui/menu_fixture.h"
#include "tui/dialog.h"

namespace kelvo::tui {
namespace {

using Commands = std::vector<Command>;
constexpr int kRow = kScreenHeight - 1;

class StatusLineTest : public ::testing::Test {
 protected:
  test::TestSession s;
  Commands seen;
};

TEST_F(StatusLineTest, ShowsTheItemsAndHintOfTheCurrentHelpContext) {
  StartMenuApp(s, seen);
  EXPECT_EQ(s.Row(kRow).find(" F1 Help  F10 Menu  F2 Append "), 0u) << s.Row(kRow);
  EXPECT_EQ(s.Row(kRow).find("│"), std::string::npos);  // context 0 has no hint
  EXPECT_EQ(s.AttrAt(1, kRow), attr::kMenuShortcut);
  EXPECT_EQ(s.AttrAt(4, kRow), attr::kMenuNormal);
  // An open menu: only the help item, and the hint of the highlighted item.
  s.Press(KeyCode::F10);
  // Highlighting Log sets context 9, which falls in the 1 to 999 definition. Its F2 and F6 items
  // have empty text, so only F1 Help is drawn.
  EXPECT_EQ(s.Row(kRow).find(" F1 Help │ Main Log Commands"), 0u) << s.Row(kRow);
  s.Press(KeyCode::Down);
  EXPECT_EQ(s.Row(kRow).find(" F1 Help │ Open/Select/Create LogBook File"), 0u) << s.Row(kRow);
  s.Press(KeyCode::Esc);
  s.Press(KeyCode::Esc);
  EXPECT_EQ(s.Row(kRow).find(" F1 Help  F10 Menu"), 0u) << s.Row(kRow);
  s.Finish();
}

TEST_F(StatusLineTest, AHintLongerThanTheRoomIsCutBeforeTheMemoryColumns) {
  Command result = 0;
  s.Start([&] {
    RecordingApp a(s, seen);
    a.SetStatusLine(std::make_unique<StatusLine>(Rect(0, kRow, kScreenWidth, kScreenHeight),
                                                 TestStatusDefs(), TestHint));
    Dialog d(Rect(10, 5, 40, 12), "D");
    // Context 1000 selects the third definition, with the full set of items and a hint of 70
    // letters.
    d.SetHelpCtx(1000);
    result = a.ExecDialog(d);
  });
  // RowBytes gives one byte per cell, so string positions can be compared with columns such as
  // kHintEnd.
  std::string row = s.RowBytes(kRow);
  EXPECT_EQ(row.find(" F1 Help  F10 Menu  F2 Append \xB3 HHH"), 0u) << s.Row(kRow);
  EXPECT_EQ(row[StatusLine::kHintEnd - 1], 'H');
  EXPECT_EQ(row.substr(StatusLine::kHintEnd),
            std::string(kScreenWidth - StatusLine::kHintEnd, ' '));
  s.Finish();
  // Finish ends the dialog that is still open, and ExecDialog reports that as a cancel.
  EXPECT_EQ(result, cmCancel);
}

TEST_F(StatusLineTest, KeysOfTheCurrentDefinitionBecomeCommandsVisibleOrNot) {
  StartMenuApp(s, seen);
  s.Press(KeyCode::F6);  // invisible item
  s.Press(KeyCode::F1);
  s.Press(KeyCode::F3);  // in no definition: nothing
  s.Press(AltKey('l'));
  s.Press(KeyCode::F6);  // works inside the menu too and closes it
  EXPECT_EQ(s.Row(2).find("Open Log File"), std::string::npos);
  s.Click(12, kRow);  // " F10 Menu " spans columns 10-19
  // The click sends cmMenu, which the menu bar handles, so it is missing from `seen`.
  EXPECT_EQ(s.AttrAt(1, 0), attr::kMenuSelected);
  s.Press(KeyCode::Esc);
  s.Click(23, kRow);
  s.Finish();
  EXPECT_EQ(seen, Commands({200, cmHelp, 200, 111}));
}

TEST_F(StatusLineTest, ADisabledCommandGreysItsItemAndItsKeyPassesOn) {
  StartMenuApp(s, seen, [](RecordingApp& a) {
    a.DisableCommand(111);
    a.DisableCommand(200);
  });
  // Column 22 is the blank between "F2" and "Append": the whole item is greyed, not just its text.
  EXPECT_EQ(s.AttrAt(22, kRow), attr::kMenuDisabled) << s.Row(kRow);
  EXPECT_EQ(s.AttrAt(1, kRow), attr::kMenuShortcut);
  // With 200 disabled the status line does not turn F6 into a command, and nothing else in this
  // application claims the key.
  s.Press(KeyCode::F6);
  s.Click(23, kRow);
  s.Finish();
  EXPECT_TRUE(seen.empty()) << seen.size();
}

}  // namespace
}  // namespace kelvo::tui
