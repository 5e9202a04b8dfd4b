#include "entry/views/qso_edit_dialog.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "entry_fixture.h"
#include "tests/logbook/logbook_test_support.h"
#include "tests/support/immutable_file.h"

namespace kelvo::entry_test {
namespace {

using test::TestSession;

class QsoEditDialogTest : public EntryFixture {};

// Dialog rows and columns of the fields' first text cell.
constexpr int kCallRow = 1, kCallCol = 11;
constexpr int kModeCol = 39, kFreqCol = 67;
constexpr int kTimeRow = 2, kTimeCol = 39, kDateCol = 67;
constexpr int kRstRow = 4, kHisCol = 11, kMyCol = 39;

void TypeContact(TestSession& s, const std::string& call, const std::string& mode,
                 const std::string& freq) {
  // Expects the focus in the call field, where the dialog opens. The Tab after each text leaves
  // the field and so runs its check; the last one ends in the name field, where callers go on
  // typing.
  s.Type(call);
  s.Press(KeyCode::Tab);
  s.Type(mode);
  s.Press(KeyCode::Tab);
  s.Type(freq);
  s.Press(KeyCode::Tab);
}

TEST_F(QsoEditDialogTest, ANewContactWithTypedFieldsRunsTheCallsChecks) {
  Log({"Q1AA", "CW", "7.005", "Qland", "14", "28", true});
  TestSession s;
  // The frequency comes before the mode here, unlike in the contact passed to Log.
  OpenTyped(s, {"Q2XYZ", "14.025", "CW"});
  EXPECT_EQ(At(s, kCallRow, kCallCol, 13), "Q2XYZ        ");
  EXPECT_EQ(At(s, kCallRow, kModeCol, 4), "CW  ");
  EXPECT_EQ(At(s, kCallRow, kFreqCol, 7), "14.025 ");
  EXPECT_EQ(At(s, kRstRow, kHisCol, 3), "599") << "the mode's default reports";
  EXPECT_EQ(At(s, 11, 3, 28), "Band status for Qland on CW ") << "the country and its panes";
  EXPECT_EQ(At(s, 3, 49, 16), "QSO# 2 of 2     ");
  s.Type("Bob");  // the call was left with Tab: typing goes on in the mode field
  // The typed text replaces CW, and the mode field turns it into capitals.
  EXPECT_EQ(At(s, kCallRow, kModeCol, 4), "BOB ");
  s.Press(KeyCode::Esc);
  s.Finish();
  EXPECT_EQ(log_.NextRecordNo(), 2) << "nothing stored";
}

TEST_F(QsoEditDialogTest, ATypedCallThatFailsItsCheckIsReported) {
  TestSession s;
  OpenTyped(s, {"F/DL1ABC", "14.025", "CW"});
  EXPECT_TRUE(s.Shows("Call Sign Error - Please ReEnter"));
  EXPECT_EQ(At(s, kCallRow, kCallCol, 8), "F/DL1ABC") << "the dialog is below the notice";
}

TEST_F(QsoEditDialogTest, AppendAndSaveMovesToTheNextNewContact) {
  TestSession s;
  OpenEditor(s, 1);
  // These seven cells show "Deleted" on a deleted contact and otherwise the plain frame.
  EXPECT_EQ(At(s, 0, 10, 7), std::string(7, '\xCD')) << "no deleted marker";
  EXPECT_TRUE(s.Row(1).find(dir_ + "LOG1.KLV") != std::string::npos) << "title: " << s.Row(1);
  EXPECT_EQ(At(s, 7, 1, 78), std::string(78, '\xCD'));
  EXPECT_EQ(At(s, 10, 47, 1), "\xCB");
  EXPECT_EQ(At(s, 14, 47, 1), "\xCE");
  EXPECT_EQ(At(s, 18, 47, 1), "\xCA");
  EXPECT_EQ(At(s, 12, 47, 1), "\xBA");
  EXPECT_EQ(At(s, 3, 49, 16), "QSO# 1 of 1     ");
  EXPECT_EQ(At(s, kTimeRow, kDateCol, 8), "12/20/26") << "date from the clock";

  TypeContact(s, "W1AW", "SSB", "14.200");
  s.Type("Bob");
  s.Press(Alt('a'));
  EXPECT_EQ(At(s, 3, 49, 16), "QSO# 2 of 2     ");
  EXPECT_EQ(At(s, kCallRow, kCallCol, 13), std::string(13, ' '));
  // Mode, frequency and reports carry over to the next contact, while call and name start empty.
  EXPECT_EQ(At(s, kCallRow, kModeCol, 4), "SSB ");
  EXPECT_EQ(At(s, kCallRow, kFreqCol, 7), "14.200 ");
  EXPECT_EQ(At(s, kRstRow, kHisCol, 3), "59 ");
  EXPECT_EQ(At(s, kRstRow, kMyCol, 3), "59 ");
  EXPECT_EQ(At(s, 2, 11, 10), std::string(10, ' ')) << "name emptied";
  // Typing goes on in the call field of the next contact.
  s.Type("K1");
  EXPECT_EQ(At(s, kCallRow, kCallCol, 3), "K1 ");
  s.Press(KeyCode::Esc);
  s.Finish();

  ASSERT_EQ(log_.NextRecordNo(), 2);
  QsoRecord rec = Stored(1);
  EXPECT_EQ(rec.Call, "W1AW");
  EXPECT_EQ(rec.Mode, "SSB");
  EXPECT_EQ(rec.Freq, "14.200");
  EXPECT_EQ(rec.Name, "Bob");
  EXPECT_EQ(rec.HisRst, 59);
  // Country and zones were not typed; they come from the country list's row for the prefix W.
  EXPECT_EQ(rec.Country, "Wland");
  EXPECT_EQ(rec.CqZone, 5);
  EXPECT_EQ(rec.ItuZone, 8);
  // Date and hour come from the session's clock, which also filled the date field above.
  EXPECT_EQ(rec.Month, 12);
  EXPECT_EQ(rec.Day, 20);
  EXPECT_EQ(rec.Hour, 12);
  // Mode 1 is SSB and band 5 is 20 m, where 14.200 lies.
  EXPECT_EQ(CountryCount("Wland", 1, 5).worked, 1);
  EXPECT_EQ(CqCount(5, 1, 5).worked, 1);
}

TEST_F(QsoEditDialogTest, DataRecordIsTheFirstPartOfTheForm) {
  std::size_t size = 0;
  TestSession s;
  s.Start([&] {
    tui::Application app(s.Screen(), s.Input(), s.Clock());
    lists_views::CountryDialogContext dialogs{app, countries_, dir_};
    lists_views::DialogCountryChooser chooser(dialogs);
    EntryContext ctx{app,    log_,      summary_, countries_,   chooser, bands_,  lists_,
                     setup_, s.Clock(), {},       greatCircle_, checks_, lookup_, flags_};
    // The dialog is only built, not run: its data size is known without any input. OpenEditor
    // keeps its dialog to itself, so the context is set up here by hand.
    QsoEditDialog dialog(ctx, 1);
    size = dialog.DataSize();
  });
  // size is written on the program thread, so it is read only after Finish.
  s.Finish();
  EXPECT_EQ(size, kEntryDialogDataSize);
}

TEST_F(QsoEditDialogTest, ChangingToCwTurnsDefaultReportsOnly) {
  TestSession s;
  OpenEditor(s, 1);
  TypeContact(s, "W1AW", "SSB", "14.200");
  EXPECT_EQ(At(s, kRstRow, kHisCol, 3), "59 ");
  s.Press(Alt('y'));  // my report
  s.Type("57");
  s.Press(Alt('m'));
  s.Type("CW");
  s.Press(KeyCode::Tab);
  // His report still held the SSB default 59 and follows the mode to 599. My report was changed to
  // 57 by hand and must stay.
  EXPECT_EQ(At(s, kRstRow, kHisCol, 3), "599");
  EXPECT_EQ(At(s, kRstRow, kMyCol, 3), "57 ");
  s.Press(KeyCode::Esc);
  s.Finish();
  EXPECT_EQ(log_.NextRecordNo(), 1) << "Escape stores nothing";
}

struct CountryCase {
  std::string newCall;  // empty: the call stays
  std::string country;
  int cqZone;
};

class EditedCountryTest : public EntryFixture, public ::testing::WithParamInterface<CountryCase> {};

// W1AW was logged as Qland, which its prefix no longer gives.
TEST_P(EditedCountryTest, KeepsTheStoredCountryUnlessThePrefixChanges) {
  const CountryCase& c = GetParam();
  SCOPED_TRACE("new call '" + c.newCall + "'");
  // The list gives Wland for W1AW, so a stored Qland shows whether the dialog looks the country up
  // again without need.
  Log({"W1AW", "SSB", "14.200", "Qland", "14", "28"});
  TestSession s;
  OpenEditor(s, 1);
  EXPECT_EQ(At(s, 15, 50, 10), "EU - Qland") << "the stored country is shown";
  if (!c.newCall.empty()) {
    s.Type(c.newCall);
    s.Press(KeyCode::Tab);
  }
  // With an empty newCall the contact is saved unchanged, and its count must still be 1
  // afterwards, not 2.
  s.Press(Alt('a'));
  s.Press(KeyCode::Esc);
  s.Finish();
  QsoRecord rec = Stored(1);
  EXPECT_EQ(rec.Country, c.country);
  EXPECT_EQ(rec.CqZone, c.cqZone);
  EXPECT_EQ(CountryCount(c.country, 1, 5).worked, 1);
  EXPECT_EQ(CqCount(c.cqZone, 1, 5).worked, 1);
  // CountryCount gives zero for a country without a node, so the sum works in both cases: 1 + 0
  // when Qland stays, 0 + 1 after the change to Kland. A count left behind would make it 2.
  EXPECT_EQ(CountryCount("Qland", 1, 5).worked + CountryCount("Kland", 1, 5).worked, 1)
      << "the old version is uncounted";
  EXPECT_EQ(CqCount(14, 1, 5).worked + CqCount(4, 1, 5).worked, 1);
}

INSTANTIATE_TEST_SUITE_P(Calls, EditedCountryTest,
                         ::testing::Values(CountryCase{"", "Qland", 14},
                                           CountryCase{"K1AB", "Kland", 4}));

TEST_F(QsoEditDialogTest, EditDeleteAndUndeleteKeepTheCountsRight) {
  Log({"W1AW", "SSB", "14.200", "Wland", "05", "08", true});
  TestSession s;
  OpenEditor(s, 1);
  // The band moves from 20 m to 40 m.
  s.Press(Alt('f'));
  s.Type("7.050");
  s.Press(Alt('a'));
  // Read while the dialog is still open, so the counts must move with the save itself. The contact
  // is confirmed, and both numbers of the pair move from band 5 to band 3.
  EXPECT_EQ(CountryCount("Wland", 1, 5), (CountPair{0, 0}));
  EXPECT_EQ(CountryCount("Wland", 1, 3), (CountPair{1, 1}));
  EXPECT_EQ(CqCount(5, 1, 3), (CountPair{1, 1}));
  EXPECT_EQ(At(s, 3, 49, 16), "QSO# 2 of 2     ");

  // Down goes to the lower number, here from the new position 2 back to contact 1.
  s.Press(KeyCode::Down);
  EXPECT_EQ(At(s, 3, 49, 16), "QSO# 1 of 2     ");
  s.Press(Alt('l'));
  EXPECT_EQ(CountryCount("Wland", 1, 3), (CountPair{0, 0}));
  EXPECT_EQ(CqCount(5, 1, 3), (CountPair{0, 0}));
  EXPECT_EQ(At(s, kCallRow, kCallCol, 4), "    ")
      << "the last contact deleted: new position, call empty";
  EXPECT_EQ(At(s, kCallRow, kFreqCol, 5), "7.050") << "other fields stay";

  s.Press(KeyCode::Down);
  EXPECT_EQ(At(s, 0, 10, 7), "Deleted");
  // If this key still worked, the contact would be taken off the counts a second time.
  s.Press(Alt('l'));  // disabled on a deleted contact
  s.Press(Alt('a'));  // undelete
  EXPECT_EQ(CountryCount("Wland", 1, 3), (CountPair{1, 1})) << "counted once";
  s.Press(KeyCode::Down);
  EXPECT_EQ(At(s, 0, 10, 7), std::string(7, '\xCD'));
  s.Press(KeyCode::Esc);
  s.Finish();
  EXPECT_EQ(Stored(1).RecFlags & kDeletedBit, 0);
  EXPECT_EQ(Stored(1).Freq, "7.050");
  // Deleting only marks the record, so contact 1 keeps its number and the next free one is still
  // 2.
  EXPECT_EQ(log_.NextRecordNo(), 2);
}

TEST_F(QsoEditDialogTest, SteppingKeys) {
  for (int i = 1; i <= 50; ++i)
    Log({"W" + std::to_string(i) + "AB", "CW", "7.010", "Wland", "05", "08"});
  TestSession s;
  OpenEditor(s, 50);
  auto counter = [&] { return At(s, 3, 49, 16); };
  s.Press(KeyCode::Up);
  EXPECT_EQ(counter(), "QSO# 51 of 51   ");
  EXPECT_EQ(At(s, kCallRow, kCallCol, 6), "      ");
  EXPECT_EQ(At(s, kCallRow, kModeCol, 3), "CW ") << "mode carries over";
  EXPECT_EQ(At(s, kRstRow, kHisCol, 3), "599");
  // From the new position 51, PgDn reaches contact 1, and Down then has nowhere lower to go.
  s.Press(KeyCode::PgDn);
  EXPECT_EQ(counter(), "QSO# 1 of 51    ");
  EXPECT_EQ(At(s, kCallRow, kCallCol, 5), "W1AB ");
  s.Press(KeyCode::Down);
  EXPECT_EQ(counter(), "QSO# 1 of 51    ");
  s.Press(KeyCode::PgUp);
  // PgUp from contact 1 ends on 50, the last stored contact, and not on the new position 51.
  EXPECT_EQ(counter(), "QSO# 50 of 51   ");
  EXPECT_EQ(At(s, kCallRow, kCallCol, 5), "W50AB");
  s.Press(KeyCode::Esc);
  s.Finish();
}

TEST_F(QsoEditDialogTest, InvalidTimeIsReportedAndNothingStored) {
  TestSession s;
  OpenEditor(s, 1);
  TypeContact(s, "W1AW", "SSB", "14.200");
  s.Press(Alt('t'));
  s.Type("2561");
  s.Press(Alt('a'));
  // Saving checks the whole record and lists the result for each part, so the one wrong field can
  // be told from the right ones.
  EXPECT_TRUE(s.Shows("The Log Record is Incomplete!"));
  EXPECT_TRUE(s.Shows("Date: OK        Time: Error"));
  EXPECT_TRUE(s.Shows("Call: OK     Country: OK"));
  s.Press(KeyCode::Enter);
  EXPECT_EQ(At(s, kCallRow, kCallCol, 4), "W1AW") << "the form stays as typed";
  EXPECT_EQ(At(s, kTimeRow, kTimeCol, 5), "25:61");
  s.Press(KeyCode::Esc);
  s.Finish();
  EXPECT_EQ(log_.NextRecordNo(), 1);
  // 750 bytes is the size of a logbook without contacts.
  EXPECT_EQ(std::filesystem::file_size(log_.LogPath()), 750u);
  // Showing the panes can add a node with zero counts for the country, so a node may exist here as
  // long as nothing is counted in it.
  EXPECT_EQ(summary_.FindCountryNode("Wland") == LogSummary::kNone
                ? 0
                : CountryCount("Wland", 1, 5).worked,
            0);
}

// The logbook shortened behind the open program: paging to a contact no
// longer there, and a save that moves on to it, tell the operator and never
// show or store another contact under its number; nothing is written past
// the file's end.
TEST_F(QsoEditDialogTest, AContactThatCannotBeReadIsToldAndNothingIsStoredOverIt) {
  Log({"W1AW", "SSB", "14.200", "Wland", "05", "08"});
  Log({"K2AB", "CW", "7.010", "Wland", "05", "08"});
  Log({"N3CD", "CW", "7.020", "Wland", "05", "08"});
  TestSession s;
  OpenEditor(s, 1);
  std::filesystem::resize_file(log_.LogPath(), 7 * kQsoRecordSize);
  const std::vector<std::uint8_t> shortened = test::FileBytes(log_.LogPath());

  s.Press(KeyCode::Up);
  EXPECT_TRUE(s.Shows("Unable to Read Contact 2")) << "paging";
  s.Press(KeyCode::Enter);
  EXPECT_EQ(At(s, kCallRow, kCallCol, 4), "W1AW");
  EXPECT_EQ(At(s, 3, 49, 16), "QSO# 1 of 4     ");

  s.Press(Alt('a'));
  EXPECT_TRUE(s.Shows("Unable to Read Contact 2")) << "after a save";
  s.Press(KeyCode::Enter);
  EXPECT_EQ(At(s, kCallRow, kCallCol, 4), "    ") << "a new contact, not contact 1 again";
  TypeContact(s, "W2XY", "SSB", "14.250");
  s.Press(Alt('a'));
  EXPECT_TRUE(s.Shows("Unable to Save the Contact:")) << "not past the gap";
  s.Press(KeyCode::Enter);
  s.Press(KeyCode::Esc);
  s.Finish();
  EXPECT_EQ(test::FileBytes(log_.LogPath()), shortened);
}

using test::SetImmutable;

TEST_F(QsoEditDialogTest, FailedWriteShowsTheErrorAndLeavesTheCounts) {
  Log({"W1AW", "SSB", "14.200", "Wland", "05", "08"});
  log_.CloseLogBook();
  chmod(log_.LogPath().c_str(), 0444);
  // File permissions don't stop root from writing, so as root the file is made immutable as well.
  // Where that fails the write would succeed, and the test is skipped.
  if (geteuid() == 0 && !SetImmutable(log_.LogPath(), true))
    GTEST_SKIP() << "cannot make the file read-only";
  // Opened again after the change, so that the logbook finds the file read-only.
  ASSERT_TRUE(log_.OpenLogBook(bands_, modes_, lists_));
  ASSERT_TRUE(log_.ReadOnly());
  TestSession s;
  OpenEditor(s, 2);
  TypeContact(s, "W2XY", "SSB", "14.250");
  s.Press(Alt('a'));
  EXPECT_TRUE(s.Shows("Unable to Save the Contact:"));
  s.Press(KeyCode::Enter);
  EXPECT_EQ(At(s, kCallRow, kCallCol, 4), "W2XY");
  EXPECT_EQ(At(s, 3, 49, 16), "QSO# 2 of 2     ");
  // An edit of the stored contact fails the same way.
  s.Press(KeyCode::Down);
  s.Press(Alt('f'));
  s.Type("7.050");
  s.Press(Alt('a'));
  EXPECT_TRUE(s.Shows("Unable to Save the Contact:"));
  s.Press(KeyCode::Enter);
  s.Press(KeyCode::Esc);
  s.Finish();
  // An immutable file can't be deleted, so the flag must come off before the temporary directory
  // is removed.
  SetImmutable(log_.LogPath(), false);
  EXPECT_EQ(log_.NextRecordNo(), 2);
  // The edit would have moved the count from band 5 to band 3; a failed write must leave it where
  // it was.
  EXPECT_EQ(CountryCount("Wland", 1, 5).worked, 1);
  EXPECT_EQ(CountryCount("Wland", 1, 3).worked, 0);
  EXPECT_EQ(CqCount(5, 1, 5).worked, 1);
  EXPECT_EQ(Stored(1).Freq, "14.200");
}

}  // namespace
}  // namespace kelvo::entry_test
