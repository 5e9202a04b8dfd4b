#include "entry/rig_fill.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kelvo {
namespace {

class RigFillTest : public ::testing::Test {
 protected:
  RigFillTest() {
    SetDefaultBands(bands_);
    SetDefaultModes(modes_);
    BuildBandNameList(bands_, lists_);
    BuildModeNameList(modes_, lists_);
  }
  BandTable bands_;
  ModeTable modes_;
  NameLists lists_;
};

std::string Show(const std::optional<std::string>& s) { return s ? "\"" + *s + "\"" : "nothing"; }

TEST_F(RigFillTest, FrequencyFitsTheFieldAndItsBand) {
  struct Case {
    std::int64_t hz;
    std::optional<std::string> freq;
  };
  const Case cases[] = {
      {14'205'000, "14.2050"},
      {144'300'000, "144.300"},
      {1'296'200'000, "1296.20"},
      // Lower edges match as written in full; upper edges only without the
      // trailing zeros that sort above the band's limit.
      {14'000'000, "14.0000"},
      {14'350'000, "14.35"},
      {2'000'000, "2.0"},
      {10'150'000, "10.15"},
      {148'000'000, "148.0"},
      {14'349'999, "14.3499"},
      // Above an edge, or in no band however written: the full text, which
      // the check refuses.
      {14'350'010, "14.3500"},
      {2'000'500, "2.00050"},
      {5'357'000, "5.35700"},
      {12'345'678'000'000, std::nullopt},
  };
  for (const Case& c : cases) {
    RigFieldTexts t = RigFieldTextsFor({c.hz, "USB"}, bands_, lists_);
    EXPECT_EQ(t.freq, c.freq) << c.hz << " Hz gave " << Show(t.freq);
  }
}

TEST_F(RigFillTest, ModeOnlyWhenTheLogbookHasIt) {
  EXPECT_EQ(RigFieldTextsFor({14'205'000, "LSB"}, bands_, lists_).mode, "SSB");
  EXPECT_EQ(RigFieldTextsFor({14'074'000, "PKTUSB"}, bands_, lists_).mode, "PCK");
  EXPECT_EQ(RigFieldTextsFor({14'205'000, "DSB"}, bands_, lists_).mode, std::nullopt);
  // A logbook whose mode table has no packet mode leaves the field alone.
  modes_.Name(4) = "PSK";
  BuildModeNameList(modes_, lists_);
  EXPECT_EQ(RigFieldTextsFor({14'074'000, "PKTUSB"}, bands_, lists_).mode, std::nullopt);
  EXPECT_EQ(RigFieldTextsFor({14'074'000, "CWR"}, bands_, lists_).mode, "CW");
}

}  // namespace
}  // namespace kelvo
