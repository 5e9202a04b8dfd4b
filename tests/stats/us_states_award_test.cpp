/*
 * Checks how contacts in a logbook become counts per US state, mode and band, and how those counts
 * become marks. StateLog writes contacts into a real log file and analyzes it into StateTables;
 * DeriveStateMarks then reduces such tables to one character per state and band for a chosen mode.
 * The marks test fills its tables directly, so it does not depend on the logbook.
 */
#include "stats/us_states_award.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kelvo::stats {
namespace {

constexpr int kSsb = 1, kCw = 2, kBand20 = 5, kBand40 = 3;
// State numbers start at 1 while kUsStates starts at 0, so New York is entry 31 and entry 32 is
// state 33.
constexpr int kNewYork = 32;

// The defaults make a contact with just a country and a state a valid one on SSB and 20 m. Cases
// fill the fields by position, so their order matters.
struct Qso {
  const char* country;
  const char* state;
  const char* mode = "SSB";
  const char* freq = "14.200";
  bool confirmed = false;
  bool deleted = false;
  const char* call = "W2ABC";
};

// A real logbook in a temporary directory holding the contacts in order.
class StateLog {
 public:
  explicit StateLog(const std::vector<Qso>& qsos) {
    SetDefaultBands(bands_);
    SetDefaultModes(modes_);
    BuildBandNameList(bands_, names_);
    BuildModeNameList(modes_, names_);
    log_.SetLogPath(dir_.Path(), "STATES.KLV");
    // Opening and closing once leaves the log's own file in place, and the records are then
    // appended behind whatever it wrote.
    EXPECT_TRUE(log_.OpenLogBook(bands_, modes_, names_));
    log_.CloseLogBook();
    std::ofstream file(dir_.File("STATES.KLV"), std::ios::binary | std::ios::app);
    for (const Qso& q : qsos) {
      // Starting from a cleared record gives the fields not set below a defined content.
      QsoRecord rec = ClearedQsoRecord();
      rec.Call = q.call;
      rec.Mode = q.mode;
      rec.Freq = q.freq;
      rec.Country = q.country;
      rec.State = q.state;
      rec.QslFlags = q.confirmed ? kQslReceivedBit : 0;
      rec.RecFlags = q.deleted ? kDeletedBit : 0;
      const QsoBytes bytes = EncodeQsoRecord(rec);
      file.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    }
    // Closing flushes the stream; the log opened next might otherwise miss the last records.
    file.close();
    EXPECT_TRUE(log_.OpenLogBook(bands_, modes_, names_));
  }
  StateTables Analyze() const { return AnalyzeLogForStates(log_, bands_, names_); }

 private:
  // Declared first so that it is destroyed last, after the log that works in this directory.
  test::TempDir dir_;
  BandTable bands_;
  ModeTable modes_;
  NameLists names_;
  LogBookFile log_;
};

// Sums the whole table, so a contact counted in the wrong cell is noticed too.
int WorkedAnywhere(const StateTables& t) {
  int sum = 0;
  for (int s = 1; s <= kUsStateCount; ++s)
    for (int m = 1; m <= 6; ++m)
      for (int b = 1; b <= 13; ++b) sum += t.At(s, m, b).worked;
  return sum;
}

TEST(UsStatesTest, TableIsInOrderWithTheLongestName) {
  EXPECT_EQ(UsStateIndex("AL"), 1);
  EXPECT_EQ(UsStateIndex("NY"), kNewYork);
  EXPECT_EQ(kUsStates[kNewYork - 1].name, "NEW YORK");
  EXPECT_EQ(kUsStates[32].name, "NORTH CAROLINA");
  EXPECT_EQ(UsStateIndex("WY"), 50);
}

TEST(UsStatesTest, OnlyExactCountryAndStateCodesCount) {
  struct Case {
    Qso qso;
    bool counts;
  } cases[] = {
      {{"U.S.A.", "NY"}, true},
      {{"U.S.A.", "NY "}, false},
      {{"U.S.A.", "ny"}, false},
      {{"U.S.A.", "DC"}, false},
      {{"USA", "NY"}, false},
      {{"U.S.A.", "NY", "XYZ"}, false},                                 // mode not in the table
      {{"U.S.A.", "NY", "SSB", "99.0"}, false},                         // frequency in no band
      {{"U.S.A.", "NY", "SSB", "14.200", false, false, "WAB"}, false},  // bad call
      {{"U.S.A.", "NY", "SSB", "14.200", false, true}, true},           // deleted counts
  };
  for (const Case& c : cases) {
    // The temporary logbook and its directory last until the end of this statement; the returned
    // tables stay.
    const StateTables t = StateLog({c.qso}).Analyze();
    const std::string what = std::string(c.qso.country) + "/'" + c.qso.state + "'/" + c.qso.mode +
                             "/" + c.qso.freq + "/" + c.qso.call;
    EXPECT_EQ(t.At(kNewYork, kSsb, kBand20).worked, c.counts ? 1 : 0) << what;
    EXPECT_EQ(WorkedAnywhere(t), c.counts ? 1 : 0) << what;
  }
}

// The three New York frequencies fall in one band, so they share a cell. Contacts 1 and 3 are
// confirmed and the cell keeps the later number, 3; Texas is worked but unconfirmed and keeps -1.
TEST(UsStatesTest, TwoConfirmedContactsCountTwiceAndTheLaterConfirms) {
  const StateTables t = StateLog({{"U.S.A.", "NY", "SSB", "14.200", true},
                                  {"U.S.A.", "NY", "SSB", "14.250"},
                                  {"U.S.A.", "NY", "SSB", "14.300", true},
                                  {"U.S.A.", "TX", "SSB", "14.300"}})
                            .Analyze();
  const StateCell& cell = t.At(kNewYork, kSsb, kBand20);
  EXPECT_EQ(cell.worked, 3);
  EXPECT_EQ(cell.confirmed, 2);
  EXPECT_EQ(cell.confirmingContact, 3);
  EXPECT_EQ(t.At(UsStateIndex("TX"), kSsb, kBand20).confirmingContact, -1);
}

// New York is worked on SSB and confirmed on CW, so Mix shows 'C': a confirmation outranks a plain
// contact. Mix counts two states worked, New York and Alabama, and one confirmed.
TEST(UsStatesTest, MarksAndCountsFollowTheModeSelection) {
  StateTables t;
  t.At(kNewYork, kSsb, kBand20).worked = 1;
  t.At(kNewYork, kCw, kBand20) = {1, 1, 7};
  t.At(1, kSsb, kBand40).worked = 2;
  struct Case {
    int mode;
    char newYork20, alabama40;
    int worked, confirmed;
  } cases[] = {
      {kSsb, 'W', 'W', 2, 0},
      {kCw, 'C', '-', 1, 1},
      {kModeMix, 'C', 'W', 2, 1},
      {3, '-', '-', 0, 0},
  };
  for (const Case& c : cases) {
    const StateMarks marks = DeriveStateMarks(t, c.mode);
    EXPECT_EQ(marks.Mark(kNewYork, kBand20), c.newYork20) << "mode " << c.mode;
    EXPECT_EQ(marks.Mark(1, kBand40), c.alabama40) << "mode " << c.mode;
    EXPECT_EQ(marks.Mark(kNewYork, kBand40), '-') << "mode " << c.mode;
    EXPECT_EQ(marks.statesWorked, c.worked) << "mode " << c.mode;
    EXPECT_EQ(marks.statesConfirmed, c.confirmed) << "mode " << c.mode;
  }
}

// Pages start ten states apart; after 41 the next start would be 51, beyond the 50 states, so it
// returns to 1.
TEST(UsStatesTest, PagingFiveTimesReturnsToTheFirstTen) {
  const int expected[] = {11, 21, 31, 41, 1};
  int first = 1;
  for (int step : expected) {
    first = NextStatePage(first);
    EXPECT_EQ(first, step);
  }
}

}  // namespace
}  // namespace kelvo::stats
