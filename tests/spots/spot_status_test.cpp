#include "spots/spot_status.h"

#include <gtest/gtest.h>

#include "tests/summary/summary_fixture.h"

namespace kelvo::test {
namespace {

// A logbook whose statistics are known: Fredonia (DA..DR) worked on 20 m
// in CW (confirmed) and SSB (not confirmed), Ruritania (Q) worked on 40 m
// CW, Tiny Isle (QH6, inside Ruritania's range) never worked.
struct SpotStatusTest : SummaryFixture {
  void SetUp() override {
    SummaryFixture::SetUp();
    SaveNew(Form("DA1AA", "CW", "14.025", "Y"));
    SaveNew(Form("DA2BB", "SSB", "14.200"));
    SaveNew(Form("Q1ABC", "CW", "7.005"));
  }

  ClassifiedSpot Classify(const std::string& line) {
    std::optional<SpotLine> spot = ParseSpotLine(line);
    EXPECT_TRUE(spot.has_value()) << line;
    return ClassifySpot(spot.value_or(SpotLine{}), {countries, bands, modes, summary});
  }
};

TEST_F(SpotStatusTest, OneSpotPerStatus) {
  struct Case {
    const char* line;
    SpotStatus status;
    const char* country;
    int band;
    int mode;
  };
  const Case kCases[] = {
      {"DX de K1TTT:  14025.0  QH6ABC  CW  1200Z", SpotStatus::NewCountry, "Tiny Isle", k20m, kCw},
      {"DX de K1TTT:  14025.0  Q1XYZ  tnx  1200Z", SpotStatus::NewBand, "Ruritania", k20m, kCw},
      {"DX de K1TTT:  14085.0  DA5XX  RTTY  1200Z", SpotStatus::NewMode, "Fredonia", k20m, 3},
      {"DX de K1TTT:  14250.0  DA5XX  up 5  1200Z", SpotStatus::NotConfirmed, "Fredonia", k20m,
       kSsb},
      {"DX de K1TTT:  14025.0  DA5XX  CW  1200Z", SpotStatus::Worked, "Fredonia", k20m, kCw},
      {"DX de K1TTT:  14025.0  XX1ABC  CW  1200Z", SpotStatus::Unknown, "unknown", k20m, kCw},
      // 60 m is not in the band table; a country never worked is new all the same.
      {"DX de K1TTT:  5352.0  DA5XX  CW  1200Z", SpotStatus::Unknown, "Fredonia", 0, kCw},
      {"DX de K1TTT:  5352.0  QH6ABC  CW  1200Z", SpotStatus::NewCountry, "Tiny Isle", 0, kCw},
      // A mode the logbook has no name for.
      {"DX de K1TTT:  14074.5  DA5XX  FT8  1200Z", SpotStatus::Unknown, "Fredonia", k20m, 0},
  };
  for (const Case& c : kCases) {
    ClassifiedSpot spot = Classify(c.line);
    EXPECT_EQ(spot.status, c.status) << c.line;
    EXPECT_EQ(spot.country, c.country) << c.line;
    EXPECT_EQ(spot.band, c.band) << c.line;
    EXPECT_EQ(spot.logbookMode, c.mode) << c.line;
  }
}

TEST_F(SpotStatusTest, ASavedContactChangesTheNextSpot) {
  const std::string line = "DX de K1TTT:  14025.0  Q1XYZ  CW  1200Z";
  ASSERT_EQ(Classify(line).status, SpotStatus::NewBand);
  std::int32_t n = SaveNew(Form("Q2DEF", "CW", "14.030"));
  EXPECT_EQ(Classify(line).status, SpotStatus::NotConfirmed);
  SaveEdited(n, [](EntryForm& f) { f.qslReceived = "Y"; });
  EXPECT_EQ(Classify(line).status, SpotStatus::Worked);
}

TEST_F(SpotStatusTest, ACountryWhoseContactsAreDeletedIsNewAgain) {
  const std::string line = "DX de K1TTT:  7005.0  QH6ABC  CW  1200Z";
  chooser.slot = 2;  // QH6 lies in both ranges: the operator picks Tiny Isle
  std::int32_t n = SaveNew(Form("QH6AA", "CW", "14.030"));
  ASSERT_EQ(Classify(line).status, SpotStatus::NewBand);
  Delete(n);
  ASSERT_NE(Node("Tiny Isle"), nullptr);  // the node stays, with zero counts
  EXPECT_EQ(Classify(line).status, SpotStatus::NewCountry);
}

TEST_F(SpotStatusTest, ACopyOfTheCountsClassifiesAsTheOriginal) {
  LogSummary copy = CopyCountryCounts(summary);
  summary.Clear();  // as when the logbook is closed around the terminal
  std::optional<SpotLine> spot = ParseSpotLine("DX de K1TTT:  14250.0  DA5XX  SSB  1200Z");
  ASSERT_TRUE(spot);
  EXPECT_EQ(ClassifySpot(*spot, {countries, bands, modes, copy}).status, SpotStatus::NotConfirmed);
  EXPECT_EQ(ClassifySpot(*spot, {countries, bands, modes, summary}).status, SpotStatus::NewCountry);
}

}  // namespace
}  // namespace kelvo::test
