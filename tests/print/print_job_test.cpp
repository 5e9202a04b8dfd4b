/*
 * Checks how a print job turns buffered lines into pages and how it behaves when a page cannot be
 * printed. Put collects lines, and PrintPage pads them to LinesPerPage, sends them and starts an
 * empty page, reporting whether the job goes on, was cancelled or has stopped. The tests put each
 * job in a block of its own, so that it has ended before its output or its last notices are
 * examined.
 */
#include "print/print_job.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/print/print_fixture.h"
#include "tests/support/loopback_server.h"

namespace kelvo::print {
namespace {

TEST(PrintJobTest, EveryPageIsLinesPerPageLinesEachEndingInCrLf) {
  PrintFixture f;
  f.setup.printer.LinesPerPage = 4;
  {
    PrintJob job = f.Job();
    job.Put("one");
    job.Put("two");
    EXPECT_EQ(job.PrintPage(), PrintResult::GoOn);
    // The counter is the 1-based number of the next line to fill, so 1 means that the buffer was
    // emptied by printing.
    EXPECT_EQ(job.LineCounter(), 1);
    job.Put("three");
    EXPECT_EQ(job.PrintPage(), PrintResult::GoOn);
  }
  // Both pages are filled up to four lines, "one" and "two" with two blank ones and "three" with
  // three.
  EXPECT_EQ(f.Printed(), "one\r\ntwo\r\n\r\n\r\nthree\r\n\r\n\r\n\r\n");
  EXPECT_TRUE(f.notifier.notices.empty());
}

TEST(PrintJobTest, WidthZeroCutsEveryLineToEightyCharactersControlBytesCounted) {
  const std::string bold =
      "\x1b"
      "E";
  const std::string line = bold + std::string(100, 'x');
  for (std::uint16_t width : {0, 1}) {
    PrintFixture f;
    f.setup.printer.LinesPerPage = 1;
    f.setup.printer.PrintWidth = width;
    {
      PrintJob job = f.Job();
      // The line is 2 control bytes, 100 x and 40 y. Storing cuts it to 132, which leaves 30 y;
      // width 0 then cuts the output to 80, the control bytes and 78 x.
      job.Put(line + std::string(40, 'y'));  // 142: stored as 132
      job.PrintPage();
    }
    const std::string expected = width == 0 ? line.substr(0, 80) : (line + std::string(30, 'y'));
    EXPECT_EQ(f.Printed(), expected + "\r\n") << "width " << width;
  }
}

TEST(PrintJobTest, PageFeedAsksBeforeEveryPageAndEscapeLosesThePage) {
  PrintFixture f;
  f.setup.printer.LinesPerPage = 2;
  f.setup.printer.PaperFeed = 1;
  {
    PrintJob job = f.Job();
    job.Put("kept");
    EXPECT_EQ(job.PrintPage(), PrintResult::GoOn);
    // The first page went out under the notifier's initial answer; from here on each prompt is
    // cancelled.
    f.notifier.answer = kNoticeCancel;
    job.Put("lost");
    EXPECT_EQ(job.PrintPage(), PrintResult::Cancelled);
    EXPECT_EQ(job.LineCounter(), 1);
  }
  EXPECT_EQ(f.Printed(), "kept\r\n\r\n");
  ASSERT_EQ(f.notifier.notices.size(), 2u);
  for (const Notice& n : f.notifier.notices)
    EXPECT_EQ(n, (Notice{"Printer", "Please Insert Page~", hcInsertPage}));
}

TEST(PrintJobTest, ContinuousPaperAsksNothing) {
  PrintFixture f;
  f.setup.printer.LinesPerPage = 2;
  {
    PrintJob job = f.Job();
    job.PrintPage();
    job.PrintPage();
  }
  EXPECT_TRUE(f.notifier.notices.empty());
  // A page with no line put on it is still sent as blank lines: two pages of two lines.
  EXPECT_EQ(f.Printed(), "\r\n\r\n\r\n\r\n");
}

TEST(PrintJobTest, TheBufferNeverGrowsPastOneHundredLines) {
  PrintLines lines;
  for (int n = 1; n <= 120; ++n) lines.Put(std::to_string(n));
  EXPECT_EQ(lines.LineCounter(), 101);
  EXPECT_EQ(lines.Line(100), "100");
  lines.Empty();
  EXPECT_EQ(lines.LineCounter(), 1);
  EXPECT_EQ(lines.Line(100), "");
}

TEST(PrintJobTest, APageTooShortOrTooLongIsRefusedBeforeAnythingIsPrinted) {
  struct Case {
    int linesPerPage;
    // The job needs 7 lines here, so 6 is refused and 7 accepted. The upper limit is 99: a page of
    // 100 lines is refused although the buffer holds 100.
    bool holds;
  } cases[] = {{0, false}, {6, false}, {7, true}, {99, true}, {100, false}, {200, false}};
  for (const Case& c : cases) {
    PrintFixture f;
    f.setup.printer.LinesPerPage = static_cast<std::uint8_t>(c.linesPerPage);
    PrintJob job = f.Job();
    EXPECT_EQ(job.PageHolds(7, "The log"), c.holds) << c.linesPerPage;
    EXPECT_EQ(job.Stopped(), !c.holds);
    ASSERT_EQ(f.notifier.notices.size(), c.holds ? 0u : 1u) << c.linesPerPage;
    if (!c.holds) {
      EXPECT_EQ(f.notifier.notices[0].title, "Printer");
      EXPECT_EQ(f.notifier.notices[0].helpContext, hcPageTooShort);
      // After the refusal the job stays stopped, so a caller that prints anyway gets Stopped and
      // creates no file.
      EXPECT_EQ(job.PrintPage(), PrintResult::Stopped);
      EXPECT_FALSE(FileExists(f.OutputPath()));
    }
  }
}

TEST(PrintJobTest, AnUnwritableDestinationIsReportedOnceAndStopsTheJob) {
  struct Case {
    const char* name;
    PrinterTarget target;
    const char* why;
  };
  PrintFixture f;
  ::mkdir(f.dir.File("adir").c_str(), 0755);
  std::string refused;
  {
    // The server is destroyed at the end of this block. Its port number is then one on which
    // nothing listens, which gives the refused connection.
    test::LoopbackServer gone;
    refused = "tcp:127.0.0.1:" + std::to_string(gone.Port());
  }
  // The first pipe command reads all its input before failing, so only its exit status shows the
  // failure. Status 127 is the shell's answer for a command it cannot find.
  const Case cases[] = {
      {"a directory", {PrinterTargetKind::File, f.dir.File("adir")}, "Is a directory"},
      {"no such folder",
       {PrinterTargetKind::File, f.dir.File("none/LPT1.PRN")},
       "No such file or directory"},
      {"no such device",
       {PrinterTargetKind::File, "/dev/kelvo-no-printer"},
       "No such file or directory"},
      {"a command that fails",
       {PrinterTargetKind::Pipe, "cat >/dev/null; exit 3"},
       "the command ended with status 3"},
      {"a command that cannot start",
       {PrinterTargetKind::Pipe, "kelvo-no-such-command"},
       "the command ended with status 127"},
      {"no such serial line",
       {PrinterTargetKind::Line, "/dev/kelvo-no-such-line"},
       "No such file or directory"},
      {"a network address without a port",
       {PrinterTargetKind::Line, "tcp:printer.example"},
       "no port number after the host"},
      {"a network printer that refuses", {PrinterTargetKind::Line, refused}, "Connection refused"},
  };
  for (const Case& c : cases) {
    f.notifier.notices.clear();
    f.setup.printer.LinesPerPage = 3;
    {
      PrintJob job(f.setup.printer, {"LPT2", c.target}, f.notifier);
      // Two pages are tried so that a job reporting each failure anew would leave two notices.
      PrintResult first = job.PrintPage();
      PrintResult second = job.PrintPage();
      // A pipe may take the first page before the command has ended.
      if (c.target.kind != PrinterTargetKind::Pipe) {
        EXPECT_EQ(first, PrintResult::Stopped) << c.name;
        EXPECT_EQ(second, PrintResult::Stopped) << c.name;
      }
    }
    // Checked after the job's block, because a pipe's exit status may be known only when the job
    // closes it.
    ASSERT_EQ(f.notifier.notices.size(), 1u) << c.name;
    const Notice& n = f.notifier.notices[0];
    EXPECT_EQ(n.title, "Printer") << c.name;
    EXPECT_EQ(n.helpContext, hcPrinterFailed);
    // rfind with position 0 tests for a prefix: the notice must open with the port name and the
    // destination, and the reason may follow anywhere.
    EXPECT_EQ(n.text.rfind("Cannot Print on LPT2~~" + c.target.Describe() + "~", 0), 0u)
        << c.name << ": " << n.text;
    EXPECT_NE(n.text.find(c.why), std::string::npos) << c.name << ": " << n.text;
  }
}

}  // namespace
}  // namespace kelvo::print
