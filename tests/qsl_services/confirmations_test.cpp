// LoTW's confirmations matched to contacts and taken into a real logbook:
// the flag, the statistics, the kept marks and the date of the next query.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "adif/adif_bands.h"
#include "adif/mode_mapping.h"
#include "platform/file_steps.h"
#include "platform/files.h"
#include "qsl_services/confirmation_match.h"
#include "qsl_services/lotw_confirmations.h"
#include "qsl_services/lotw_report.h"
#include "summary/log_statistics.h"
#include "tests/qsl_services/lotw_fixture.h"

namespace kelvo {
namespace {

using namespace test;

// Writes report text to a file, reads it back through a descriptor as a LotwReport, and checks
// what becomes of its records in a logbook that the fixture fills anew for each test. One test
// only looks contacts up through a ContactTimeIndex; others hand the report to TakeConfirmations
// and compare the flags, the kept marks and the running statistics with a fresh count. The last
// test does the taking in forked children that are killed at one file step after another, and
// judges the files they leave behind.
LotwReport ReportOf(const TempDir& dir, const std::string& text) {
  dir.Write("report.adi", text);
  const int fd = open(dir.File("report.adi").c_str(), O_RDONLY);
  LotwReport report = ReadLotwReport(fd);
  close(fd);
  return report;
}

// Contacts are numbered in the order they are saved, and the tests name them by these numbers, so
// a new contact belongs at the end. The deleted one keeps its number: QA5QQ is 6, not 5.
struct ConfirmationsTest : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(open.Open(dir.Path()));
    // Dates are MMDDYY.
    open.SaveNew(countries, Contact("DA1AA", "CW", "14.025", "010227", "1000"));   // 1
    // Contacts 2 and 3 share call, day and band and lie 20 minutes apart, so a report time between
    // them is within reach of both.
    open.SaveNew(countries, Contact("DA1BB", "SSB", "14.200", "010227", "1000"));  // 2
    open.SaveNew(countries, Contact("DA1BB", "CW", "14.025", "010227", "1020"));   // 3
    // Ten minutes before midnight, so that a report at 0010 of the next day is still only 20
    // minutes away.
    open.SaveNew(countries, Contact("DA1CC", "CW", "7.025", "010227", "2350"));    // 4
    open.SaveNew(countries, Contact("DA1DD", "CW", "14.025", "010227", "1000"));   // 5
    open.Delete(countries, 5);
    open.SaveNew(countries, Contact("QA5QQ", "CW", "14.025", "010327", "0900"));  // 6
  }
  void TearDown() override { open.Close(); }

  // Declared before the logbook and so destroyed after it: the directory outlives the open log.
  TempDir dir;
  CountryList countries = SmallCountryList();
  OpenLog open;
};

// The limit of 30 minutes is inclusive and runs both ways: against the contact at 1000, 0931 and
// 1030 match and 1031 does not. For DA1BB at 1008 the SSB contact is 8 minutes away and the CW one
// 12, yet a CW report takes contact 3, because mode goes before nearness. RTTY fits neither, so
// the nearer one wins: contact 2 at 1008, contact 3 at 1014.
TEST_F(ConfirmationsTest, MatchesByCallTimeBandThenMode) {
  ContactTimeIndex index;
  index.Build(open.log, open.bands, open.lists);
  EXPECT_EQ(index.Size(), 5u);  // the deleted contact is not indexed
  struct Case {
    const char* call;
    const char* date;
    const char* time;
    const char* band;
    const char* mode;
    // 0 stands for no match; reason then tells which step failed: the call, the band or the time.
    std::int32_t contact;
    const char* reason;
  } cases[] = {
      {"DA1AA", "20270102", "1029", "20M", "CW", 1, ""},
      {"DA1AA", "20270102", "0931", "20M", "CW", 1, ""},
      {"da1aa", "20270102", "1030", "20m", "CW", 1, ""},
      {"DA1AA", "20270102", "1031", "20M", "CW", 0,
       "no contact with DA1AA within 30 minutes of 2027-01-02 10:31"},
      {"DA1AA", "20270102", "1000", "40M", "CW", 0,
       "no contact with DA1AA on 40M within 30 minutes of 2027-01-02 10:00"},
      {"DA1AA", "20270103", "1000", "20M", "CW", 0,
       "no contact with DA1AA within 30 minutes of 2027-01-03 10:00"},
      // Two contacts with one call on one day and band: the mode decides,
      // then the nearer time.
      {"DA1BB", "20270102", "1008", "20M", "CW", 3, ""},
      {"DA1BB", "20270102", "1012", "20M", "SSB", 2, ""},
      {"DA1BB", "20270102", "1008", "20M", "RTTY", 2, ""},
      {"DA1BB", "20270102", "1014", "20M", "RTTY", 3, ""},
      // Past midnight.
      {"DA1CC", "20270103", "0010", "40M", "CW", 4, ""},
      {"DA1DD", "20270102", "1000", "20M", "CW", 0, "no contact with DA1DD"},
      {"XX9XX", "20270102", "1000", "20M", "CW", 0, "no contact with XX9XX"},
  };
  // One record for each case, in the same order, so that records[i] can be checked against
  // cases[i] below.
  const std::string text = [&] {
    std::vector<std::string> records;
    for (const Case& c : cases)
      records.push_back(LotwRecordText(c.call, c.date, c.time, c.band, c.mode));
    return LotwReportText(records);
  }();
  const LotwReport report = ReportOf(dir, text);
  ASSERT_TRUE(report.ok) << report.problem;
  // Must stop the test here, since the loop indexes the records by the number of cases.
  ASSERT_EQ(report.records.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const LotwRecord& r = report.records[i];
    // The report's band and mode are ADIF names; both are turned into the logbook's own terms
    // before the search.
    const ContactMatch m = index.Find(r, RowOfAdifBand(open.bands, r.band),
                                      LogbookModeFor(r.mode, r.submode, open.modes));
    EXPECT_EQ(m.contact, c.contact) << c.call << " " << c.time << " " << c.mode;
    EXPECT_EQ(m.reason, c.reason) << c.call << " " << c.time;
  }
}

TEST_F(ConfirmationsTest, SetsFlagCountsOnceAndKeepsMarks) {
  MarksJournal kept(open.log.LogPath());
  SummaryContext counting = open.Counting(countries);
  ConfirmationContext ctx{open.log, counting, open.modes, kept, {}};
  // The first record is five minutes off contact 1. The second has an empty last argument and so
  // carries no QSLRDATE. The third fits contact 1 in call and time but names a band it was not
  // made on.
  const LotwReport report =
      ReportOf(dir, LotwReportText({LotwRecordText("DA1AA", "20270102", "1005", "20M", "CW"),
                                    LotwRecordText("QA5QQ", "20270103", "0900", "20M", "CW", ""),
                                    LotwRecordText("DA1AA", "20270102", "1010", "15M", "CW")}));
  ASSERT_TRUE(report.ok) << report.problem;
  const ConfirmationResult r = TakeConfirmations(ctx, report, "20270106");
  ASSERT_TRUE(r.ok) << r.failure;
  EXPECT_EQ(r.newlyConfirmed, 2);
  EXPECT_EQ(r.confirmedContacts, (std::vector<std::int32_t>{1, 6}));
  ASSERT_EQ(r.unmatched.size(), 1u);
  // An unmatched record does not fail the whole report: the other two are taken and this one is
  // handed back with its reason.
  EXPECT_EQ(r.unmatched[0].reason,
            "no contact with DA1AA on 15M within 30 minutes of 2027-01-02 10:10");
  EntryForm form;
  ASSERT_TRUE(open.log.ReadQso(form, 1));
  EXPECT_EQ(form.qslReceived, "Y");
  ASSERT_TRUE(open.log.ReadQso(form, 2));
  EXPECT_EQ(form.qslReceived, "N");
  // The statistics were updated in place while the report was taken; they must equal a count made
  // from the logbook from scratch.
  EXPECT_TRUE(SameCounts(open.summary, FreshCount(open, countries)));
  EXPECT_EQ(kept.Field(1, kLotwReceived), "Y");
  EXPECT_EQ(kept.Field(1, kLotwReceivedDate), "20270105");
  EXPECT_EQ(kept.Field(6, kLotwReceivedDate), "20270106");  // no QSLRDATE: today
  EXPECT_EQ(kept.Field(2, kLotwReceived), "");
  // Kept for the logbook as a whole and not for one contact: the point from which the next query
  // asks.
  EXPECT_EQ(kept.Field(kWholeLogbook, kLotwLastQsl), "2027-01-05 11:22:33");
  std::vector<std::string> awards;
  for (const AwardChange& a : r.awards) awards.push_back(a.Text());
  // Fredonia and Ruritania on 20m CW; CQ zones 14 and 24, ITU 28 and 44.
  EXPECT_EQ(awards, (std::vector<std::string>{
                        "DXCC: 0 \u2192 2 confirmed", "WAZ: 0 \u2192 2 confirmed",
                        "ITU: 0 \u2192 2 confirmed", "DXCC 20m CW: 0 \u2192 2 confirmed",
                        "WAZ 20m CW: 0 \u2192 2 confirmed", "ITU 20m CW: 0 \u2192 2 confirmed"}));

  // The same report again changes nothing and counts nothing twice.
  const ConfirmationResult again = TakeConfirmations(ctx, report, "20270107");
  // Contacts 1 and 6 carry the flag by now, so they move from newly to already confirmed and no
  // award changes.
  EXPECT_EQ(again.newlyConfirmed, 0);
  EXPECT_EQ(again.alreadyConfirmed, 2);
  EXPECT_TRUE(again.awards.empty());
  EXPECT_TRUE(SameCounts(open.summary, FreshCount(open, countries)));
  // A second journal reads what the first kept.
  MarksJournal reread(open.log.LogPath());
  EXPECT_EQ(reread.Field(6, kLotwReceived), "Y");
}

TEST_F(ConfirmationsTest, ReportsThatAreNoWholeReportAreRefused) {
  // Two complete records, from which the cut versions below are made.
  const std::string whole =
      LotwReportText({LotwRecordText("DA1AA", "20270102", "1005", "20M", "CW"),
                      LotwRecordText("DA1BB", "20270102", "1005", "20M", "SSB")});
  // The first cut leaves the last record without its end. The second puts an end mark after one
  // whole record, so only the stated count of 2 against the 1 found gives it away.
  struct Case {
    std::string text;
    const char* problem;
  } cases[] = {
      {"<!DOCTYPE html>\n<html><body>Username/password incorrect</body></html>\n",
       "the answer is a web page, not an ADIF report (is the user name or password wrong?)"},
      {"", "the answer is empty, not a report"},
      {"Service unavailable\n", "the answer is not an ADIF report"},
      {whole.substr(0, whole.find("<QSLRDATE", whole.find("DA1BB"))),
       "the report is cut short (its last record has no end): nothing was taken from it"},
      {whole.substr(0, whole.find("<APP_LoTW_OWNCALL", whole.find("DA1AA"))) + "<APP_LoTW_EOF>\n",
       "the report is cut short: it says 2 records and holds 1; nothing was taken from it"},
  };
  for (const Case& c : cases) {
    const LotwReport r = ReportOf(dir, c.text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.problem, c.problem);
  }
  // The uncut text passes, which shows that the cuts alone caused the refusals above.
  const LotwReport ok = ReportOf(dir, whole);
  EXPECT_TRUE(ok.ok) << ok.problem;
  EXPECT_EQ(ok.records.size(), 2u);
}

}  // namespace
}  // namespace kelvo

namespace kelvo {
namespace {

using namespace test;

// Killed before each file step of taking a report: the logbook opens with
// true statistics, no contact carries LoTW's mark without its flag, and
// the next query starts later only once every confirmation is stored.
TEST_F(ConfirmationsTest, AKillAtAnyStepLosesNothingAndMarksNothingUnconfirmed) {
  // The logbook is closed before its bytes are copied, and each child opens it for itself.
  open.Close();
  dir.Write("report.adi",
            LotwReportText({LotwRecordText("DA1AA", "20270102", "1005", "20M", "CW"),
                            LotwRecordText("QA5QQ", "20270103", "0900", "20M", "CW")}));
  const std::string journal = MarksJournal::PathFor(dir.File("LOG.KLV"));
  const std::vector<std::uint8_t> logBytes = *ReadWholeFile(dir.File("LOG.KLV"));
  // Each round kills one file step later than the round before, until a child gets through to its
  // end.
  for (std::int64_t step = 1;; ++step) {
    // Journal and logbook are put back together, or marks from the last round would meet a logbook
    // without their flags.
    std::remove(journal.c_str());
    ASSERT_TRUE(WriteFileAtomically(dir.File("LOG.KLV"), logBytes));
    const pid_t pid = fork();
    if (pid == 0) {
      // The child leaves through _exit on each path, so neither the test framework nor the
      // fixture's destructors run twice; the latter would act on the parent's directory.
      OpenLog child;
      if (!child.Open(dir.Path())) _exit(2);
      OpenStatistics(child.log, child.summary, CountingTables{countries, child.bands, child.lists});
      MarksJournal kept(child.log.LogPath());
      SummaryContext counting = child.Counting(countries);
      ConfirmationContext ctx{child.log, counting, child.modes, kept, {}};
      // The leading :: is needed because open is the fixture's logbook here.
      const int fd = ::open(dir.File("report.adi").c_str(), O_RDONLY);
      const LotwReport report = ReadLotwReport(fd);
      // Set only after everything is opened and read, so the steps counted are those of taking the
      // report and closing.
      KillAtFileStep(step);
      const bool ok = TakeConfirmations(ctx, report, "20270106").ok;
      const bool closed = CloseStatistics(child.log, child.summary).saved;
      child.log.CloseLogBook();
      _exit(ok && closed ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    OpenLog after;
    ASSERT_TRUE(after.Open(dir.Path())) << step;
    OpenStatistics(after.log, after.summary, CountingTables{countries, after.bands, after.lists});
    EXPECT_TRUE(SameCounts(after.summary, FreshCount(after, countries))) << step;
    MarksJournal kept(after.log.LogPath());
    int flagged = 0;
    for (std::int32_t n : {1, 6}) {
      EntryForm form;
      ASSERT_TRUE(after.log.ReadQso(form, n));
      flagged += form.qslReceived == "Y";
      // Checked in one direction only: a kill may leave a flag without its mark, but never a mark
      // without its flag.
      if (kept.Field(n, kLotwReceived) == "Y") {
        EXPECT_EQ(form.qslReceived, "Y") << step;
      }
    }
    // Once the date is kept, later queries skip these confirmations, so both flags must be stored
    // by then.
    if (!kept.Field(kWholeLogbook, kLotwLastQsl).empty()) {
      EXPECT_EQ(flagged, 2) << step;
    }
    (void)CloseStatistics(after.log, after.summary);
    after.log.CloseLogBook();
    // A normal exit means the step lay beyond the last one: the child ran undisturbed, so it must
    // report success with both contacts flagged.
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << step;
      EXPECT_EQ(flagged, 2);
      break;
    }
    // Ends the test if no child ever finishes, instead of looping forever.
    ASSERT_LT(step, 200);
  }
  ASSERT_TRUE(open.Open(dir.Path()));  // for TearDown
}

}  // namespace
}  // namespace kelvo
