/*
 * Checks how default setup values are produced: the offset texts, the full set of blocks and
 * tables, the printer line counts and the index-to-name lookup. LoadDefaultSetup is tried with a
 * given offset, which keeps the result independent of the computer, and without one, where it
 * takes the offset from TZ. ZoneOverride changes TZ for one loop pass at a time.
 */
#include "setup/setup_defaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>

#include "setup/value_tables.h"

namespace kelvo {
namespace {

TEST(SetupDefaultsTest, UtcOffsetTexts) {
  struct Case {
    int hours, minutes;
    const char* hoursText;
    const char* minutesText;
  };
  // Sign and carry are worked out over the total: 0 hours and 90 minutes give "+1" and "30". The
  // minutes text carries no sign, so -5 and -30 give "-5" and "30".
  const Case cases[] = {
      {4, 0, "+4", "00"},    {-1, 0, "-1", "00"},  {0, 0, "+0", "00"},
      {-5, -30, "-5", "30"}, {3, 30, "+3", "30"},  {-14, 0, "-14", "00"},
      {5, 45, "+5", "45"},   {0, -30, "+0", "00"}, {0, 90, "+1", "30"},
  };
  for (const Case& c : cases) {
    std::string h, m;
    FormatUtcOffset(c.hours, c.minutes, h, m);
    EXPECT_EQ(h, c.hoursText) << c.hours << ":" << c.minutes;
    EXPECT_EQ(m, c.minutesText) << c.hours << ":" << c.minutes;
  }
}

TEST(SetupDefaultsTest, DefaultsReplaceEveryBlock) {
  SetupData s;
  // One value in each of the five blocks is set away from its default, so a block that
  // LoadDefaultSetup left alone would fail below.
  s.personal.City = "";
  s.ownCall = {"W1XYZ", 7};
  s.printer.PrinterType = 2;
  s.terminal.Parity = "E";
  s.switches.AutoDateTime = 0;
  BandTable bands;
  ModeTable modes;
  LoadDefaultSetup(s, bands, modes, -2, 0);

  EXPECT_EQ(s.ownCall.OwnCall, "");
  EXPECT_EQ(s.ownCall.Reserved, 0u);
  EXPECT_EQ(NameAt(PrinterNames, s.printer.PrinterType), "Proprinter XL-24");
  EXPECT_EQ(NameAt(SpeedNames, s.terminal.SpeedIndex), "4800");
  EXPECT_EQ(s.terminal.Parity, "N");
  EXPECT_EQ(s.switches.UtcOffsetHours, "-2");
  EXPECT_EQ(s.switches.UtcOffsetMinutes, "00");
  EXPECT_EQ(s.switches.AutoDateTime, 3);
  EXPECT_EQ(s.switches.DistanceUnit, 0);
  // The sample identity fills all nine fields.
  for (const std::string* f : {&s.personal.FirstName, &s.personal.LastName, &s.personal.Street,
                               &s.personal.City, &s.personal.StateProv, &s.personal.GridSquare,
                               &s.personal.ZipCode, &s.personal.OwnCountry, &s.personal.OwnCounty})
    EXPECT_FALSE(f->empty());
  EXPECT_EQ(bands.Row(5).upper, "14.35");
  EXPECT_EQ(modes.Name(3), "RTTY");
}

// Restores TZ on the way out, so later tests see the zone they started with.
class ZoneOverride {
 public:
  explicit ZoneOverride(const char* zone) {
    // The old value is copied before setenv, which may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    // The C library takes over a changed TZ at tzset.
    tzset();
  }
  ~ZoneOverride() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Empty when TZ was not set at all, so the destructor can tell that from a TZ set to an empty
  // text.
  std::optional<std::string> old_;
};

TEST(SetupDefaultsTest, OffsetComesFromTheComputersTimeZone) {
  struct Case {
    const char* zone;  // POSIX form: the offset is what local time adds to reach UTC
    const char* hoursText;
    const char* minutesText;
  };
  const Case cases[] = {{"XST-5:30", "-5", "30"},
                        {"XST5", "+5", "00"},
                        {"UTC0", "+0", "00"},
                        {"XST3:30", "+3", "30"}};
  for (const Case& c : cases) {
    ZoneOverride zone(c.zone);
    SetupData s;
    BandTable bands;
    ModeTable modes;
    LoadDefaultSetup(s, bands, modes);
    EXPECT_EQ(s.switches.UtcOffsetHours, c.hoursText) << c.zone;
    EXPECT_EQ(s.switches.UtcOffsetMinutes, c.minutesText) << c.zone;
  }
}

TEST(SetupDefaultsTest, DerivedLineCounts) {
  struct Case {
    const char* linesText;
    const char* heightText;
    int linesPerPage, labelLines;
  };
  // A label has six lines per unit of height, rounded down and held to 0..255: "1.1" gives 6.6 and
  // so 6, "999" gives 5994 and so 255. Text that is no number, or a negative one, gives 0.
  const Case cases[] = {
      {"66", "1", 66, 6},  {"72", "1.5", 72, 9},   {"", "", 0, 0},
      {"6x", "abc", 0, 0}, {"5", ".5", 5, 3},      {"66", "1.1", 66, 6},
      {"-5", "-1", 0, 0},  {"99", "999", 99, 255}, {"12", "2.", 12, 12},
  };
  for (const Case& c : cases) {
    PrinterSetup p;
    p.LinesPerPageText = c.linesText;
    p.LabelHeightText = c.heightText;
    DeriveLineCounts(p);
    EXPECT_EQ(p.LinesPerPage, c.linesPerPage) << '"' << c.linesText << '"';
    EXPECT_EQ(p.LabelLines, c.labelLines) << '"' << c.heightText << '"';
  }
}

TEST(SetupDefaultsTest, StoredIndexPastATableGivesNoName) {
  EXPECT_EQ(NameAt(SpeedNames, 8), "115200");
  // Index 8 is the last speed, so 9 is the first one past the table; a stored index may be any
  // word and must not read beyond the end.
  EXPECT_EQ(NameAt(SpeedNames, 9), "");
  EXPECT_EQ(NameAt(TncNames, 6), "MODEM");
  EXPECT_EQ(NameAt(PrinterPortNames, 65535), "");
}

}  // namespace
}  // namespace kelvo
