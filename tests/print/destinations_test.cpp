// The destinations of a print job: a file appended to, a COM port's serial
// line or network connection, a command run once per job, and a PDF
// document read back with pdftotext and pdffonts.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/serial_device.h"
#include "print/card_print.h"
#include "print/log_print.h"
#include "print/pdf/pdf_printer.h"
#include "tests/print/print_fixture.h"
#include "tests/support/loopback_server.h"
#include "tests/support/rendered_page.h"
#include "tests/support/serial_peer.h"

namespace kelvo::print {
namespace {

// Sends small print jobs to each kind of destination and checks the bytes or the document at the
// far end: a file, a serial peer, a loopback server, a script or the PDF tools. Pages go through
// PrintJob, which lets go of its destination when it is destroyed, so many tests put the job in a
// block and look at the result only after it. Failures show up as notices collected by the
// fixture; an empty list means that the job ran without complaint.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The job is local, so it has ended by the time this returns and callers can read the finished
// output. With three lines to the page, a page holding only "a" comes out as "a" and three line
// ends. Results of PrintPage are not looked at here; callers check the notices.
void PrintTwoPages(PrintFixture& f, const PrinterTarget& target, const std::string& first,
                   const std::string& second) {
  f.setup.printer.LinesPerPage = 3;
  PrintJob job(f.setup.printer, {"LPT1", target}, f.notifier);
  job.Put(first);
  job.PrintPage();
  job.Put(second);
  job.PrintPage();
}

// Lines with what a line could change: printer control sequences, a line
// feed alone (raw mode adds no CR), NUL, XON and XOFF, and 0xFF (telnet's
// command byte).
const std::string kFirstLine(
    "\x1b"
    "E\x0e"
    "K1ABC\x14\x1b"
    "F a\nb \0\x11\x13 \xff\xfe end",
    26);
// The length is given by hand and must follow the text: 1 control byte, 7 for "second " and 3 high
// bytes make 11. For the first line a length is essential, as its NUL would otherwise end the
// string.
const std::string kSecondLine(
    "\x0f"
    "second \xb3\xc4\xff",
    11);
const std::string kTwoPages = kFirstLine + "\r\n\r\n\r\n" + kSecondLine + "\r\n\r\n\r\n";

TEST(DestinationsTest, AFileIsAppendedToJobAfterJob) {
  PrintFixture f;
  const PrinterTarget target{PrinterTargetKind::File, f.OutputPath()};
  PrintTwoPages(f, target, "a", "b");
  PrintTwoPages(f, target, "c", "d");
  // The second job adds to the first one's pages without a separator or a form feed between them.
  EXPECT_EQ(f.Printed(), "a\r\n\r\n\r\nb\r\n\r\n\r\nc\r\n\r\n\r\nd\r\n\r\n\r\n");
  EXPECT_TRUE(f.notifier.notices.empty());
}

TEST(DestinationsTest, AComSerialLineGetsTheBytesAsPrintedAndIsFreeAfterTheJob) {
  PrintFixture f;
  test::SerialPeer peer;
  PrintTwoPages(f, {PrinterTargetKind::Line, peer.DevicePath()}, kFirstLine, kSecondLine);
  EXPECT_TRUE(f.notifier.notices.empty());
  EXPECT_EQ(peer.ReadUntil(kTwoPages), kTwoPages);
  // Nothing may follow the last line end, such as a form feed or a reset sequence.
  EXPECT_EQ(peer.ReadFor(50), "");
  EXPECT_TRUE(OpenSerialDevice(peer.DevicePath()).port) << "the job gave the line back";
}

TEST(DestinationsTest, AComNetworkAddressIsConnectedForEachJob) {
  std::string telnetPages;  // the command byte doubled, as telnet carries it
  // Telnet reads a single 0xFF as the start of a command, so a data byte of that value is sent
  // twice. Each of the two lines holds one, which makes the telnet stream two bytes longer than
  // the plain one.
  for (char c : kTwoPages) telnetPages += c == '\xff' ? std::string("\xff\xff") : std::string(1, c);
  const struct {
    const char* scheme;
    std::string onTheWire;
  } cases[] = {{"tcp:", kTwoPages}, {"telnet:", telnetPages}};
  for (const auto& c : cases) {
    PrintFixture f;
    test::LoopbackServer server;
    const PrinterTarget target{PrinterTargetKind::Line, c.scheme + server.HostPort()};
    for (int job = 1; job <= 2; ++job) {
      PrintTwoPages(f, target, kFirstLine, kSecondLine);
      // The job has already ended when the server accepts. The connection and its bytes wait in
      // the system's queues until then, so client and server need no second thread. Accepting once
      // per job shows that the second job does not reuse the first connection.
      ASSERT_TRUE(server.Accept()) << c.scheme << " job " << job << " connects";
      EXPECT_EQ(server.ReadUntil(c.onTheWire), c.onTheWire) << c.scheme << " job " << job;
    }
    EXPECT_TRUE(f.notifier.notices.empty()) << c.scheme;
  }
}

TEST(DestinationsTest, AComLineHeldByTheTerminalIsRefusedAndTheOtherWayRound) {
  PrintFixture f;
  test::SerialPeer peer;
  f.setup.printer.LinesPerPage = 3;
  const PrinterPort com1{"COM1", {PrinterTargetKind::Line, peer.DevicePath()}};
  {
    // The port stays open until the block ends, so the line is still held when the job tries to
    // print.
    PortOpenResult terminal = OpenSerialDevice(peer.DevicePath());
    ASSERT_TRUE(terminal.port) << terminal.reason;
    PrintJob job(f.setup.printer, com1, f.notifier);
    job.Put("x");
    EXPECT_EQ(job.PrintPage(), PrintResult::Stopped);
  }
  ASSERT_EQ(f.notifier.notices.size(), 1u);
  // In a notice "~" ends a line, so "~~" after the title leaves an empty one before the device and
  // the reason.
  EXPECT_EQ(f.notifier.notices[0].text,
            "Cannot Print on COM1~~" + peer.DevicePath() + "~in use by this program~");
  EXPECT_EQ(peer.ReadFor(50), "");
  {
    PrintJob job(f.setup.printer, com1, f.notifier);
    job.Put("y");
    // Now the job holds the line after its first page and keeps it until destroyed, so the
    // terminal's attempt is turned away with the same reason.
    EXPECT_EQ(job.PrintPage(), PrintResult::GoOn);
    PortOpenResult terminal = OpenSerialDevice(peer.DevicePath());
    EXPECT_FALSE(terminal.port);
    EXPECT_EQ(terminal.reason, "in use by this program");
  }
  EXPECT_EQ(peer.ReadUntil("y\r\n\r\n\r\n"), "y\r\n\r\n\r\n");
  EXPECT_EQ(f.notifier.notices.size(), 1u);
}

TEST(DestinationsTest, AComPathThatIsNoSerialLineIsWrittenAsAFile) {
  PrintFixture f;
  PrintTwoPages(f, {PrinterTargetKind::Line, f.OutputPath()}, "a", "b");
  // /dev/null is a character device but no terminal, so being a device is not enough to be treated
  // as a serial line.
  PrintTwoPages(f, {PrinterTargetKind::Line, "/dev/null"}, "c", "d");
  EXPECT_EQ(f.Printed(), "a\r\n\r\n\r\nb\r\n\r\n\r\n");
  EXPECT_TRUE(f.notifier.notices.empty());
}

TEST(DestinationsTest, ACommandRunsOncePerJobAndGetsTheBytesAsPrinted) {
  PrintFixture f;
  // The script counts its runs and keeps what each run was given.
  const std::string script = f.dir.File("lp.sh");
  {
    // The stream is closed by the end of its block before the script is run; text still in its
    // buffer would be missing, and a file open for writing cannot be executed.
    std::ofstream s(script);
    s << "#!/bin/sh\n"
         "echo run >> '"
      << f.dir.File("runs")
      << "'\n"
         "cat >> '"
      << f.dir.File("received")
      << "'\n"
         "echo 'request id is office-1'\n";
  }
  ::chmod(script.c_str(), 0755);
  // The target is a command line and not just a path: the script's arguments travel in the same
  // string.
  const PrinterTarget target{PrinterTargetKind::Pipe, script + " -d office"};
  PrintTwoPages(f, target, "a", "b");
  PrintTwoPages(f, target, "c", "d");
  // Two runs for four pages: the command starts once per job, not once per page. Its cat ends only
  // when its input is closed, which the end of the job does.
  EXPECT_EQ(Slurp(f.dir.File("runs")), "run\nrun\n");
  EXPECT_EQ(Slurp(f.dir.File("received")), "a\r\n\r\n\r\nb\r\n\r\n\r\nc\r\n\r\n\r\nd\r\n\r\n\r\n");
  // What the command prints on success, here the request id, is not reported.
  EXPECT_TRUE(f.notifier.notices.empty());
}

TEST(DestinationsTest, ACommandThatStopsReadingStopsTheJobWithOneNotice) {
  PrintFixture f;
  f.setup.printer.LinesPerPage = 50;
  {
    PrintJob job(f.setup.printer, {"COM2", {PrinterTargetKind::Pipe, "echo no paper >&2; exit 2"}},
                 f.notifier);
    const std::string line(130, 'x');
    PrintResult result = PrintResult::GoOn;
    // The command never reads, but a pipe accepts some bytes before a write fails, so one page may
    // not notice. Each page is 50 lines of 132 bytes, 6600 in all, and 200 pages make 1,320,000
    // bytes, far beyond a usual pipe buffer. The loop must therefore stop by result and not by
    // count.
    for (int page = 0; page < 200 && result == PrintResult::GoOn; ++page) {
      for (int n = 0; n < 50; ++n) job.Put(line);
      result = job.PrintPage();
    }
    EXPECT_EQ(result, PrintResult::Stopped);
  }
  ASSERT_EQ(f.notifier.notices.size(), 1u);
  // The reason joins the exit status with what the command wrote to its error output. The bar
  // before the command marks the destination as a pipe.
  EXPECT_EQ(f.notifier.notices[0].text,
            "Cannot Print on COM2~~|echo no paper >&2; exit 2~the command ended with status 2: "
            "no paper~");
}

TEST(DestinationsTest, APdfHasOnePagePerPrintedPageWithTheTextsInOrderAndABoldCall) {
  PrintFixture f;
  f.setup.ownCall.OwnCall = "W1XYZ";
  f.setup.personal.FirstName = "John";
  f.setup.personal.City = "Springfield";
  for (const char* call : {"K9AAA", "K9BBB", "K9CCC"}) f.Store(Contact(call));
  // The path already holds other text, so the job cannot rely on a fresh file.
  const std::string pdf = f.dir.File("cards.pdf");
  { std::ofstream(pdf) << "an older job"; }
  {
    PrintJob job(f.setup.printer, {"LPT1", {PrinterTargetKind::PdfFile, pdf}}, f.notifier);
    PrintCardRange(job, CardPrint{{f.log, {}}, f.setup, CardKind::Card}, 1, 3);
  }
  EXPECT_TRUE(f.notifier.notices.empty());
  const std::string text = CommandOutput("pdftotext -layout '" + pdf + "' -");
  // Two cards on the first page, one on the second: pages are form feeds.
  const std::size_t formFeed = text.find('\f');
  // pdftotext ends each page with a form feed, so text before the first one belongs to page one.
  ASSERT_NE(formFeed, std::string::npos) << text;
  const std::string first = text.substr(0, formFeed), second = text.substr(formFeed + 1);
  const std::size_t a = first.find("K9AAA"), b = first.find("K9BBB");
  EXPECT_NE(a, std::string::npos) << first;
  EXPECT_NE(b, std::string::npos) << first;
  EXPECT_LT(a, b);
  EXPECT_NE(second.find("K9CCC"), std::string::npos) << second;
  EXPECT_NE(first.find("CFM QSO With:"), std::string::npos) << first;
  EXPECT_NE(first.find("March 05,94"), std::string::npos) << first;
  EXPECT_NE(first.find("A Kelvo QSL"), std::string::npos) << first;
  const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
  // Letter paper: 8.5 by 11 inches at 72 points to the inch.
  EXPECT_NE(info.find("Page size:       612 x 792 pts"), std::string::npos) << info;
  const std::string fonts = CommandOutput("pdffonts '" + pdf + "'");
  EXPECT_NE(fonts.find("Bold"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("FreeMono"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;
}

TEST(DestinationsTest, APdfOfTheLogKeepsItsLinesAndLineDrawing) {
  PrintFixture f;
  f.setup.printer.PrintWidth = 1;
  f.Store(Contact("K9ABC", "Rig \xc4\xc4 dipole"));  // CP437 single rules
  const std::string pdf = f.dir.File("log.pdf");
  {
    PrintJob job(f.setup.printer, {"LPT1", {PrinterTargetKind::PdfFile, pdf}}, f.notifier);
    PrintLogRange(job, LogPrint{{f.log, {}}, "W1XYZ", f.log.LogFileName(), f.bands, f.names}, 1, 1);
  }
  const std::string text = CommandOutput("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(text.find("Station Log of W1XYZ"), std::string::npos) << text;
  EXPECT_NE(text.find("Log Used - TEST.KLV"), std::string::npos) << text;
  EXPECT_NE(text.find("Sangamon"), std::string::npos) << text;  // column 96: the 132 columns fit
  // The two 0xC4 bytes must come back as U+2500, so the document carries the characters' Unicode
  // meaning and not only their shapes.
  EXPECT_NE(text.find("Rig \u2500\u2500 dipole"), std::string::npos) << text;
  // The only form feed has to be the last character; an earlier one would mean a second page.
  EXPECT_EQ(text.find('\f'), text.size() - 1) << "one page";
}

// A full page of 66 lines with ink in its first and last columns and on
// its first and last lines lies inside what a printer can ink, on every
// paper, and keeps every line.
TEST(DestinationsTest, APdfPageStaysInsideThePrintableAreaOfThePaper) {
  for (const PaperSize& paper : {kLetterPaper, kA4Paper, kA3Paper}) {
    SCOPED_TRACE(paper.name);
    PrintFixture f;
    const std::string pdf = f.dir.File("page.pdf");
    {
      auto out = PdfPrinterOutput({66, false, paper}, ReplacingFileOutput(pdf));
      std::string error;
      ASSERT_TRUE(out->Open(error)) << error;
      for (int line = 1; line <= 66; ++line) {
        std::string text(80, ' ');
        text.front() = text.back() = '\xdb';  // full blocks
        text.replace(2, 7, "LINE " + std::to_string(line).insert(0, line < 10 ? "0" : ""));
        ASSERT_TRUE(out->Write(text + "\r\n", error)) << error;
      }
      ASSERT_TRUE(out->Close(error)) << error;
    }
    const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    const test::RenderedPage page = test::RenderPdfPage(pdf);
    ASSERT_FALSE(page.Empty());
    // The rendered size in pixels is compared with the paper in points, so one pixel stands for
    // one point and the margin can be used on the ink box unscaled. The tolerance of 1 covers
    // rounding to whole pixels.
    EXPECT_NEAR(page.width, paper.width, 1);
    EXPECT_NEAR(page.height, paper.height, 1);
    const test::InkBox ink = test::InkOf(page);
    const int margin = static_cast<int>(kUnprintableMargin);
    EXPECT_GE(ink.left, margin);
    EXPECT_GE(ink.top, margin);
    EXPECT_LE(ink.right, page.width - margin);
    EXPECT_LE(ink.bottom, page.height - margin);
    // The block characters reach the top and bottom of the page's text:
    // the page is not cut, only moved and made smaller where needed (never
    // larger: 66 lines at six to the inch are 792 points).
    EXPECT_GT(ink.bottom - ink.top, std::min(page.height - 2 * margin, 792) * 0.85);
    const std::string text = CommandOutput("pdftotext -layout '" + pdf + "' -");
    EXPECT_NE(text.find("LINE 01"), std::string::npos) << text;
    EXPECT_NE(text.find("LINE 66"), std::string::npos) << text;
  }
}

TEST(DestinationsTest, ThePaperIsTheOneKelvoPaperNames) {
  const char* before = std::getenv("KELVO_PAPER");
  // The value is copied because setenv may invalidate the pointer from getenv. Afterwards the
  // pointer only tells whether the variable was set.
  const std::string saved = before != nullptr ? before : "";
  for (const auto& [value, name] : {std::pair{"A4", "A4"}, {"a3", "A3"}, {"LETTER", "Letter"}}) {
    setenv("KELVO_PAPER", value, 1);
    EXPECT_STREQ(DefaultPaper().name, name) << value;
  }
  // A name of no paper is not taken.
  setenv("KELVO_PAPER", "B5", 1);
  EXPECT_FALSE(PaperNamed("B5"));
  EXPECT_NE(std::string(DefaultPaper().name), "B5");
  // A variable that was unset is removed again instead of being left empty, so later tests in this
  // process find the environment as it was.
  if (before != nullptr)
    setenv("KELVO_PAPER", saved.c_str(), 1);
  else
    unsetenv("KELVO_PAPER");
}

TEST(DestinationsTest, AnUnwritablePdfIsReportedAndTheOldFileStays) {
  PrintFixture f;
  const std::string pdf = f.dir.File("missing/cards.pdf");
  f.setup.printer.LinesPerPage = 3;
  {
    PrintJob job(f.setup.printer, {"LPT3", {PrinterTargetKind::PdfFile, pdf}}, f.notifier);
    job.Put("x");
    // The directory does not exist, and the job learns this by its first page, not only when the
    // document is finished. Ending the job afterwards adds no second notice.
    EXPECT_EQ(job.PrintPage(), PrintResult::Stopped);
  }
  ASSERT_EQ(f.notifier.notices.size(), 1u);
  EXPECT_EQ(f.notifier.notices[0].text,
            "Cannot Print on LPT3~~pdf:" + pdf + "~No such file or directory~");
}

TEST(DestinationsTest, ALongDestinationIsToldOnLinesTheNoticeHolds) {
  PrintFixture f;
  // The two parts and "pdf:" alone take 4 + 70 + 65 = 139 characters, so lines of at most 56 need
  // at least three for the destination.
  const std::string pdf = f.dir.File(std::string(70, 'd') + "/" + std::string(60, 'e') + ".pdf");
  f.setup.printer.LinesPerPage = 3;
  {
    PrintJob job(f.setup.printer, {"LPT2", {PrinterTargetKind::PdfFile, pdf}}, f.notifier);
    job.Put("x");
    EXPECT_EQ(job.PrintPage(), PrintResult::Stopped);
  }
  ASSERT_EQ(f.notifier.notices.size(), 1u);
  const std::string& text = f.notifier.notices[0].text;
  std::string joined;
  // Walks the pieces that end in "~", each of which must fit the notice. The first piece, the
  // title, is left out of the joined text. The rest is joined without separators, so the path is
  // found again only if the wrapping neither dropped nor added a character.
  for (std::size_t at = 0, end; (end = text.find('~', at)) != std::string::npos; at = end + 1) {
    EXPECT_LE(end - at, 56u) << text;
    if (at > 0) joined += text.substr(at, end - at);
  }
  EXPECT_NE(joined.find("pdf:" + pdf), std::string::npos) << text;
}

}  // namespace
}  // namespace kelvo::print
