/*
 * Checks two rules on entered values. ForceTerminalRanges replaces terminal values outside their
 * allowed set by a fallback, and TimeDateErrors names the entries that are only partly filled in.
 * Both tests run over tables whose rows are independent of each other.
 */
#include "setup/setup_records.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(ForceTerminalRangesTest, ValuesOutOfRangeComeBackToTheirFallbacks) {
  // set makes the input and expect makes the wanted result, each from a fresh TerminalSetup. The
  // lambdas capture nothing, which is what lets them convert to plain function pointers.
  struct Case {
    const char* what;
    void (*set)(TerminalSetup&);
    void (*expect)(TerminalSetup&);
  };
  // The highest values kept are 6 for TncType, 3 for ComPort and 8 for SpeedIndex. A fallback is a
  // fixed value and not the nearest limit: ComPort 4 becomes 1, not 3.
  const Case cases[] = {
      {"TncType 7", [](TerminalSetup& t) { t.TncType = 7; },
       [](TerminalSetup& t) { t.TncType = 1; }},
      {"TncType 6 kept", [](TerminalSetup& t) { t.TncType = 6; },
       [](TerminalSetup& t) { t.TncType = 6; }},
      {"ComPort 4", [](TerminalSetup& t) { t.ComPort = 4; },
       [](TerminalSetup& t) { t.ComPort = 1; }},
      {"ComPort 3 kept", [](TerminalSetup& t) { t.ComPort = 3; },
       [](TerminalSetup& t) { t.ComPort = 3; }},
      {"SpeedIndex 9", [](TerminalSetup& t) { t.SpeedIndex = 9; },
       [](TerminalSetup& t) { t.SpeedIndex = 4; }},
      {"SpeedIndex 8 kept", [](TerminalSetup& t) { t.SpeedIndex = 8; },
       [](TerminalSetup& t) { t.SpeedIndex = 8; }},
      {"DataBits 9", [](TerminalSetup& t) { t.DataBits = "9"; },
       [](TerminalSetup& t) { t.DataBits = "8"; }},
      {"DataBits empty", [](TerminalSetup& t) { t.DataBits = ""; },
       [](TerminalSetup& t) { t.DataBits = "8"; }},
      {"DataBits 7 kept", [](TerminalSetup& t) { t.DataBits = "7"; },
       [](TerminalSetup& t) { t.DataBits = "7"; }},
      {"Parity X", [](TerminalSetup& t) { t.Parity = "X"; },
       [](TerminalSetup& t) { t.Parity = "N"; }},
      {"Parity 1 kept", [](TerminalSetup& t) { t.Parity = "1"; },
       [](TerminalSetup& t) { t.Parity = "1"; }},
      {"Parity S kept", [](TerminalSetup& t) { t.Parity = "S"; },
       [](TerminalSetup& t) { t.Parity = "S"; }},
      {"StopBits 3", [](TerminalSetup& t) { t.StopBits = "3"; },
       [](TerminalSetup& t) { t.StopBits = "1"; }},
      {"StopBits 2 kept", [](TerminalSetup& t) { t.StopBits = "2"; },
       [](TerminalSetup& t) { t.StopBits = "2"; }},
      {"LocalEcho 2", [](TerminalSetup& t) { t.LocalEcho = 2; },
       [](TerminalSetup& t) { t.LocalEcho = 0; }},
      {"AddLineFeed 2", [](TerminalSetup& t) { t.AddLineFeed = 2; },
       [](TerminalSetup& t) { t.AddLineFeed = 1; }},
      {"XonXoff 3", [](TerminalSetup& t) { t.XonXoff = 3; },
       [](TerminalSetup& t) { t.XonXoff = 0; }},
      {"CtsRts 2", [](TerminalSetup& t) { t.CtsRts = 2; }, [](TerminalSetup& t) { t.CtsRts = 0; }},
      {"CtsRts 1 kept", [](TerminalSetup& t) { t.CtsRts = 1; },
       [](TerminalSetup& t) { t.CtsRts = 1; }},
  };
  for (const Case& c : cases) {
    TerminalSetup got, want;
    c.set(got);
    c.expect(want);
    ForceTerminalRanges(got);
    // The whole struct is compared, so a row also fails when a field it does not name is changed.
    // This needs a default-built TerminalSetup to pass through ForceTerminalRanges unaltered.
    EXPECT_EQ(got, want) << c.what;
  }
}

TEST(TimeDateErrorsTest, EmptyOrCompleteEntriesAreNoError) {
  struct Case {
    const char* time;
    const char* date;
    const char* error;
  };
  // A time is complete at four characters and a date at eight, and an empty entry is accepted.
  // Each error word brings its own space on both sides, which is why two spaces stand between TIME
  // and DATE.
  const Case cases[] = {
      {"", "", ""},
      {"1234", "", ""},
      {"", "01022027", ""},
      {"1234", "01022027", ""},
      {"123", "", " TIME "},
      {"", "01022", " DATE "},
      {"1", "0102202", " TIME  DATE "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeDateErrors({c.time, c.date}), c.error) << c.time << " / " << c.date;
  }
}

}  // namespace
}  // namespace kelvo
