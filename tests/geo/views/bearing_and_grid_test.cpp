#include <gtest/gtest.h>

#include <string>

#include "geo/views/bearing_and_grid_command.h"
#include "tui/application.h"
#include "tui/testing/test_session.h"

namespace kelvo::geo_views {
namespace {

using test::TestSession;

// The results window stands at desktop columns 15..64 from desktop row 1,
// which is screen row 2; its own rows and columns count from its corner.
constexpr int kWindowLeft = 15, kWindowTop = 2;

std::string WindowText(TestSession& s, int row, int column, std::size_t length) {
  return s.RowBytes(kWindowTop + row)
      .substr(static_cast<std::size_t>(kWindowLeft + column), length);
}

struct Points {
  std::string name1, lat1, lon1, name2, lat2, lon2;
};

// Types the six fields in dialog order: each field comes up with its
// content selected, so typing replaces it. The focus stays in the last one.
void TypePoints(TestSession& s, const Points& p) {
  bool first = true;
  for (const std::string* text : {&p.name1, &p.lat1, &p.lon1, &p.name2, &p.lat2, &p.lon2}) {
    if (!first) s.Press(KeyCode::Tab);
    first = false;
    if (text->empty())
      s.Press(CtrlKey('y'));
    else
      s.Type(*text);
  }
}

struct CommandRun {
  TestSession s;
  GreatCircleData data;
  SetupData setup;
  bool printed = false;

  void Start() {
    s.Start([this] {
      tui::Application app(s.Screen(), s.Input(), s.Clock());
      printed = BearingAndGridCommand(app, data, setup);
    });
  }
};

TEST(BearingAndGridTest, AcceptShowsTheResultsRowByRow) {
  struct Case {
    const char* what;
    Points points;
    std::uint16_t unit;
    std::string from, to, shortPath, longPath, distance, grid;
  } cases[] = {
      {"worked example in km",
       {"home", "45.3", "90.7", "london", "51.5", "0.1"},
       0,
       "From: HOME          45.3 N    90.7 W",
       "  To: LONDON        51.5 N     0.1 W",
       "The Short Path Bearing is:   48  Deg",
       "The Long  Path Bearing is:  228  Deg",
       "The Distance is:    6280  KM",
       "Point #2 Grid Sq is:  IO91WM"},
      {"empty point 2 reads 0, nautical miles",
       {"a b", "10", "0", "", "", ""},
       2,
       "From: A B             10 N       0 W",
       "  To:                  0 N       0 W",
       "The Short Path Bearing is:  180  Deg",
       "The Long  Path Bearing is:    0  Deg",
       "The Distance is:     600  N Mi",
       "Point #2 Grid Sq is:  JJ00AA"},
  };
  for (const Case& c : cases) {
    CommandRun run;
    run.setup.switches.DistanceUnit = c.unit;
    run.Start();
    TypePoints(run.s, c.points);
    run.s.Press(AltKey('a'));
    EXPECT_EQ(WindowText(run.s, 4, 8, c.from.size()), c.from) << c.what;
    EXPECT_EQ(WindowText(run.s, 5, 8, c.to.size()), c.to) << c.what;
    EXPECT_EQ(WindowText(run.s, 8, 8, c.shortPath.size()), c.shortPath) << c.what;
    EXPECT_EQ(WindowText(run.s, 10, 8, c.longPath.size()), c.longPath) << c.what;
    EXPECT_EQ(WindowText(run.s, 12, 8, c.distance.size()), c.distance) << c.what;
    EXPECT_EQ(WindowText(run.s, 14, 8, c.grid.size()), c.grid) << c.what;
    EXPECT_EQ(WindowText(run.s, 2, 8, 35), "THE GREAT CIRCLE DISTANCE & BEARING") << c.what;
    run.s.Press(KeyCode::Esc);
    run.s.Finish();
    EXPECT_FALSE(run.printed) << c.what;
  }
}

TEST(BearingAndGridTest, NamesComeBackUpperCasedAndBlankFilled) {
  CommandRun run;
  run.Start();
  TypePoints(run.s, {"jo ann", "45.3", "90.7", "w1aw", "", ""});
  run.s.Press(AltKey('a'));
  // The results window opens on Print. (Alt-P is Escape's: both buttons
  // carry the letter, and the later one takes it.)
  run.s.Press(KeyCode::Enter);
  run.s.Finish();
  EXPECT_TRUE(run.printed);
  EXPECT_EQ(run.data.Point1Name, "JO ANN    ");
  EXPECT_EQ(run.data.Point2Name, "W1AW      ");
  EXPECT_EQ(run.data.Point2Latitude, "0");
  EXPECT_EQ(run.data.Point2Longitude, "0");
}

TEST(BearingAndGridTest, EscapeOrEnterKeepsTheEditedTextsAndComputesNothing) {
  // Escape is the dialog's default button, so Enter in a field closes it too.
  for (KeyInput key : {Key(KeyCode::Esc), Key(KeyCode::Enter)}) {
    CommandRun run;
    run.data.Point1Name = "HOME";
    run.Start();
    EXPECT_EQ(run.s.RowBytes(kWindowTop + 1 + 5).substr(kWindowLeft + 5, 4), "HOME")
        << "point 1's name is loaded into its line";
    TypePoints(run.s, {"x", "1", "2", "y", "3", "4"});
    run.s.Press(key);
    run.s.Finish();
    EXPECT_FALSE(run.printed);
    EXPECT_EQ(run.data.Point1Name, "x");
    EXPECT_EQ(run.data.Point2Longitude, "4");
    EXPECT_EQ(run.data.Distance, "");
    EXPECT_EQ(run.data.GridSquare, "");
  }
}

}  // namespace
}  // namespace kelvo::geo_views
