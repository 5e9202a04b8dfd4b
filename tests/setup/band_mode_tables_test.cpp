/*
 * Checks the band and mode tables and the name lists built from them. Rows count from 1; SetName
 * cuts a band name to its row's width, while the build functions cut names for the lists and put
 * "All" and "Mix" last. Edits to the tables are followed by a new build before the lists are read.
 */
#include "setup/band_mode_tables.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(BandModeTablesTest, ThreeCharacterNameIsCutToItsRowsWidth) {
  // Index 0 is a filler because bands start at 1; band 10 keeps one character, so "ABC" becomes
  // "A".
  const char* expected[kBandCount + 1] = {nullptr, "ABC", "AB", "AB", "AB",  "AB",  "AB",
                                          "AB",    "AB",  "AB", "A",  "ABC", "ABC", "ABC"};
  BandTable bands;
  for (int b = 1; b <= kBandCount; ++b) {
    bands.SetName(b, "ABC");
    EXPECT_EQ(bands.Row(b).name, expected[b]) << "band " << b;
  }
  bands.SetName(10, "");
  EXPECT_EQ(bands.Row(10).name, "");
}

TEST(BandModeTablesTest, ListsEndInAllAndMixWhateverTheTablesHold) {
  BandTable bands;
  ModeTable modes;
  SetDefaultBands(bands);
  SetDefaultModes(modes);
  NameLists lists;
  BuildBandNameList(bands, lists);
  BuildModeNameList(modes, lists);
  EXPECT_EQ(lists.Band(1), "160");
  EXPECT_EQ(lists.Band(13), "SBM");
  EXPECT_EQ(lists.Band(14), "All");
  EXPECT_EQ(lists.Mode(3), "RTTY");
  EXPECT_EQ(lists.Mode(7), "Mix");

  // Names that already read "All" and "Mix", and names too long for a list
  // entry, change nothing about the last entries.
  bands.Row(12).name = "All";
  // Writing through Row skips the cut in SetName, so the list build must shorten: "LONGER" to
  // three characters, "PACKET" to four.
  bands.Row(13).name = "LONGER";
  modes.Name(6) = "Mix";
  modes.Name(1) = "PACKET";
  BuildBandNameList(bands, lists);
  BuildModeNameList(modes, lists);
  EXPECT_EQ(lists.Band(13), "LON");
  EXPECT_EQ(lists.Band(14), "All");
  EXPECT_EQ(lists.Mode(1), "PACK");
  EXPECT_EQ(lists.Mode(7), "Mix");
}

TEST(BandModeTablesTest, DefaultsReplaceEditedTables) {
  BandTable bands;
  ModeTable modes;
  bands.Row(3) = {"X", "1", "2"};
  modes.Name(2) = "";
  SetDefaultBands(bands);
  SetDefaultModes(modes);
  EXPECT_EQ(bands.Row(3).name, "40");
  EXPECT_EQ(bands.Row(3).lower, "7.0");
  EXPECT_EQ(bands.Row(3).upper, "7.3");
  EXPECT_EQ(modes.Name(2), "CW");
}

}  // namespace
}  // namespace kelvo
