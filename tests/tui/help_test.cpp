/*
 * Tests the help system in three layers: parsing the help text into topics, laying a topic out as
 * lines and link spans for a given width, and showing it in a window. The parser and layout tests
 * call the functions directly and compare whole pages. The window tests run the help inside a test
 * session, where they follow links, go back and scroll. Most of them share one small help text,
 * while the damaged and long texts are built where they are needed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tui/help_layout.h"
#include "tui/help_window.h"
#include "tui/testing/test_session.h"

namespace kelvo::tui {
namespace {

// A topic line carries its context numbers, separated by commas, and then the title. A link is
// written {text:context}. The titles are out of order and differ in case, so the index test can
// see how they are sorted.
constexpr const char* kHelpText =
    ".topic 1,2 Zeta Overview\n"
    "The log is kept in {record files:30} and the\n"
    "statistics are in {summary files:40}.\n"
    "\n"
    "  Indented line stays apart.\n"
    ".topic 30 Record Files\n"
    "Each contact is one record.\n"
    ".topic 40 alpha summary\n"
    "Totals.\n"
    ".topic 50 Index\n"
    "All topics:\n"
    ".index\n";

TEST(HelpFileTest, TopicsAreFoundByEveryOneOfTheirContexts) {
  HelpFile f = HelpFile::Parse(kHelpText);
  ASSERT_EQ(f.Topics().size(), 4u);
  EXPECT_EQ(f.Topic(2).title, "Zeta Overview");
  // Both contexts lead to the same topic object, not to two equal copies.
  EXPECT_EQ(&f.Topic(1), &f.Topic(2));
  EXPECT_EQ(f.Topic(40).lines, std::vector<std::string>({"Totals."}));
  EXPECT_FALSE(f.Has(99));
  // An unknown context yields a stand-by topic with a message instead of a failure, so Has() is
  // the way to tell whether a topic exists.
  EXPECT_EQ(f.Topic(99).lines, std::vector<std::string>({"No help available in this context."}));
  EXPECT_FALSE(f.Has(hcNoContext));
}

TEST(HelpFileTest, DamagedHeadersAndLinksNeverFailAndKeepWhatCanBeRead) {
  struct Case {
    // Unusable context numbers are dropped and the others kept: "70000,0,12" leaves 12. A link
    // without a usable number stays in the text as written. The last row passes its length, 15
    // bytes of header line and 4 of body, because a plain C string would end at the NUL.
    std::string text;
    std::vector<HelpContext> contexts;  // of the first topic
    std::string shown;                  // the first text line as laid out (width 60)
  } cases[] = {
      {"junk before\n.topic 5 T\nbody", {5}, "body"},
      {".topic abc,7 T\nx", {7}, "x"},
      {".topic 70000,0,12 T\nx", {12}, "x"},
      {".topic\nx", {}, "x"},
      {".topic 5 T\nopen {brace never closed", {5}, "open {brace never closed"},
      {".topic 5 T\n{no number:abc} and {:5} {x:99999}", {5}, "{no number:abc} and {:5} {x:99999}"},
      {".topic 5 T\r\nwindows\r\n", {5}, "windows"},
      {std::string(".topic 5,,6, T\n\x01\xFF\x00z", 19),
       {5, 6},
       std::string("\x01\xFF\x00z", 4)},  // a NUL inside
  };
  for (const Case& c : cases) {
    HelpFile f = HelpFile::Parse(c.text);
    ASSERT_FALSE(f.Topics().empty()) << c.text;
    EXPECT_EQ(f.Topics()[0].contexts, c.contexts) << c.text;
    HelpPage page = LayoutHelpTopic(f, f.Topics()[0], 60);
    ASSERT_FALSE(page.lines.empty()) << c.text;
    // The body is the last line of the page, after any title lines. Just the beginning of that
    // line is compared, as long as the expected text.
    EXPECT_EQ(page.lines.back().substr(0, c.shown.size()), c.shown) << c.text;
    EXPECT_TRUE(page.links.empty()) << c.text;
  }
}

TEST(HelpLayoutTest, ParagraphsWrapAtWordsAndLinksKeepTheirPlaces) {
  HelpFile f = HelpFile::Parse(kHelpText);
  // The two source lines are joined and wrapped anew, and a link that fits on a line moves as a
  // whole. "The log is kept in" has 18 characters; a blank and the 12 of "record files" would make
  // 31, one more than the width, so the link starts the next line.
  HelpPage page = LayoutHelpTopic(f, f.Topic(1), 30);
  std::vector<std::string> expect = {"Zeta Overview",
                                     "",
                                     "The log is kept in",
                                     "record files and the",
                                     "statistics are in",
                                     "summary files.",
                                     "",
                                     "  Indented line stays apart."};
  EXPECT_EQ(page.lines, expect);
  std::vector<HelpLinkSpan> links = {{3, 0, 12, 30}, {5, 0, 13, 40}};
  EXPECT_EQ(page.links, links);
  // A link wider than the line is cut into spans with the same target.
  HelpFile narrow = HelpFile::Parse(".topic 3\nsee {record files:30}.");
  page = LayoutHelpTopic(narrow, narrow.Topic(3), 8);
  EXPECT_EQ(page.lines, std::vector<std::string>({"see", "record f", "iles."}));
  links = {{1, 0, 8, 30}, {2, 0, 4, 30}};
  EXPECT_EQ(page.links, links);
}

TEST(HelpLayoutTest, TheIndexListsEveryTopicSortedByTitle) {
  HelpFile f = HelpFile::Parse(kHelpText);
  HelpPage page = LayoutHelpTopic(f, f.Topic(50), 40);
  // Sorting ignores case, otherwise "alpha summary" would come after the capitals. The index topic
  // lists itself too.
  std::vector<std::string> expect = {
      "Index",          "", "All topics:", "  alpha summary", "  Index", "  Record Files",
      "  Zeta Overview"};
  EXPECT_EQ(page.lines, expect);
  ASSERT_EQ(page.links.size(), 4u);
  EXPECT_EQ(page.links[0].target, 40);
  // A topic with several contexts is linked by its first one, here 1 out of 1 and 2.
  EXPECT_EQ(page.links[3].target, 1);
}

class HelpWindowTest : public ::testing::Test {
 protected:
  void Open(HelpContext ctx) {
    s.Start([this, ctx] {
      Application app(s.Screen(), s.Input(), s.Clock());
      result = ExecHelp(app, file, ctx);
    });
  }
  // Screen row of a text, or -1.
  int RowOf(const std::string& text) {
    auto rows = s.Rows();
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
      if (rows[static_cast<std::size_t>(y)].find(text) != std::string::npos) return y;
    return -1;
  }
  // A test that needs another text must assign it before calling Open().
  HelpFile file = HelpFile::Parse(kHelpText);
  test::TestSession s;
  Command result = 0;
};

TEST_F(HelpWindowTest, TabSelectsLinksAndEnterFollowsTheSelectedOne) {
  Open(1);
  EXPECT_TRUE(s.Shows(" Help "));
  int y = RowOf("record files");
  ASSERT_GE(y, 0);
  int x = static_cast<int>(s.RowBytes(y).find("record files"));
  EXPECT_EQ(s.AttrAt(x, y), ColorOf(Scheme::Cyan, Role::HelpLink));
  s.Press(KeyCode::Tab);
  s.Press(KeyCode::Tab);
  // The first Tab selects the first link, the second Tab the next one, and Shift-Tab returns to
  // the first.
  s.Press(KeyCode::Tab, kModShift);
  EXPECT_EQ(s.AttrAt(x, y), ColorOf(Scheme::Cyan, Role::HelpLinkSelected));
  s.Press(KeyCode::Enter);
  EXPECT_TRUE(s.Shows("Each contact is one record."));
  EXPECT_FALSE(s.Shows("Zeta Overview"));
  s.Press(Key(KeyCode::F1, kModAlt));  // back
  EXPECT_TRUE(s.Shows("Zeta Overview"));
  s.Press(KeyCode::Esc);
  s.Finish();
  EXPECT_EQ(result, cmCancel);
}

TEST_F(HelpWindowTest, ADoubleClickOnAnIndexEntryFollowsIt) {
  Open(50);
  int y = RowOf("alpha summary");
  ASSERT_GE(y, 0);
  int x = static_cast<int>(s.RowBytes(y).find("alpha summary"));
  s.Click(x + 2, y);
  EXPECT_TRUE(s.Shows("All topics:"));  // a single click only selects
  s.DoubleClick(x + 2, y);
  EXPECT_TRUE(s.Shows("Totals."));
  s.Finish();
}

TEST_F(HelpWindowTest, UnknownContextSaysSoAndLongTopicsScroll) {
  std::string longText = ".topic 7 Long\n";
  // The leading blank keeps the lines apart; without it they would be joined into one paragraph
  // and wrapped.
  for (int i = 1; i <= 40; ++i) longText += " line " + std::to_string(i) + "\n";
  file = HelpFile::Parse(longText);
  Open(8);
  EXPECT_TRUE(s.Shows("No help available in this context."));
  s.Finish();

  test::TestSession t;
  t.Start([&] {
    Application app(t.Screen(), t.Input(), t.Clock());
    ExecHelp(app, file, 7);
  });
  EXPECT_TRUE(t.Shows(" line 1 "));
  t.Press(KeyCode::PgDn);
  EXPECT_FALSE(t.Shows(" line 1 "));
  EXPECT_TRUE(t.Shows(" line 17 "));
  t.Press(KeyCode::End);
  EXPECT_TRUE(t.Shows(" line 40"));
  t.Press(KeyCode::Home);
  // The title is the first line of the page and scrolls with the text, so one step down from the
  // top removes it.
  t.Press(KeyCode::Down);
  EXPECT_FALSE(t.Shows("Long"));
  t.Finish();
}

TEST_F(HelpWindowTest, AClickOnTheScrollTrackPagesTowardsTheClick) {
  std::string longText = ".topic 7 Long\n";
  for (int i = 1; i <= 40; ++i) longText += " line " + std::to_string(i) + "\n";
  file = HelpFile::Parse(longText);
  // The 64 x 18 window stands centred on the desktop: its right frame, which
  // holds the bar, is screen column 71; the track runs over rows 5 to 18.
  struct Case {
    const char* what;
    KeyCode start;
    int row;
    const char* shownBefore;
    const char* goneAfter;
  };
  for (Case c : {Case{"above the thumb at the end", KeyCode::End, 14, " line 40", " line 40"},
                 Case{"below the thumb at the top", KeyCode::Home, 7, " line 1 ", " line 1 "}}) {
    // A new session for each case starts the window at the top again.
    test::TestSession t;
    t.Start([&] {
      Application app(t.Screen(), t.Input(), t.Clock());
      ExecHelp(app, file, 7);
    });
    t.Press(c.start);
    EXPECT_TRUE(t.Shows(c.shownBefore)) << c.what;
    t.Click(71, c.row);
    EXPECT_FALSE(t.Shows(c.goneAfter)) << c.what;
    t.Finish();
  }
}

}  // namespace
}  // namespace kelvo::tui
