#include "spots/views/spots_window.h"

#include <gtest/gtest.h>

#include <atomic>

#include "tests/entry/views/entry_fixture.h"

namespace kelvo::entry_test {
namespace {

using test::TestSession;

// Qland (Q) worked on 20 m CW and confirmed, Wland (W) worked on 40 m,
// Kland (K) never worked.
class SpotsWindowTest : public EntryFixture {
 protected:
  SpotsWindowTest() {
    Log({"Q1AA", "CW", "14.025", "Qland", "14", "28", true});
    Log({"W1AA", "CW", "7.005", "Wland", "05", "08"});
  }

  void Add(const std::string& line, std::int64_t at) { ASSERT_TRUE(spots_.AddLine(line, at)); }

  // The window on the session's thread; Enter logs through the record edit
  // dialog as the program does.
  void Open(TestSession& s) {
    StartWithContext(s, [this](tui::Application& app, EntryContext& ctx) {
      spots_views::SpotsWindowContext context{
          spots_,
          {countries_, bands_, modes_, summary_},
          [this] { return now_.load(); },
          [&](const ClassifiedSpot& spot) {
            logged_.push_back(spot.line.call);
            OpenNewQsoTyped(
                ctx, {spot.line.call, SpotMhzText(spot.line.hz), SpotModeField(spot, modes_)});
          },
          neededOnly_};
      spots_views::RunSpotsWindow(app, context);
    });
  }

  // Screen row of the window's list row r (the window's frame is screen
  // row 1, the header row 2).
  static int ListRow(int r) { return 3 + r; }

  SpotList spots_;
  std::atomic<std::int64_t> now_{1000};
  bool neededOnly_ = false;
  std::vector<std::string> logged_;
};

TEST_F(SpotsWindowTest, ListsTheSpotsNewestFirstInTheirStatusColours) {
  Add("DX de K1TTT:  14025.0  Q2XYZ  CW  1200Z", 900);  // worked
  Add("DX de K1TTT:  14025.0  W2XYZ  CW  1201Z", 940);  // new band
  Add("DX de K1TTT:  21025.0  K2XYZ  CW  1202Z", 995);  // new country
  Add("DX de K1TTT:  14025.0  ZZ9ZZ  CW  1203Z", 999);  // unknown prefix
  TestSession s;
  Open(s);
  EXPECT_TRUE(s.Row(1).find("DX Spots - All") != std::string::npos) << s.Row(1);
  EXPECT_EQ(s.RowBytes(2).substr(2, spots_views::SpotHeaderText().size()),
            spots_views::SpotHeaderText());
  const std::string rows[] = {
      "   14025.0 ZZ9ZZ       unknown          20  CW                 DXC      1s",
      "   21025.0 K2XYZ       Kland            15  CW     NEW COUNTRY DXC      5s",
      "   14025.0 W2XYZ       Wland            20  CW     NEW BAND    DXC      1m",
      "   14025.0 Q2XYZ       Qland            20  CW     worked      DXC      1m",
  };
  for (int r = 0; r < 4; ++r) EXPECT_EQ(s.RowBytes(ListRow(r)).substr(2, rows[r].size()), rows[r]);
  EXPECT_EQ(s.AttrAt(10, ListRow(0)), 0x70) << "the focused row";
  EXPECT_EQ(s.AttrAt(10, ListRow(1)), StatusAttr(SpotStatus::NewCountry));
  EXPECT_EQ(s.AttrAt(10, ListRow(2)), StatusAttr(SpotStatus::NewBand));
  EXPECT_EQ(s.AttrAt(10, ListRow(3)), 0x07);

  // Needed only; a spot arriving meanwhile shows at the next idle moment.
  s.Press(KeyInput{KeyCode::Char, 'n', kModAlt});
  EXPECT_TRUE(s.Row(1).find("DX Spots - Needed Only") != std::string::npos) << s.Row(1);
  EXPECT_EQ(s.RowBytes(ListRow(0)).substr(13, 5), "K2XYZ");
  EXPECT_EQ(s.RowBytes(ListRow(1)).substr(13, 5), "W2XYZ");
  EXPECT_EQ(s.RowBytes(ListRow(2)).substr(13, 5), "     ");
  Add("DX de K1TTT:  7003.0  Q3XYZ  CW  1204Z", 1000);  // Qland on 40 m: new band
  now_ = 1100;
  s.Tick();
  EXPECT_EQ(s.RowBytes(ListRow(0)).substr(13, 5), "Q3XYZ");
  EXPECT_EQ(s.RowBytes(ListRow(0)).substr(72, 4), "  1m") << s.Row(ListRow(0));
  s.Press(KeyInput{KeyCode::Char, 'a', kModAlt});
  EXPECT_EQ(s.RowBytes(ListRow(1)).substr(13, 5), "ZZ9ZZ");
}

TEST_F(SpotsWindowTest, EnterOpensTheRecordEditDialogOnANewContactFromTheSpot) {
  Add("DX de K1TTT:  7003.5  Q3XYZ  tnx  1204Z", 1000);
  Add("DX de K1TTT:  14250.0  K2XYZ  up 5  1205Z", 1000);
  TestSession s;
  Open(s);
  s.Press(KeyCode::Down);
  s.Press(KeyCode::Enter);
  ASSERT_EQ(logged_, std::vector<std::string>{"Q3XYZ"});
  EXPECT_EQ(At(s, 1, 11, 13), "Q3XYZ        ");
  EXPECT_EQ(At(s, 1, 39, 4), "CW  ") << "the mode of the band segment";
  EXPECT_EQ(At(s, 1, 67, 7), "7.0035 ") << "the frequency in MHz";
  EXPECT_EQ(At(s, 11, 3, 28), "Band status for Qland on CW ") << "the call's checks ran";
  EXPECT_EQ(s.Row(ListRow(1)).find("NEW BAND"), std::string::npos) << "the dialog covers the list";
  // The saved contact changes the spot's status at once.
  s.Press(Alt('a'));
  s.Press(KeyCode::Esc);
  ASSERT_TRUE(s.Shows("DX Spots - All"));
  EXPECT_EQ(s.RowBytes(ListRow(1)).substr(13, 5), "Q3XYZ");
  EXPECT_NE(s.Row(ListRow(1)).find("NOT CFM"), std::string::npos) << s.Row(ListRow(1));
  EXPECT_EQ(log_.NextRecordNo(), 4);
}

}  // namespace
}  // namespace kelvo::entry_test
