/*
 * Runs the country choice dialog three times in one session and steers it by keys. Enter on a slot
 * beyond the candidates' count brings the dialog up again, while Esc returns the selection even
 * then. The state object carries the selection from one call to the next, so the key counts below
 * depend on each other.
 */
#include <gtest/gtest.h>

#include "lists/views/country_select_dialog.h"
#include "tests/lists/views/country_views_fixture.h"
#include "tui/testing/test_session.h"

namespace kelvo::lists_views {
namespace {

// The dialog stands at desktop columns 12..67 from desktop row 3 (screen
// row 4); its radio buttons start at its column 7, row 4, one per row, with
// the mark in the third column of each " ( ) ".
constexpr int kFirstButtonRow = 4 + 4, kMarkColumn = 12 + 7 + 2;
constexpr std::uint8_t kMark = 0x07;

// Buttons count from 0 while ChooseCountry's results count from 1, so button 6 stands for result
// 7; its mark is at screen row 14, column 21.
bool Marked(test::TestSession& s, int button) {
  return static_cast<std::uint8_t>(s.RowBytes(kFirstButtonRow + button)[kMarkColumn]) == kMark;
}

TEST(CountrySelectTest, ChoiceBeyondTheCandidatesShowsTheDialogAgain) {
  CountryCandidates candidates;
  candidates.slots[0] = CountryRow("Q00", "QZZ", "Qland");
  candidates.slots[1] = CountryRow("QH60", "QH6Z", "Hiland", "31", "61");
  candidates.count = 2;
  std::vector<std::size_t> chosen;
  test::TestSession s;
  s.Start([&] {
    tui::Application app(s.Screen(), s.Input(), s.Clock());
    CountrySelectState state;
    for (int call = 0; call < 3; ++call) chosen.push_back(ChooseCountry(app, candidates, state));
  });
  ASSERT_TRUE(s.Shows("Country Select"));
  EXPECT_TRUE(s.Shows("Country, Contynent, Zone CQ, ITU "));
  EXPECT_TRUE(s.Shows("Qland EU 14 28"));
  EXPECT_TRUE(s.Shows("Hiland EU 31 61"));
  EXPECT_TRUE(s.Shows("Unknown Country ** ** **")) << "a slot beyond the count";
  EXPECT_TRUE(Marked(s, 0)) << "the first button the first time";

  for (int i = 0; i < 6; ++i) s.Press(KeyCode::Down);
  s.Press(KeyCode::Enter);
  ASSERT_EQ(chosen.size(), 0u) << "the seventh holds no candidate";
  EXPECT_TRUE(s.Shows("Country Select"));
  EXPECT_TRUE(Marked(s, 6)) << "shown again on the seventh";
  for (int i = 0; i < 5; ++i) s.Press(KeyCode::Up);
  s.Press(KeyCode::Enter);
  ASSERT_EQ(chosen.size(), 1u);

  EXPECT_TRUE(Marked(s, 1)) << "the next dialog starts on the previous choice";
  s.Press(KeyCode::Enter);
  // From button 1, five steps reach button 6; Esc then returns 7 although count is 2.
  for (int i = 0; i < 5; ++i) s.Press(KeyCode::Down);
  s.Press(KeyCode::Esc);
  s.Finish();
  EXPECT_EQ(chosen, (std::vector<std::size_t>{2, 2, 7}))
      << "Escape takes the selection as it stands";
}

}  // namespace
}  // namespace kelvo::lists_views
