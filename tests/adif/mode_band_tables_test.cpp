// The mode table others share, and the frequency text an ADIF frequency
// becomes.
#include <gtest/gtest.h>

#include "adif/adif_bands.h"
#include "adif/mode_mapping.h"

namespace kelvo {
namespace {

// Expected values are one-based rows of the mode table, and 0 means no row. Names alone decide
// here: FT8 gives 0 with the default table, although the next test finds row 4 for it through its
// mode group.
TEST(ModeMapping, ForeignNamesToTheLogbooksSix) {
  ModeTable modes;
  SetDefaultModes(modes);
  ModeTable withFt8 = modes;
  // Replaces FM, which the default table has in row 6, so FT8 is found by its own name and gives
  // 6.
  withFt8.Name(6) = "FT8";
  const ModeOverrides ft8ToPck = {{"FT8", "PCK"}};
  struct Case {
    const char* mode;
    const char* submode;
    const ModeTable& table;
    // A `{}` in a row makes a temporary that this reference keeps alive as long as `cases`, since
    // the aggregate is initialised with braces.
    const ModeOverrides& overrides;
    int expected;
  } cases[] = {
      {"SSB", "USB", modes, {}, 1},    {"SSB", "LSB", modes, {}, 1},
      {"ssb", "", modes, {}, 1},       {"CW", "", modes, {}, 2},
      {"RTTY", "ASCI", modes, {}, 3},  {"PKT", "", modes, {}, 4},
      {"FM", "", modes, {}, 6},        {"FT8", "", modes, {}, 0},
      {"MFSK", "FT4", modes, {}, 0},   {"PSK", "PSK31", modes, {}, 0},
      {"FT8", "", modes, ft8ToPck, 4}, {"FT8", "", withFt8, {}, 6},
      {"", "", modes, {}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LogbookModeFor(c.mode, c.submode, c.table, c.overrides), c.expected)
        << c.mode << "/" << c.submode;
}

TEST(ModeMapping, ByModeGroupWhenNoNameFits) {
  ModeTable modes;
  SetDefaultModes(modes);
  ModeTable noPck = modes;
  // Without PCK the data group has no row to fall back on, so FT8 gives 0 but still reports its
  // group, while PSK31 finds row 4 by the name PSK.
  noPck.Name(4) = "PSK";
  // The key may be a mode group instead of a mode: FT8 goes to row 3, with both the group and the
  // override reported.
  const ModeOverrides dataToRtty = {{"DATA", "RTTY"}};
  // Two mappings for one mode: the table has no NONE, so the first is passed over and the second
  // gives FM, row 6.
  const ModeOverrides toNowhere = {{"FT8", "NONE"}, {"FT8", "FM"}};
  struct Case {
    const char* mode;
    const char* submode;
    const ModeTable& table;
    const ModeOverrides& overrides;
    int expected;
    // None also comes with mode 0 when neither a name nor a group fits, as for XYZ.
    ModeGroup group;  // None: a name decided
    bool byOverride;
  } cases[] = {
      {"FT8", "", modes, {}, 4, ModeGroup::Data, false},
      {"MFSK", "FT4", modes, {}, 4, ModeGroup::Data, false},
      {"SSB", "USB", modes, {}, 1, ModeGroup::None, false},
      {"DIGITALVOICE", "C4FM", modes, {}, 1, ModeGroup::Phone, false},
      {"FAX", "", modes, {}, 1, ModeGroup::Image, false},
      {"FT8", "", modes, dataToRtty, 3, ModeGroup::Data, true},
      {"FT8", "", modes, toNowhere, 6, ModeGroup::None, true},
      {"FT8", "", noPck, {}, 0, ModeGroup::Data, false},
      {"PSK", "PSK31", noPck, {}, 4, ModeGroup::None, false},
      {"XYZ", "", modes, {}, 0, ModeGroup::None, false},
  };
  for (const Case& c : cases) {
    const ModeMatch m = MatchLogbookMode(c.mode, c.submode, c.table, c.overrides);
    EXPECT_EQ(m.mode, c.expected) << c.mode << "/" << c.submode;
    EXPECT_EQ(m.group, c.group) << c.mode << "/" << c.submode;
    EXPECT_EQ(m.byOverride, c.byOverride) << c.mode << "/" << c.submode;
  }
}

TEST(ModeMapping, TheMappingFile) {
  std::vector<int> bad;
  const ModeOverrides read = ParseModeMappings(
      "# FT8 with the digital mode\r\n ft8 = RTTY \n\nDATA=PCK # the rest\n"
      "no mapping\n=SSB\n",
      &bad);
  // Names come back trimmed and in upper case, in file order, with the carriage return and the
  // trailing remark dropped.
  EXPECT_EQ(read, (ModeOverrides{{"FT8", "RTTY"}, {"DATA", "PCK"}}));
  EXPECT_EQ(bad, (std::vector<int>{5, 6}));
}

// A name that is an ADIF submode comes back with its parent mode, as FT4 with MFSK; an unknown
// name leaves both texts empty.
TEST(ModeMapping, LogbookNamesToAdif) {
  struct Case {
    const char* name;
    const char* mode;
    const char* submode;
  } cases[] = {{"SSB", "SSB", ""},    {"PCK", "PKT", ""},   {"FT4", "MFSK", "FT4"},
               {"USB", "SSB", "USB"}, {"SSTV", "SSTV", ""}, {"XYZ", "", ""}};
  for (const Case& c : cases) {
    const ForeignMode m = AdifModeOf(c.name);
    EXPECT_EQ(m.mode, c.mode) << c.name;
    EXPECT_EQ(m.submode, c.submode) << c.name;
  }
}

TEST(AdifBands, FrequencyTextAndBands) {
  struct Case {
    const char* mhz;
    const char* text;  // nullptr: none
    // True only when digits other than trailing zeros are lost: 144.17412 shortened to seven
    // characters is cut, 14.35000 is not.
    bool cut;
  } cases[] = {
      {"14.074000", "14.074", false}, {"14", "14.0", false},          {"007.0100", "7.01", false},
      {".5", "0.5", false},           {"144.17412", "144.174", true}, {"14.35000", "14.35", false},
      {"1296000.5", nullptr, false},  {"14,074", nullptr, false},     {"", nullptr, false}};
  for (const Case& c : cases) {
    // Starts as true so that the cases expecting false show that the call sets it.
    bool cut = true;
    auto text = FrequencyText(c.mhz, 7, cut);
    ASSERT_EQ(text.has_value(), c.text != nullptr) << c.mhz;
    if (text) {
      EXPECT_EQ(*text, c.text) << c.mhz;
      EXPECT_EQ(cut, c.cut) << c.mhz;
    }
  }
  BandTable bands;
  SetDefaultBands(bands);
  EXPECT_EQ(AdifBandOfRow(bands, 1), "160m");
  EXPECT_EQ(AdifBandOfRow(bands, 10), "6m");
  EXPECT_EQ(AdifBandOfRow(bands, 12), "");  // the satellite rows have no ADIF band
  // The band name matches in either case, and a band without a row, such as 60m, gives 0.
  EXPECT_EQ(RowOfAdifBand(bands, "20M"), 5);
  EXPECT_EQ(RowOfAdifBand(bands, "60m"), 0);
}

}  // namespace
}  // namespace kelvo
