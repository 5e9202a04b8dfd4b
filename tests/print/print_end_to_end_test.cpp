// The real program in tmux over a small logbook: "Print / Logbook / Range"
// and a statistics window's Print button to a file, then "Print / QSL
// Cards / Selected QSOs" to a PDF; the files read back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "lists/country_list.h"
#include "summary/summary_files.h"
#include "tests/print/print_fixture.h"
#include "tests/support/kelvo_tmux.h"

namespace kelvo::print {
namespace {

// Prepares a directory with a country list, a logbook and summary files, then runs the program on
// it in tmux. The fixture's printer setup and own call stay in the test's memory, so the program
// works with its own settings: it asks for a page and prints no call in the headings.
class PrintEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    CountryList list;
    list.AddRow({"W00", "WZZ", "Wland", "", "NA", "08", "05", "40.0", "-75.0"});
    ASSERT_TRUE(SaveCountryList(list, f.dir.Path()));
    for (const char* call : {"W1AAA", "W2BBB", "W3CCC"}) {
      EntryForm c = Contact(call);
      c.country = "Wland";
      f.Store(c);
    }
    // The logbook is closed here because the program opens the same file from another process.
    f.log.CloseLogBook();
    // Statistics as if the three had been entered: Wland worked on 20 m SSB.
    LogSummary summary;
    // Mode 1 is SSB and band 5 is 20 m, both counted from 1, with 3 worked and 1 confirmed. The
    // stored contacts all have "N" for QSL received, so the 1 in the report shows that it comes
    // from these saved counts.
    summary.FindOrAddCountryCounts("Wland", "NA").counts.At(1, 5) = {3, 1};
    ASSERT_TRUE(SaveSummary(summary, {f.dir.File("TEST.CSU"), f.dir.File("TEST.ZSU")}).saved);
  }

  // Starts the program with KELVO_LPT1 set and opens the logbook.
  std::unique_ptr<test::KelvoInTmux> Start(const std::string& lpt1) {
    test::KelvoRun run = test::KelvoRun::On(f.dir.Path());
    run.environment = {{"KELVO_LPT1", lpt1}};
    auto k = std::make_unique<test::KelvoInTmux>(run);
    // EXPECT is used because ASSERT returns without a value, which this function cannot do.
    EXPECT_TRUE(test::OpenLogBookAtStart(*k, f.dir.File("TEST.KLV")));
    return k;
  }
  // Answers the page prompt once it shows; false when it does not.
  static bool InsertPage(test::TmuxSession& t) {
    if (!t.WaitForText("Please Insert Page")) return false;
    t.SendKeys({"Enter"});
    // Waits up to 100 times 50 ms, about 5 seconds, for the prompt to leave the screen. Otherwise
    // the next call could take the old prompt for a new one.
    for (int i = 0; i < 100 && t.CaptureText().find("Please Insert Page") != std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return true;
  }

  // Outlives the program runs inside the test body, so the directory is still there when the
  // printed files are read.
  PrintFixture f;
};

TEST_F(PrintEndToEndTest, LogRangeAndBandSummaryToAFileThenCardsToAPdf) {
  const std::string prn = f.dir.File("out.prn");
  {
    // The inner block ends the program before the file is read.
    auto k = Start(prn);
    test::TmuxSession* t = &k->Tmux();
    // In tmux key names M- stands for Alt, so this is Alt+P.
    t->SendKeys({"M-p"});
    ASSERT_TRUE(t->WaitForText("QSL Cards")) << t->CaptureText();
    t->SendKeys({"Enter"});  // Logbook
    ASSERT_TRUE(t->WaitForText("By Mode")) << t->CaptureText();
    t->SendKeys({"Enter"});  // Range
    ASSERT_TRUE(t->WaitForText("Valid Range is 1 to 3")) << t->CaptureText();
    t->SendText("2");
    t->SendKeys({"Tab"});
    t->SendText("3");
    t->SendKeys({"Enter"});
    ASSERT_TRUE(InsertPage(*t)) << t->CaptureText();

    t->SendKeys({"M-b"});
    ASSERT_TRUE(t->WaitForText("Mode Select")) << t->CaptureText();
    t->SendKeys({"Enter"});
    ASSERT_TRUE(t->WaitForText("Total QSO(s) WKD/CFM - Mode Mix")) << t->CaptureText();
    t->SendKeys({"M-t"});
    ASSERT_TRUE(InsertPage(*t)) << t->CaptureText();
    ASSERT_TRUE(t->WaitForText("Total QSO(s) WKD/CFM - Mode Mix")) << t->CaptureText();
    ASSERT_TRUE(k->PressEscape("Total QSO(s) WKD/CFM - Mode Mix"));
    EXPECT_TRUE(k->Exit());
  }
  auto bytes = ReadWholeFile(prn);
  ASSERT_TRUE(bytes);
  const std::string printed(bytes->begin(), bytes->end());
  std::vector<std::string> lines;
  // Splits at CR LF; a last piece without one would be left out.
  for (std::size_t at = 0, end; (end = printed.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(printed.substr(at, end - at));
  // Two pages of 66 lines: the report follows the log page in the same file instead of replacing
  // it.
  ASSERT_EQ(lines.size(), 132u) << "the log page and the report page";
  EXPECT_EQ(lines[0],
            "Station Log of \x1b"
            "E\x1b"
            "F" +
                std::string(28, ' ') + "Log Used - TEST.KLV");
  EXPECT_EQ(lines[5],
            "2       03/05/94 W2BBB      12:34 SSB  14.200  59  57  Joe      Springfield  N N");
  EXPECT_EQ(lines[6].substr(0, 24), "3       03/05/94 W3CCC  ");
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[66], "                    Band Summary of ");
  EXPECT_EQ(lines[67], "                    Log File - TEST.KLV");
  EXPECT_EQ(lines[69], "                       Mode Selected Mix");
  // Index 66 is the report's first line, and its band rows start at index 74 with 160 m. 20 m is
  // the fifth band, hence 78.
  EXPECT_EQ(lines[78].substr(0, 40), std::string(20, ' ') + "20        3        1");
  EXPECT_EQ(lines[88], "                    Total QSO WKD 3 CFM 1");

  const std::string pdf = f.dir.File("cards.pdf");
  {
    auto k = Start("pdf:" + pdf);
    test::TmuxSession* t = &k->Tmux();
    t->SendKeys({"M-p"});
    ASSERT_TRUE(t->WaitForText("QSL Cards")) << t->CaptureText();
    t->SendKeys({"Down", "Down", "Enter"});
    ASSERT_TRUE(t->WaitForText("Selected QSOs")) << t->CaptureText();
    t->SendKeys({"s"});
    ASSERT_TRUE(t->WaitForText(" QSL Print -> Number Selection")) << t->CaptureText();
    // 3 is typed before 1 so that the order on the page can show that the selection is not sorted.
    t->SendText("3");
    t->SendKeys({"Tab"});
    t->SendText("1");
    t->SendKeys({"Enter"});
    ASSERT_TRUE(InsertPage(*t)) << t->CaptureText();
    // InsertPage returns when the prompt is gone, which does not mean the page is finished; the
    // pause gives the program time before it is told to exit.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(k->Exit());
  }
  // The -layout option keeps the text in its place on the page, so the order of the calls in it
  // reflects the order of the cards.
  const std::string text = CommandOutput("pdftotext -layout '" + pdf + "' -");
  const std::size_t third = text.find("W3CCC"), first = text.find("W1AAA");
  ASSERT_NE(third, std::string::npos) << text;
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_LT(third, first);
  EXPECT_EQ(text.find("W2BBB"), std::string::npos);
  EXPECT_NE(text.find("CFM QSO With:"), std::string::npos) << text;
  // The line end after the 1 keeps a count such as 10 from matching.
  EXPECT_NE(CommandOutput("pdfinfo '" + pdf + "'").find("Pages:           1\n"), std::string::npos);
}

}  // namespace
}  // namespace kelvo::print
