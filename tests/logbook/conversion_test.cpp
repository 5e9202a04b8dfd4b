/*
 * Checks the conversion between the entry form, which holds text, and the logbook record, which
 * holds numbers and flag bits, and the values a new contact starts with. FormToRecord and
 * RecordToForm are run one after the other to show what survives the round trip and what is
 * normalised. NewQsoDefaults takes its time from a manual clock, so the expected date and time are
 * fixed.
 */
#include <gtest/gtest.h>

#include "logbook/qso_conversion.h"
#include "logbook_test_support.h"

namespace kelvo {
namespace {

TEST(ConversionTest, DateTimeZonesAndReportsRoundTrip) {
  EntryForm form = test::Contact("W1AW");
  // The date is month, day, year with two digits each: 070494 is stored as 7, 4 and 94.
  form.date = "070494";
  form.time = "0905";
  form.hisRst = "";    // left empty
  form.myRst = "5x9";  // not a number
  form.cqZone = "";
  form.ituZone = "**";
  form.qslSent = "Y";  // received stays "N"
  QsoRecord rec = ClearedQsoRecord();
  rec.MemoRef = 17;
  std::string remark;
  FormToRecord(form, rec, remark);
  EXPECT_EQ(rec.Month, 7);
  EXPECT_EQ(rec.Day, 4);
  EXPECT_EQ(rec.Year, 94);
  EXPECT_EQ(rec.Hour, 9);
  EXPECT_EQ(rec.Minute, 5);
  // Empty text and text that is not a number are both stored as 0.
  EXPECT_EQ(rec.HisRst, 0);
  EXPECT_EQ(rec.MyRst, 0);
  EXPECT_EQ(rec.CqZone, 0);
  EXPECT_EQ(rec.ItuZone, 0);
  EXPECT_EQ(rec.QslFlags, kQslSentBit);
  EXPECT_EQ(rec.MemoRef, 17);  // not the form's business

  EntryForm back;
  RecordToForm(back, rec, remark);
  EXPECT_EQ(back.date, "070494");
  EXPECT_EQ(back.time, "0905");
  // The original text cannot come back from a stored 0: a report returns as "0", a zone as two
  // digits, "00".
  EXPECT_EQ(back.hisRst, "0");
  EXPECT_EQ(back.myRst, "0");
  EXPECT_EQ(back.cqZone, "00");
  EXPECT_EQ(back.ituZone, "00");
  EXPECT_EQ(back.qslSent, "Y");
  EXPECT_EQ(back.qslReceived, "N");
}

TEST(ConversionTest, RecordToFormLooksUpTheQslManagerAndLeavesThePaneBytes) {
  QsoRecord rec = ClearedQsoRecord();
  rec.Call = "VP2EE";
  rec.QslFlags = kQslReceivedBit;
  rec.CqZone = 8;
  rec.ItuZone = 11;
  rec.RecFlags = 255;
  EntryForm form;
  // Distinct values, so that a conversion that touched any of these bytes would show.
  form.paneBytes = {9, 8, 7, 6};
  RecordToForm(form, rec, "remark", [](std::string_view call) {
    return call == "VP2EE" ? std::string("W3HNK-LONG") : std::string();
  });
  EXPECT_EQ(form.qslVia, "W3HNK-LO");  // cut to its eight characters
  EXPECT_EQ(form.qslReceived, "Y");
  EXPECT_EQ(form.cqZone, "08");
  EXPECT_EQ(form.ituZone, "11");
  EXPECT_EQ(form.recFlags, 255);
  EXPECT_EQ(form.remark, "remark");
  EXPECT_EQ(form.paneBytes, (std::array<std::uint8_t, 4>{9, 8, 7, 6}));
  // The same form is filled again without a lookup function, so the manager from the first call
  // must be cleared, not left standing.
  RecordToForm(form, rec, "");
  EXPECT_EQ(form.qslVia, "");  // no manager list
}

TEST(ConversionTest, NewQsoDefaultsFillDateAndTimeAsTheSettingSays) {
  // With this clock, setting 1 fills in the date as 030924, 2 the time as 0705 and 3 both.
  // Settings 0 and 4 keep what the form had.
  ManualClock clock(DateTime{2024, 3, 9, 7, 5, 30});
  struct Case {
    int autoDateTime;
    const char* date;
    const char* time;
  } cases[] = {{0, "010199", "2359"},
               {1, "030924", "2359"},
               {2, "010199", "0705"},
               {3, "030924", "0705"},
               {4, "010199", "2359"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.autoDateTime);
    EntryForm form = test::Contact("W1AW", "old");
    form.date = "010199";
    form.time = "2359";
    NewQsoDefaults(form, clock, c.autoDateTime, NewQsoScope::AfterSave);
    EXPECT_EQ(form.date, c.date);
    EXPECT_EQ(form.time, c.time);
    // After a save, mode and frequency carry over to the next contact, while the call, remark and
    // zone are emptied.
    EXPECT_EQ(form.mode, "SSB");
    EXPECT_EQ(form.freq, "14.200");
    EXPECT_EQ(form.call, "");
    EXPECT_EQ(form.remark, "");
    EXPECT_EQ(form.cqZone, "");
    EXPECT_EQ(form.qslSent, "N");
  }
  // A whole new form starts without mode, frequency, date and time.
  EntryForm form = test::Contact("W1AW");
  NewQsoDefaults(form, clock, 0);
  EXPECT_EQ(form.mode, "");
  EXPECT_EQ(form.freq, "");
  EXPECT_EQ(form.date, "");
  // No mode means no default report.
  EXPECT_EQ(form.hisRst, "");
}

// The mode must match exactly: SSB gives 59, but ssb in lower case and the unlisted USB give no
// report.
TEST(ConversionTest, DefaultReportsFollowTheMode) {
  struct Case {
    const char* mode;
    const char* report;
  } cases[] = {{"SSB", "59"},  {"A3J", "59"},   {"FM", "59"}, {"CW", "599"}, {"PCK", "599"},
               {"FSK", "599"}, {"SSTV", "599"}, {"USB", ""},  {"", ""},      {"ssb", ""}};
  ManualClock clock;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EntryForm form;
    form.mode = c.mode;
    NewQsoDefaults(form, clock, 3, NewQsoScope::AfterSave);
    EXPECT_EQ(form.hisRst, c.report);
    EXPECT_EQ(form.myRst, c.report);
  }
}

}  // namespace
}  // namespace kelvo
