/*
 * Checks the parser of cluster lines and the two functions that write a spot's frequency, with one
 * table of rows per test. A row of kSpots goes through ParseSpotLine and is compared field by
 * field, while a row of kOthers must come back as an empty optional. The last test goes the other
 * way, from hertz to text. The tests share no changing state, so they can run in any order, and a
 * new case is one more row.
 */
#include "spots/spot_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo {
namespace {

struct SpotCase {
  const char* name;
  std::string line;
  // Filled by position in the table: spotter, hertz, call, comment, time, locator. A change in the
  // order of SpotLine's fields has to be followed in every row.
  SpotLine want;
};

// Lines as several cluster programs space them, skimmer spots, locators,
// a missing time.
const std::vector<SpotCase> kSpots = {
    {"wide columns",
     "DX de W3LPL:     14025.0  JA1ABC       CQ CQ                          1234Z",
     {"W3LPL", 14025000, "JA1ABC", "CQ CQ", 1234, ""}},
    {"locator after the time",
     "DX de K1TTT:      7005.0  ZS6ABC       tnx qso                        0123Z FN32",
     {"K1TTT", 7005000, "ZS6ABC", "tnx qso", 123, "FN32"}},
    {"skimmer",
     "DX de DK8JP-#:   14011.9  UA9CDC       CW    14 dB  26 WPM  CQ      1840Z",
     {"DK8JP-#", 14011900, "UA9CDC", "CW    14 dB  26 WPM  CQ", 1840, ""}},
    {"second connection, six-character locator",
     "DX de VE7CC-1:   50313.0  JA7QVI       FT8 -15 dB JN1 > CN88          2359Z cn89ab",
     {"VE7CC-1", 50313000, "JA7QVI", "FT8 -15 dB JN1 > CN88", 2359, "CN89AB"}},
    {"no blank after the colon",
     "DX de PA3ABCDE-#:7010.2  II1ABC       CW 10 dB 22 WPM CQ             0000Z",
     {"PA3ABCDE-#", 7010200, "II1ABC", "CW 10 dB 22 WPM CQ", 0, ""}},
    {"single blanks, portable call",
     "DX de OH2BH: 21295.0 3B8CF/P 59 in Helsinki 1432Z",
     {"OH2BH", 21295000, "3B8CF/P", "59 in Helsinki", 1432, ""}},
    {"missing time",
     "DX de G3XYZ:  1825.5  VK6ABC  heard in London",
     {"G3XYZ", 1825500, "VK6ABC", "heard in London", -1, ""}},
    {"no comment",
     "DX de G3XYZ:  1825.5  VK6ABC  2210Z",
     {"G3XYZ", 1825500, "VK6ABC", "", 2210, ""}},
    {"call alone", "DX de G3XYZ: 1825.5 VK6ABC", {"G3XYZ", 1825500, "VK6ABC", "", -1, ""}},
    {"lower case, microwave, two decimals",
     "dx de n1mm:  10368100.25  w1ghz  rain scatter  1503z",
     {"N1MM", 10368100250, "W1GHZ", "rain scatter", 1503, ""}},
    {"not a time: part of the comment",
     "DX de G3XYZ: 3799.0 PJ2T up 5 2460Z",
     {"G3XYZ", 3799000, "PJ2T", "up 5 2460Z", -1, ""}},
    {"a locator without a time is comment",
     "DX de G3XYZ: 3799.0 PJ2T hrd FN20",
     {"G3XYZ", 3799000, "PJ2T", "hrd FN20", -1, ""}},
    {"bells around the line, trailing blanks",
     "\a\aDX de W3LPL:  14025.0  JA1ABC  CQ  1234Z  \a",
     {"W3LPL", 14025000, "JA1ABC", "CQ", 1234, ""}},
    {"tabs between the columns",
     "DX de W3LPL:\t14025.0\tJA1ABC\tCQ\t1234Z",
     {"W3LPL", 14025000, "JA1ABC", "CQ", 1234, ""}},
    {"after a login prompt",
     "login: DX de K1TTT: 14012.0 DL1ABC cw 1201Z",
     {"K1TTT", 14012000, "DL1ABC", "cw", 1201, ""}},
    {"after the cluster's prompt",
     "W1AW de K1TTT 1201Z >DX de K1TTT: 14012.0 DL1ABC cw 1201Z",
     {"K1TTT", 14012000, "DL1ABC", "cw", 1201, ""}},
    {"after a prompt and bells",
     "dxspider >\a\aDX de W3LPL:  14025.0  JA1ABC  CQ  1234Z",
     {"W3LPL", 14025000, "JA1ABC", "CQ", 1234, ""}},
    {"a second head after one that is no spot",
     "DX de nothing here DX de W3LPL: 14025.0 JA1ABC CQ 1234Z",
     {"W3LPL", 14025000, "JA1ABC", "CQ", 1234, ""}},
};

TEST(SpotLineTest, RecognisesSpotLines) {
  for (const SpotCase& c : kSpots) {
    std::optional<SpotLine> got = ParseSpotLine(c.line);
    // ASSERT, not EXPECT: the lines below dereference the optional, so a line that did not parse
    // must end the test here.
    ASSERT_TRUE(got.has_value()) << c.name << ": " << c.line;
    EXPECT_EQ(got->spotter, c.want.spotter) << c.name;
    // The line gives kHz and the spot holds whole hertz: 10368100.25 becomes 10368100250, which no
    // longer fits in 32 bits.
    EXPECT_EQ(got->hz, c.want.hz) << c.name;
    // Calls come out in upper case whatever the line has, as w1ghz shows; the comment keeps its
    // case.
    EXPECT_EQ(got->call, c.want.call) << c.name;
    // Blanks inside the comment stay as received, as in the skimmer row; those around it go.
    EXPECT_EQ(got->comment, c.want.comment) << c.name;
    // The four digits read as one number: 0123Z is 123 and 0000Z is 0, so a missing time needs -1
    // to differ from midnight. 2460Z is no time of day and stays in the comment.
    EXPECT_EQ(got->timeUtc, c.want.timeUtc) << c.name;
    // A locator counts only after a time, so "hrd FN20" without one is all comment. It is put in
    // upper case: cn89ab becomes CN89AB.
    EXPECT_EQ(got->locator, c.want.locator) << c.name;
  }
}

TEST(SpotLineTest, LeavesOtherLinesAlone) {
  using namespace std::string_literals;
  // Many rows are a good spot with a small defect, so each guards a limit: the long call has 14
  // characters, and the frequency nine digits where eight still parse in kSpots. The NUL row needs
  // its s suffix: without it the string would end after "a" and read as a valid spot without a
  // time.
  const std::vector<std::pair<const char*, std::string>> kOthers = {
      {"prompt", "W1AW de K1TTT-2  14-Mar-2024 1234Z  dxspider >"},
      {"announcement", "To ALL de K1ABC: meeting tonight"},
      {"WWV", "WWV de VE7CC <18>:   SFI=70, A=5, K=1, No Storms -> No Storms"},
      {"letter in the frequency", "DX de W3LPL:  14O25.0  JA1ABC  CQ  1234Z"},
      {"frequency ends in a point", "DX de W3LPL:  14025.  JA1ABC  CQ  1234Z"},
      {"negative frequency", "DX de W3LPL:  -14025.0  JA1ABC  CQ  1234Z"},
      {"zero frequency", "DX de W3LPL:  0.0  JA1ABC  CQ  1234Z"},
      {"four decimals", "DX de W3LPL:  14025.0001  JA1ABC  CQ  1234Z"},
      {"nine digits of kHz", "DX de W3LPL:  140250000.0  JA1ABC  CQ  1234Z"},
      {"no call", "DX de W3LPL:  14025.0"},
      {"call without a digit", "DX de W3LPL:  14025.0  CQCQ  test  1234Z"},
      {"call with a dash", "DX de W3LPL:  14025.0  JA1-ABC  test  1234Z"},
      {"call too long", "DX de W3LPL:  14025.0  VK9ABC/VK2ABCD  test  1234Z"},
      {"no spotter", "DX de :  14025.0  JA1ABC  CQ  1234Z"},
      {"spotter with a bad suffix", "DX de W3LPL-X:  14025.0  JA1ABC  CQ  1234Z"},
      {"no colon", "DX de W3LPL  14025.0  JA1ABC  CQ  1234Z"},
      {"escape in the comment", "DX de W3LPL:  14025.0  JA1ABC  \x1b[2J  1234Z"},
      {"NUL in the comment", "DX de W3LPL:  14025.0  JA1ABC  a\0b  1234Z"s},
      {"overlong", "DX de W3LPL:  14025.0  JA1ABC  " + std::string(200, 'x') + "  1234Z"},
      {"empty", ""},
      {"head alone", "DX de "},
      {"escape before the head", "\x1b[2JDX de W3LPL:  14025.0  JA1ABC  CQ  1234Z"},
      {"head inside a word", "XDX de W3LPL-X:  14025.0  JA1ABC  CQ  1234Z"},
  };
  for (const auto& [name, line] : kOthers)
    EXPECT_FALSE(ParseSpotLine(line).has_value()) << name << ": " << line;
}

TEST(SpotLineTest, WritesTheFrequencyInKhzAndAsTheFreqField) {
  struct FreqCase {
    std::int64_t hz;
    const char* khz;
    const char* mhz;
  };
  // The kHz text keeps at least one decimal and adds a second only when it is not zero. The MHz
  // text is cut, not rounded, to seven characters and then loses trailing zeros down to one
  // decimal: 14025550 Hz is 14.02555, cut to 14.0255, and 144300050 Hz is cut to 144.300 and ends
  // as 144.3.
  const FreqCase kCases[] = {
      {14025000, "14025.0", "14.025"},        {14000000, "14000.0", "14.0"},
      {14350000, "14350.0", "14.35"},         {1825500, "1825.5", "1.8255"},
      {14025550, "14025.55", "14.0255"},      {144300050, "144300.05", "144.3"},
      {10368100000, "10368100.0", "10368.1"}, {7000010, "7000.01", "7.00001"},
  };
  for (const FreqCase& c : kCases) {
    EXPECT_EQ(SpotKhzText(c.hz), c.khz) << c.hz;
    EXPECT_EQ(SpotMhzText(c.hz), c.mhz) << c.hz;
  }
}

}  // namespace
}  // namespace kelvo
