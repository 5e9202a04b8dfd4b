/*
 * Runs the checks of an entry record's five fields on default and altered tables. A check takes
 * the field's text, writes its verdict and, for frequency and mode, a number into a shared
 * CheckState, and returns the verdict too. The frequency check reads the band table itself, while
 * mode names reach the mode check through lists built from the mode table. Numbers 14 and 7 stand
 * for no band and no mode. BandMatcher is measured by CheckFreq's answers.
 */
#include "checks/field_checks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kelvo {
namespace {

// Tables and name lists as a test starts with them. The lists are filled from the tables, so both
// defaults must be set before the two builds, and a later change to the modes does not reach the
// lists by itself.
struct DefaultTables {
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  DefaultTables() {
    SetDefaultBands(bands);
    SetDefaultModes(modes);
    BuildBandNameList(bands, lists);
    BuildModeNameList(modes, lists);
  }
};

// The text decides, not the number's value: "14.35" is in band 5 but "14.350" in none, and
// "14.025" is in band 5 while "14" gives band 1. Of the single letters, "A" and "B" are bands 12
// and 13.
TEST(FieldChecksTest, FrequencyAgainstTheDefaultBands) {
  struct Case {
    const char* freq;
    int band;  // 14: none
  };
  const Case cases[] = {
      {"14.025", 5},  {"1.85", 1},   {"144.200", 11}, {"50", 14},     {"14", 1},   {"14.35", 5},
      {"14.350", 14}, {"A", 12},     {"B", 13},       {"", 14},       {"1.8", 1},  {"2.0", 1},
      {"2.01", 14},   {"3.7", 2},    {"7.05", 3},     {"10.12", 4},   {"18.1", 6}, {"21.2", 7},
      {"24.9", 8},    {"28.5", 9},   {"52", 10},      {"146.52", 11}, {"a", 14},   {"C", 14},
      {"148.01", 14}, {"1.799", 14},
  };
  DefaultTables t;
  for (const Case& c : cases) {
    CheckState s;
    s.CurrentBand = 3;
    bool valid = CheckFreq(c.freq, t.bands, s);
    EXPECT_EQ(s.CurrentBand, c.band) << '"' << c.freq << '"';
    EXPECT_EQ(valid, c.band != 14) << '"' << c.freq << '"';
    EXPECT_EQ(s.FreqValid, valid) << '"' << c.freq << '"';
  }
}

TEST(FieldChecksTest, LaterMatchingBandWins) {
  DefaultTables t;
  // The default row 1 takes "1.9" too, as "1.8" and "2.0" are both band 1 above. Now two rows
  // match, and the higher number is the result.
  t.bands.Row(7) = {"X", "1.8", "2.0"};
  CheckState s;
  EXPECT_TRUE(CheckFreq("1.9", t.bands, s));
  EXPECT_EQ(s.CurrentBand, 7);
  // An emptied lower limit still does not let an empty text match.
  t.bands.Row(3).lower = "";
  EXPECT_FALSE(CheckFreq("", t.bands, s));
  EXPECT_EQ(s.CurrentBand, 14);
}

// BandMatcher gives CheckFreq's band for every text: texts made of
// digits, points, letters, a NUL and a high byte, up to four characters
// and at the field's full seven, against the default table, a table whose
// limits are prefixes of each other and hold such bytes, and a table with
// a limit longer than seven characters (matched by CheckFreq itself).
TEST(FieldChecksTest, BandMatcherAgreesWithTheFrequencyCheck) {
  using namespace std::string_literals;
  std::vector<std::string> texts = {"14.025",  "144.200", "1.799",  "7.0001",
                                    "28.0000", "1234567", "14.350", "148.01",
                                    ".",       "..",      "0",      "\xff\xff\xff\xff\xff\xff\xff"};
  // Seven characters, so lengths 1 to 4 add 7 + 49 + 343 + 2401 = 2800 texts. 0xFF is negative
  // where char is signed, which shows up a comparison that does not take bytes as unsigned.
  const std::string alphabet = "014.A\xff"s + '\0';
  std::vector<std::string> shorter = {""};
  for (int length = 1; length <= 4; ++length) {
    std::vector<std::string> longer;
    for (const std::string& t : shorter)
      for (char c : alphabet) longer.push_back(t + c);
    texts.insert(texts.end(), longer.begin(), longer.end());
    shorter = std::move(longer);
  }
  texts.push_back("");
  DefaultTables usual;
  DefaultTables odd;
  odd.bands.Row(1) = {"A", "1", "1"};
  odd.bands.Row(2) = {"B", "1", "1.4"};
  // The s suffix keeps the NUL inside the limits: "1\0"s has two characters, where a plain literal
  // turned into a string would end after the "1".
  odd.bands.Row(3) = {"C", "1\0"s, "1\0\xff"s};
  odd.bands.Row(4) = {"D", "", "4"};
  odd.bands.Row(5) = {"E", "\xff", "\xff\xff"};
  odd.bands.Row(6) = {"F", ".", "A.0"};
  odd.bands.Row(7) = {"G", "0.", "0.4"};
  // A length byte beyond the field's width reads as the whole field.
  {
    DefaultTables t;
    const BandMatcher matcher(t.bands);
    const std::uint8_t field[8] = {200, '1', '4', '.', '0', '7', '4', '1'};
    CheckState s;
    CheckFreq("14.0741", t.bands, s);
    // Without a band here, two answers of "none" would agree and the test would prove nothing.
    ASSERT_NE(s.CurrentBand, kNoBand);
    EXPECT_EQ(matcher.BandOfField(field), s.CurrentBand);
  }
  DefaultTables longLimit;
  longLimit.bands.Row(5) = {"H", "14.0", "14.350000"};
  for (const BandTable* table : {&usual.bands, &odd.bands, &longLimit.bands}) {
    const BandMatcher matcher(*table);
    for (const std::string& text : texts) {
      CheckState s;
      CheckFreq(text, *table, s);
      EXPECT_EQ(matcher.Band(text), s.CurrentBand) << '"' << text << '"';
      // As stored: a length byte, then the characters and whatever bytes
      // follow them in the field.
      if (text.size() > BandMatcher::kShortText) continue;
      // The bytes behind the text must not count. "14" with filler 0x2E is stored as 2, '1', '4'
      // and five points, and has to give the band of "14", not that of "14.....".
      for (std::uint8_t junk : {0x00, 0x2E, 0xA5}) {
        std::uint8_t field[8];
        std::memset(field, junk, sizeof field);
        field[0] = static_cast<std::uint8_t>(text.size());
        std::memcpy(field + 1, text.data(), text.size());
        EXPECT_EQ(matcher.BandOfField(field), s.CurrentBand) << '"' << text << "\" " << +junk;
      }
    }
  }
}

// The digit's place matters: "AB:1" passes with its digit fourth, while "1ABC" and "ABCD1" fail
// with it first and fifth. Small letters and blanks, even at the ends, are refused and not
// converted or trimmed.
TEST(FieldChecksTest, CallSigns) {
  struct Case {
    const char* call;
    bool valid;
  };
  const Case cases[] = {
      {"K1A", true},       {"K1", false},   {"ABCD", false},  {"1ABC", false},
      {"1A1", true},       {"W/1A", true},  {"K?1A", true},   {"DL1ABC/P", true},
      {"VE3ABC/MM", true}, {"AB1_", false}, {" K1A", false},  {"K 1A", false},
      {"K1A ", false},     {"k1a", false},  {"ABCD1", false}, {"K.1A", false},
      {"Z9Z", true},       {"/9/", true},   {"@1@", true},    {"", false},
      {"G4ABC#$%", true},  {"AB:1", true},  {"K1[", false},
  };
  for (const Case& c : cases) {
    CheckState s;
    // Starts with the opposite verdict, so the check has to write the flag whether it passes or
    // fails.
    s.CallValid = !c.valid;
    EXPECT_EQ(CheckCall(c.call, s), c.valid) << '"' << c.call << '"';
    EXPECT_EQ(s.CallValid, c.valid) << '"' << c.call << '"';
  }
}

TEST(FieldChecksTest, Modes) {
  struct Case {
    const char* mode;
    int number;  // 7: none
  };
  const Case cases[] = {{"SSB", 1}, {"CW", 2},  {"RTTY", 3}, {"FM", 6},  {"LSB", 7},
                        {"", 7},    {"ssb", 7}, {"SSB ", 7}, {"Mix", 7}, {"RTT", 7}};
  DefaultTables t;
  for (const Case& c : cases) {
    CheckState s;
    s.CurrentMode = 2;
    EXPECT_EQ(CheckMode(c.mode, t.lists, s), c.number != 7) << '"' << c.mode << '"';
    EXPECT_EQ(s.CurrentMode, c.number) << '"' << c.mode << '"';
    EXPECT_EQ(s.ModeValid, c.number != 7) << '"' << c.mode << '"';
  }
}

TEST(FieldChecksTest, ModeComesFromTheListsAndALaterEqualNameWins) {
  DefaultTables t;
  // Name 5 was "AM" until now. The check reads the lists, so "AM" passes until they are rebuilt;
  // then "CW" stands at 2 and 5, and 5 is the result.
  t.modes.Name(5) = "CW";
  CheckState s;
  EXPECT_TRUE(CheckMode("AM", t.lists, s));  // the list is not rebuilt yet
  BuildModeNameList(t.modes, t.lists);
  EXPECT_FALSE(CheckMode("AM", t.lists, s));
  EXPECT_TRUE(CheckMode("CW", t.lists, s));
  EXPECT_EQ(s.CurrentMode, 5);
}

// Month and day are checked each by its own range, without regard to the month's length: "023080"
// passes although February has no 30th. The year may be missing, as in "0101".
TEST(FieldChecksTest, Dates) {
  struct Case {
    const char* date;
    bool valid;
  };
  const Case cases[] = {{"023080", true},  {"133080", false}, {"003080", false}, {"120080", false},
                        {"123280", false}, {"123180", true},  {"010199", true},  {"", false},
                        {"0101", true},    {"01", false},     {"1", false},      {"0131", true},
                        {"1x0580", false}, {"12", false}};
  for (const Case& c : cases) {
    CheckState s;
    s.DateValid = !c.valid;
    EXPECT_EQ(CheckDate(c.date, s), c.valid) << '"' << c.date << '"';
    EXPECT_EQ(s.DateValid, c.valid) << '"' << c.date << '"';
  }
}

// Hour and minute are judged apart, so "2459" passes with hour 24, while "2360" fails on its
// minutes. Minutes may be missing, as in "12", but an empty text fails.
TEST(FieldChecksTest, Times) {
  struct Case {
    const char* time;
    bool valid;
  };
  // Two characters that are not a number count as 0, so "1x00" reads 00:00.
  const Case cases[] = {{"2400", true},  {"2360", false}, {"0000", true}, {"2359", true},
                        {"2500", false}, {"", false},     {"12", true},   {"1", true},
                        {"1x00", true},  {"2459", true},  {"0099", false}};
  for (const Case& c : cases) {
    CheckState s;
    s.TimeValid = !c.valid;
    EXPECT_EQ(CheckTime(c.time, s), c.valid) << '"' << c.time << '"';
    EXPECT_EQ(s.TimeValid, c.valid) << '"' << c.time << '"';
  }
}

TEST(FieldChecksTest, WholeRecordRunsAllFiveChecks) {
  DefaultTables t;
  CheckState s;
  EXPECT_TRUE(CheckAllFields("DL1ABC", "CW", "7.025", "063024", "1830", t.bands, t.lists, s));
  EXPECT_EQ(s.CurrentBand, 3);
  EXPECT_EQ(s.CurrentMode, 2);

  EXPECT_FALSE(CheckAllFields("DL1ABC", "LSB", "50", "063024", "1830", t.bands, t.lists, s));
  EXPECT_TRUE(s.CallValid);
  EXPECT_FALSE(s.ModeValid);
  EXPECT_FALSE(s.FreqValid);
  EXPECT_TRUE(s.DateValid);
  EXPECT_TRUE(s.TimeValid);
  EXPECT_EQ(s.CurrentBand, 14);
  EXPECT_EQ(s.CurrentMode, 7);

  // The state is the one the failed call left behind, so the true mode and frequency flags show
  // that a new run sets them again.
  EXPECT_FALSE(CheckAllFields("DL1ABC", "CW", "7.025", "063024", "2360", t.bands, t.lists, s));
  EXPECT_FALSE(s.TimeValid);
  EXPECT_TRUE(s.CallValid && s.ModeValid && s.FreqValid && s.DateValid);
}

TEST(FieldChecksTest, ClearingForANewRecord) {
  CheckState s;
  s.CallValid = s.ModeValid = s.FreqValid = s.DateValid = s.TimeValid = true;
  s.CurrentBand = 9;
  s.CurrentMode = 4;
  // Clearing puts band and mode back to 1, not to 14 and 7, so after it the flags and not the
  // numbers tell that nothing has passed a check.
  s.ClearForNewRecord();
  EXPECT_FALSE(s.CallValid || s.ModeValid || s.FreqValid || s.DateValid || s.TimeValid);
  EXPECT_EQ(s.CurrentBand, 1);
  EXPECT_EQ(s.CurrentMode, 1);
}

TEST(FieldChecksTest, RunFieldCheckRunsThatFieldsCheck) {
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  SetDefaultBands(bands);
  SetDefaultModes(modes);
  BuildModeNameList(modes, lists);
  CheckState s;
  EXPECT_TRUE(RunFieldCheck(EntryField::Freq, "14.025", bands, lists, s));
  EXPECT_EQ(s.CurrentBand, 5);
  EXPECT_TRUE(RunFieldCheck(EntryField::Mode, "PCK", bands, lists, s));
  EXPECT_EQ(s.CurrentMode, 4);
  EXPECT_FALSE(RunFieldCheck(EntryField::Call, "K1", bands, lists, s));
  EXPECT_FALSE(s.CallValid);
  EXPECT_TRUE(RunFieldCheck(EntryField::Date, "0230", bands, lists, s));
  EXPECT_FALSE(RunFieldCheck(EntryField::Time, "2360", bands, lists, s));
  EXPECT_TRUE(s.DateValid);
  EXPECT_FALSE(s.TimeValid);
}

}  // namespace
}  // namespace kelvo
