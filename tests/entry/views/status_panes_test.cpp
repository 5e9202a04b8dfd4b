/*
 * Checks the panes that tell whether a contact's country and zone are new, read from the screen at
 * fixed rows and columns. A test logs one earlier contact and types a new one, leaving each field
 * with Tab so that its check runs and the panes follow.
 */
#include "entry/views/status_panes.h"

#include "entry_fixture.h"

namespace kelvo::entry_test {
namespace {

using test::TestSession;

class StatusPanesTest : public EntryFixture {};

// Screen rows of the panes: worked-before at dialog rows 8..9 from column 2,
// band status at 11..13 from column 3, zone grid at 15..17 from column 2.
TEST_F(StatusPanesTest, CountryWorkedOnAnotherBandAndANewCountry) {
  Log({"W1AW", "CW", "7.010", "Wland", "05", "08"});
  struct Case {
    std::string call;
    std::string worked0;
    std::string worked1;
    std::string cells;
  };
  const std::string kNew = "New Country";
  // Wland was worked on 40 m CW. For W2XY on 20 m CW only the band and mode line says New Country,
  // with W under 40 and N under 20. Kland was not worked at all, so for K1AB both lines say it.
  for (const Case& c :
       {Case{"W2XY", std::string(20, ' '), kNew, " _  _  W  _  N  _  _  _  _  _ _  _   _"},
        Case{"K1AB", kNew, kNew, " _  _  _  _  N  _  _  _  _  _ _  _   _"}}) {
    SCOPED_TRACE(c.call);
    TestSession s;
    OpenEditor(s, 2);
    s.Type(c.call);
    s.Press(KeyCode::Tab);
    s.Type("CW");
    s.Press(KeyCode::Tab);
    s.Type("14.025");
    s.Press(KeyCode::Tab);
    EXPECT_EQ(At(s, 8, 2, 13), "AllBand/Mode:");
    EXPECT_EQ(At(s, 8, 22, 11), c.worked0 == kNew ? kNew : std::string(11, ' '));
    EXPECT_EQ(At(s, 9, 2, 20), "20 / CW:            ");
    EXPECT_EQ(At(s, 9, 22, 11), c.worked1);
    EXPECT_EQ(At(s, 12, 3, 40), "160 80 40 30 20 17 15 12 10 6 2 SAM SBM ");
    EXPECT_EQ(At(s, 13, 3, 38), c.cells);
    s.Press(KeyCode::Esc);
    s.Finish();
  }
  // Esc stored neither call, so the node for Kland comes from showing its status alone.
  std::size_t k = summary_.FindCountryNode("Kland");
  ASSERT_NE(k, LogSummary::kNone) << "showing a country never worked adds a zero node";
  EXPECT_EQ(summary_.Countries()[k].counts, CountTable{});
}

TEST_F(StatusPanesTest, ZoneGridAndTitleFollowTheChecks) {
  Log({"W1AW", "CW", "14.010", "Wland", "05", "08", true});
  TestSession s;
  OpenEditor(s, 2);
  s.Type("K1AB");
  s.Press(KeyCode::Tab);
  s.Type("CW");
  s.Press(KeyCode::Tab);
  s.Type("14.025");
  s.Press(KeyCode::Tab);
  EXPECT_EQ(At(s, 11, 3, 28), "Band status for Kland on CW ");
  EXPECT_EQ(At(s, 15, 2, 44), "20/CW    1         2         3         4 CQ ");
  // Cell n stands for zone n: K1AB is in zone 4, and the logged contact confirmed zone 5.
  EXPECT_EQ(At(s, 17, 2, 40), "___NC" + std::string(35, '_')) << "own zone N, zone 5 confirmed";
  EXPECT_EQ(At(s, 8, 43, 11), "New Zone CQ");
  s.Press(Alt('f'));
  s.Type("50");
  s.Press(KeyCode::Tab);  // frequency error
  EXPECT_TRUE(s.Shows("Frequency Error - Please ReEnter"));
  s.Press(KeyCode::Enter);
  s.Press(Alt('c'));
  s.Type("KA");
  s.Press(KeyCode::Tab);  // call error
  s.Press(KeyCode::Enter);
  // Passing through the mode field runs its check again, and the panes are then drawn with the
  // call and the frequency both invalid.
  s.Press(Alt('m'));
  s.Press(KeyCode::Tab);
  EXPECT_EQ(At(s, 11, 3, 28), std::string(28, ' ')) << "title blank once the call is invalid";
  EXPECT_EQ(At(s, 17, 2, 40), std::string(40, '_'));
  s.Press(KeyCode::Esc);
  s.Finish();
}

}  // namespace
}  // namespace kelvo::entry_test
