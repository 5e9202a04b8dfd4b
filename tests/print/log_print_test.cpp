/*
 * Checks what the logbook printing commands put on paper: contacts are stored, one command runs on
 * a job that prints into a file, and the lines read back are compared. LogRun ties the steps
 * together, and Run both starts and ends the job, so a test reads the pages only after it returns.
 * Record numbers follow the order of storing, which lets the tests tell contacts apart by the
 * number that opens a contact line. Five heading lines open a page, so its first contact stands at
 * index 5.
 */
#include "print/log_print.h"

#include <gtest/gtest.h>

#include "tests/print/print_fixture.h"

namespace kelvo::print {
namespace {

// Built by hand from the column table: contact 1 of Contact("K9ABC").
const std::string kContactLine =
    "1       03/05/94 K9ABC      12:34 SSB  14.200  59  57  Joe      Springfield  N N          IL"
    "    Sangamon    U.S.A.            04 08";
// The literals are split because a hex escape takes in all the hex digits that follow it. In one
// piece, ESC and the letter E would be read as a single longer escape, and the same holds for F.
const std::string kHeading1 =
    "Station Log of \x1b"
    "EW1XYZ\x1b"
    "F" +
    std::string(27, ' ') + "Log Used - TEST.KLV ";
const std::string kHeading3 =
    "QSO     Date     Satation                      His My                        QSL            "
    "                                   Zone";
const std::string kHeading4 =
    "No.     mm/dd/yy Call       Time  Mode Freq    RST RST Name     QTH          S R QSL Via State"
    "  County      Country           CQ ITU";

struct LogRun : PrintFixture {
  LogPrint Print() {
    return LogPrint{{log, {}}, setup.ownCall.OwnCall, log.LogFileName(), bands, names};
  }
  template <typename Command>
  void Run(Command command) {
    // The job is destroyed when this call returns, so the file is read back only after the job has
    // ended.
    PrintJob job = Job();
    command(job, Print());
  }
  // The record-number column of every contact line printed, in order.
  std::vector<std::string> PrintedNumbers() const {
    // A contact line is known by a first character from 1 to 9. Headings start with a letter or
    // are empty, and a remark starts with eight blanks, so neither is counted.
    std::vector<std::string> numbers;
    for (const std::string& line : PrintedLines())
      if (!line.empty() && line[0] >= '1' && line[0] <= '9')
        numbers.push_back(line.substr(0, line.find(' ')));
    return numbers;
  }
};

TEST(LogPrintTest, APageCarriesTheHeadingAndTheContactsWithTheirRemarks) {
  LogRun r;
  // Width 1 lets lines run past 80 columns, which the comparison with the whole of kContactLine
  // needs.
  r.setup.printer.PrintWidth = 1;
  r.Store(Contact("K9ABC"));
  r.Store(Contact("N0XYZ/MM", "Worked on a dipole"));
  r.Run([](PrintJob& job, const LogPrint& p) { PrintLogRange(job, p, 1, 2); });
  const std::vector<std::string> page = r.PrintedLines();
  ASSERT_EQ(page.size(), 66u);
  EXPECT_EQ(page[0], kHeading1);
  EXPECT_EQ(page[1], "");
  EXPECT_EQ(page[2], kHeading3);
  EXPECT_EQ(page[3], kHeading4);
  EXPECT_EQ(page[4], "");
  EXPECT_EQ(page[5], kContactLine);
  EXPECT_EQ(page[6],
            "2       03/05/94 N0XYZ/MM   12:34 SSB  14.200  59  57  Joe      Springfield  N N   "
            "       IL    Sangamon    U.S.A.            04 08");
  EXPECT_EQ(page[7], "        Worked on a dipole");
  for (std::size_t i = 8; i < page.size(); ++i) EXPECT_EQ(page[i], "") << "line " << i + 1;
}

TEST(LogPrintTest, EightyColumnsCutTheLineAfterTheQslReceivedColumn) {
  LogRun r;
  // PrintWidth is left as the fixture has it, which cuts at 80 columns. The received mark stands
  // in column 80 and is the last character to survive.
  r.Store(Contact("K9ABC"));
  r.Run([](PrintJob& job, const LogPrint& p) { PrintLogRange(job, p, 1, 1); });
  const std::vector<std::string> page = r.PrintedLines();
  ASSERT_EQ(page.size(), 66u);
  EXPECT_EQ(page[2], kHeading3.substr(0, 80));
  EXPECT_EQ(page[5], kContactLine.substr(0, 80));
  EXPECT_EQ(page[5].substr(77), "N N");
}

TEST(LogPrintTest, SixtySixLinesHoldTheHeadingAndSixtyContactsLineSixtySixBlank) {
  LogRun r;
  // Of 66 lines, 5 go to the heading and 60 to contacts (indexes 5 to 64), and index 65 stays
  // blank, so the 61st contact forces a second page. Contact() sets qslReceived to "N", so the
  // filter takes all 61.
  for (int n = 1; n <= 61; ++n) r.Store(Contact("K9A" + std::to_string(n)));
  r.Run([](PrintJob& job, const LogPrint& p) {
    PrintLogByQsl(job, p, QslReceivedFilter::NotConfirmed);
  });
  ASSERT_EQ(r.PageCount(), 2);
  const auto first = r.Page(0);
  EXPECT_EQ(first[5].substr(0, 2), "1 ");
  EXPECT_EQ(first[64].substr(0, 3), "60 ");
  EXPECT_EQ(first[65], "");
  const auto second = r.Page(1);
  EXPECT_EQ(second[0], kHeading1);
  EXPECT_EQ(second[5].substr(0, 3), "61 ");
  EXPECT_EQ(second[6], "");
}

TEST(LogPrintTest, ARemarkReachingTheLastLineFillsThePageExactly) {
  LogRun r;
  // Eight lines are used up exactly: 5 of heading, contact 1, contact 2 and its remark at index 7.
  // Contact 3 must then open a new page.
  r.setup.printer.LinesPerPage = 8;
  r.Store(Contact("K9ABC"));
  r.Store(Contact("K9DEF", "on the last line"));
  r.Store(Contact("K9GHI"));
  r.Run([](PrintJob& job, const LogPrint& p) { PrintLogRange(job, p, 1, 3); });
  ASSERT_EQ(r.PrintedLines().size(), 16u);
  EXPECT_EQ(r.Page(0)[7], "        on the last line");
  EXPECT_EQ(r.Page(1)[5].substr(0, 2), "3 ");
}

TEST(LogPrintTest, SelectedNumbersPrintOnlyTheContactsInsideTheLogbook) {
  // Entries that are blank, not a number, below 1 or above the last record are passed over without
  // ending the selection: of 2, blank, A, 0 and 4, with three contacts stored, only 2 prints. The
  // order typed is kept, so 3 then 1 prints 3 first.
  struct Case {
    SelectedNumbers numbers;
    std::vector<std::string> printed;
  } cases[] = {
      {{"2", "", "A", "0", "4"}, {"2"}},
      {{"3"}, {"3"}},
      {{"3", "1", "-1", "99999"}, {"3", "1"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    LogRun r;
    for (const char* call : {"K9ABC", "K9DEF", "K9GHI"}) r.Store(Contact(call));
    r.Run([&](PrintJob& job, const LogPrint& p) { PrintLogSelected(job, p, c.numbers); });
    EXPECT_EQ(r.PrintedNumbers(), c.printed) << c.numbers[0] << "," << c.numbers[1];
  }
}

TEST(LogPrintTest, ByBandGivesEachBandItsOwnPagesAndSkipsContactsOfNoBand) {
  LogRun r;
  EntryForm forty = Contact("K9ABC");
  forty.freq = "7.050";
  EntryForm none = Contact("K9DEF");
  none.freq = "99.0";
  // The records become 1 (20 m), 2 (40 m), 3 (no band) and 4 (40 m). Pages follow the band order,
  // not the record order, so 2 and 4 come before 1.
  r.Store(Contact("K9GHI"));  // 20 m
  r.Store(forty);
  r.Store(none);
  r.Store(forty);
  r.Run(PrintLogByBand);
  ASSERT_EQ(r.PageCount(), 2);
  EXPECT_EQ(r.Page(0)[5].substr(0, 2), "2 ");
  EXPECT_EQ(r.Page(0)[6].substr(0, 2), "4 ");
  EXPECT_EQ(r.Page(1)[5].substr(0, 2), "1 ");
  EXPECT_EQ(r.Page(1)[6], "");
}

TEST(LogPrintTest, ByModeAndByBandOverAnEmptyLogbookSendNoPage) {
  for (auto command : {PrintLogByBand, PrintLogByMode}) {
    LogRun r;
    r.Run(command);
    // Without a page the file is not even created, rather than left empty.
    EXPECT_FALSE(FileExists(r.OutputPath()));
  }
}

TEST(LogPrintTest, RangesAndQslFiltersChooseTheirContacts) {
  LogRun r;
  EntryForm confirmed = Contact("K9CFM");
  confirmed.qslReceived = "Y";
  r.Store(Contact("K9ABC"));
  r.Store(confirmed);
  r.Store(Contact("K9GHI"));
  struct Case {
    const char* name;
    std::function<void(PrintJob&, const LogPrint&)> command;
    std::vector<std::string> printed;
  } cases[] = {
      {"range 2..3", [](PrintJob& j, const LogPrint& p) { PrintLogRange(j, p, 2, 3); }, {"2", "3"}},
      {"start after end", [](PrintJob& j, const LogPrint& p) { PrintLogRange(j, p, 3, 2); }, {}},
      {"confirmed",
       [](PrintJob& j, const LogPrint& p) { PrintLogByQsl(j, p, QslReceivedFilter::Confirmed); },
       {"2"}},
      {"not confirmed",
       [](PrintJob& j, const LogPrint& p) { PrintLogByQsl(j, p, QslReceivedFilter::NotConfirmed); },
       {"1", "3"}},
  };
  for (const Case& c : cases) {
    // All cases print to one path. Without the removal, the case that prints nothing would read
    // back the lines of the case before it.
    std::remove(r.OutputPath().c_str());
    r.Run(c.command);
    EXPECT_EQ(r.PrintedNumbers(), c.printed) << c.name;
  }
}

TEST(LogPrintTest, EscapeAtThePagePromptEndsTheRangeButNotTheSelection) {
  for (bool selected : {false, true}) {
    LogRun r;
    // Seven lines hold the heading, one contact and a blank, so each contact needs a page and a
    // prompt of its own.
    r.setup.printer.LinesPerPage = 7;
    r.setup.printer.PaperFeed = 1;
    r.notifier.answer = kNoticeCancel;
    for (const char* call : {"K9ABC", "K9DEF", "K9GHI"}) r.Store(Contact(call));
    r.Run([&](PrintJob& job, const LogPrint& p) {
      if (selected)
        PrintLogSelected(job, p, {"1", "2", "3"});
      else
        PrintLogRange(job, p, 1, 3);
    });
    // Cancel ends the range at its first page, while the selection goes on to the next number and
    // asks again. Since each page was refused, no file appears.
    EXPECT_EQ(r.notifier.notices.size(), selected ? 3u : 1u) << selected;
    EXPECT_FALSE(FileExists(r.OutputPath()));
  }
}

}  // namespace
}  // namespace kelvo::print
