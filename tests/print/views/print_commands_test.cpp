/*
 * Drives the print commands through a terminal session with typed keys, then checks the screens
 * shown and the output file. CommandRun joins the print fixture's setup, log and paths with a
 * TestSession. Each test stores its contacts and sets the printer before Start, then answers the
 * prompts that the command puts up.
 */
#include "print/views/print_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/print/print_fixture.h"
#include "tui/testing/test_session.h"

namespace kelvo::print_views {
namespace {

using test::TestSession;

struct CommandRun : print::PrintFixture {
  TestSession s;
  CommandRun() { unsetenv("KELVO_LPT1"); }  // LPT1.PRN in the program directory
  void Start(void (*command)(const PrintContext&)) {
    // The lambda holds this, so the fixture data must outlive the session; it does, as the member
    // s is destroyed before the base class.
    s.Start([this, command] {
      tui::Application app(s.Screen(), s.Input(), s.Clock());
      command(PrintContext{app, setup, dir.Path(), log, {}, bands, names});
    });
  }
};

TEST(PrintCommandsTest, SelectedQsosAsksForNumbersAndPrintsThoseInsideTheLogbook) {
  CommandRun r;
  for (const char* call : {"K9AAA", "K9BBB", "K9CCC"}) r.Store(print::Contact(call));
  r.Start(LogSelectedCommand);
  ASSERT_TRUE(r.s.Shows("Log Print -> Number Selection"));
  EXPECT_TRUE(r.s.Shows("QSO # 1:"));
  EXPECT_TRUE(r.s.Shows("QSO # 9:"));
  // Only three contacts exist, so 7 is skipped; entering 3 before 1 shows that printing keeps the
  // order of entry.
  r.s.Type("3");
  r.s.Press(KeyCode::Tab);
  r.s.Type("7");
  r.s.Press(KeyCode::Tab);
  r.s.Type("1");
  r.s.Press(KeyCode::Enter);
  r.s.Finish();
  std::vector<std::string> numbers;
  for (const std::string& line : r.PrintedLines())
    if (!line.empty() && line[0] >= '1' && line[0] <= '9') numbers.push_back(line.substr(0, 2));
  EXPECT_EQ(numbers, (std::vector<std::string>{"3 ", "1 "}));
}

TEST(PrintCommandsTest, APageTooShortIsRefusedBeforeTheRangeIsAsked) {
  CommandRun r;
  // One line below the 23 that a card needs.
  r.setup.printer.LinesPerPage = 22;
  r.Store(print::Contact("K9AAA"));
  r.Start([](const PrintContext& c) { CardRangeCommand(c, print::CardKind::Card); });
  ASSERT_TRUE(r.s.Shows("Lines Per Page Too Small"));
  EXPECT_TRUE(r.s.Shows("A QSL card needs 23 lines per page;"));
  r.s.Press(KeyCode::Enter);
  EXPECT_TRUE(r.s.Finished());
  EXPECT_FALSE(FileExists(r.OutputPath()));
}

TEST(PrintCommandsTest, PageFeedAsksForEachSheetAndEscapeEndsTheLogPrint) {
  CommandRun r;
  r.setup.printer.PaperFeed = 1;
  r.setup.printer.LinesPerPage = 7;
  for (const char* call : {"K9AAA", "K9BBB", "K9CCC"}) r.Store(print::Contact(call));
  r.Start(
      [](const PrintContext& c) { LogByQslCommand(c, print::QslReceivedFilter::NotConfirmed); });
  ASSERT_TRUE(r.s.Shows("Please Insert Page"));
  r.s.Press(KeyCode::Enter);
  ASSERT_TRUE(r.s.Shows("Please Insert Page"));
  r.s.Press(KeyCode::Esc);
  EXPECT_TRUE(r.s.Finished());
  // Esc at the second prompt leaves only the first sheet, 7 lines as LinesPerPage sets.
  EXPECT_EQ(r.PrintedLines().size(), 7u);
}

}  // namespace
}  // namespace kelvo::print_views
