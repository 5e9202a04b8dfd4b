/*
 * Shows a CountryPane inside a dialog and reads its text back from the screen. The pane draws from
 * the lookup's current country and the own position in the setup, and it leaves both positions in
 * the great circle data it was given. A second test resets the candidates the pane holds, with no
 * application running.
 */
#include "lists/views/country_pane.h"

#include <gtest/gtest.h>

#include "tui/application.h"
#include "tui/dialog.h"
#include "tui/testing/test_session.h"

namespace kelvo::lists_views {
namespace {

TEST(CountryPaneTest, ShowsCountryZonesAndBearingFromTheOwnPosition) {
  CountryLookupState lookup;
  lookup.current = {"",     "",   "Federal Republic Of G", "Western Part", "EU", "28", "14",
                    "51.5", "0.1"};
  SetupData setup;
  setup.switches.Latitude = "45.3";
  setup.switches.Longitude = "90.7";
  GreatCircleData greatCircle;
  greatCircle.Point1Name = "HOME";
  greatCircle.Point2Name = "DX";
  // Declared after the data that the session's lambda refers to, so it is destroyed before them.
  test::TestSession s;
  s.Start([&] {
    tui::Application app(s.Screen(), s.Input(), s.Clock());
    tui::Dialog d(tui::Rect(0, 0, 40, 8), "Entry");
    // On the desktop's row 0 (screen row 1); the pane at the dialog's 1, 1.
    d.Insert(std::make_unique<CountryPane>(tui::Rect(1, 1, 30, 4), lookup, setup, greatCircle));
    app.ExecDialog(d);
  });
  auto paneLine = [&s](int line) { return s.RowBytes(2 + line).substr(1, 29); };
  // Continent, separator, the 21-character name and a blank take 27 of the 29 columns, leaving two
  // for the region.
  EXPECT_EQ(paneLine(0), "EU - Federal Republic Of G We") << "cut to the pane's width";
  EXPECT_EQ(paneLine(1), "Zone CQ 14     Zone ITU 28   ");
  EXPECT_EQ(paneLine(2), "Bearing 48 Deg, 6280  KM     ");
  s.Finish();
  EXPECT_EQ(greatCircle.Point1Latitude, "45.3");
  EXPECT_EQ(greatCircle.Point1Longitude, "90.7");
  EXPECT_EQ(greatCircle.Point2Latitude, "51.5");
  EXPECT_EQ(greatCircle.Point2Longitude, "0.1");
  EXPECT_EQ(greatCircle.Point1Name, "HOME") << "names untouched";
  EXPECT_EQ(greatCircle.Point2Name, "DX");
}

TEST(CountryPaneTest, ResetLeavesOneEmptyCandidate) {
  CountryLookupState lookup;
  SetupData setup;
  GreatCircleData greatCircle;
  CountryPane pane(tui::Rect(0, 0, 29, 3), lookup, setup, greatCircle);
  pane.Candidates().slots[3].name = "Qland";
  pane.Candidates().count = 4;
  pane.ResetCandidates();
  EXPECT_EQ(pane.Candidates().count, 1u);
  // Slots are restored past the new count too, so slots[3] holds no leftover Qland.
  EXPECT_EQ(pane.Candidates().slots[3], ResetCandidateEntry());
}

}  // namespace
}  // namespace kelvo::lists_views
