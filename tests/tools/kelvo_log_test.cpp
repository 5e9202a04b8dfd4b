// kelvo-log run as an operator runs it: exit statuses, what it prints, and
// a logbook that another program holds open.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "logbook/logbook_file.h"
#include "tests/support/temp_dir.h"

namespace kelvo {
namespace {

struct ToolRun {
  int status = -1;
  std::string out;  // standard output, then standard error
};

ToolRun KelvoLog(const test::TempDir& home, const std::string& args) {
  const std::string cmd = "KELVO_HOME=" + home.Path() + " " KELVO_LOG_PROGRAM " " + args + " 2>&1";
  ToolRun run;
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return run;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
  const int status = pclose(p);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

bool Has(const ToolRun& r, const std::string& text) {
  return r.out.find(text) != std::string::npos;
}

TEST(KelvoLog, ImportsExportsChecksAndCounts) {
  test::TempDir home, work;
  work.Write(
      "IN.ADI",
      std::string(
          "<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 <FREQ:6>14.200 <MODE:3>SSB "
          "<QSL_RCVD:1>Y <EOR>\n"
          "<CALL:5>K1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1310 <FREQ:5>7.010 <MODE:2>CW <EOR>\n"
          "<CALL:5>K1ABD <QSO_DATE:8>20240105 <TIME_ON:4>1320 <FREQ:6>14.074 <MODE:3>FT8 <EOR>\n"));
  const std::string log = work.File("LOG.KLV");

  ToolRun first = KelvoLog(home, "import " + log + " " + work.File("IN.ADI"));
  EXPECT_EQ(first.status, 1) << first.out;  // the FT8 record is rejected
  EXPECT_TRUE(Has(first, "IN.ADI:3: rejected: mode FT8")) << first.out;
  EXPECT_TRUE(Has(first, "3 records: 2 imported, 0 duplicates skipped, 1 rejected")) << first.out;
  ToolRun mapped = KelvoLog(home, "import " + log + " " + work.File("IN.ADI") + " --mode FT8=PCK");
  EXPECT_EQ(mapped.status, 0) << mapped.out;
  EXPECT_TRUE(Has(mapped, "1 imported, 2 duplicates skipped, 0 rejected")) << mapped.out;

  ToolRun exported = KelvoLog(home, "export " + log);
  EXPECT_EQ(exported.status, 0) << exported.out;
  EXPECT_TRUE(Has(exported, "<PROGRAMID:5>Kelvo")) << exported.out;
  EXPECT_TRUE(Has(exported,
                  "<CALL:5>K1ABD <QSO_DATE:8>20240105 <TIME_ON:4>1320 <FREQ:6>14.074 "
                  "<BAND:3>20m <MODE:3>PKT"))
      << exported.out;
  EXPECT_TRUE(Has(exported, "<COUNTRY:6>U.S.A. <CONT:2>NA <DXCC:3>291")) << exported.out;
  EXPECT_TRUE(Has(exported, "3 contacts exported")) << exported.out;

  ToolRun check = KelvoLog(home, "check " + log);
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_TRUE(Has(check, "no problems (3 contacts")) << check.out;

  ToolRun stats = KelvoLog(home, "stats " + log + " --json");
  EXPECT_EQ(stats.status, 0) << stats.out;
  EXPECT_TRUE(Has(stats,
                  "\"overall\": {\"contacts\": {\"worked\": 3, \"confirmed\": 1}, "
                  "\"countries\": {\"worked\": 2, \"confirmed\": 1}"))
      << stats.out;
  EXPECT_TRUE(Has(stats, "{\"mode\": \"PCK\", \"contacts\": {\"worked\": 1, \"confirmed\": 0}"))
      << stats.out;

  EXPECT_EQ(KelvoLog(home, "rebuild " + log).status, 0);
  EXPECT_EQ(KelvoLog(home, "check " + log).status, 0);
}

TEST(KelvoLog, BadUsageAndHelp) {
  test::TempDir home;
  struct Case {
    const char* args;
    int status;
    const char* words;
  } cases[] = {
      {"", 2, "usage:"},
      {"frobnicate", 2, "no command frobnicate"},
      {"import", 2, "usage: kelvo-log import"},
      {"stats X.KLV --csv", 2, "unknown option --csv"},
      {"import X.KLV IN.ADI --mode FT8", 2, "--mode takes FOREIGN=NAME"},
      {"export --help", 0, "standard output"},
      {"check /nonexistent/LOG.KLV", 1, "no logbook file"},
  };
  for (const Case& c : cases) {
    ToolRun r = KelvoLog(home, c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_TRUE(Has(r, c.words)) << c.args << "\n" << r.out;
  }
}

TEST(KelvoLog, AWriterIsRefusedWhileAnotherProgramHasTheLogbookOpen) {
  test::TempDir home, work;
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  LogBookFile open;
  open.SetLogPath(work.Path(), "LOG.KLV");
  ASSERT_TRUE(open.OpenLogBook(bands, modes, lists));
  work.Write("IN.ADI", std::string("<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 "
                                   "<FREQ:6>14.200 <MODE:3>SSB <EOR>\n"));
  for (const std::string& args : {"import " + work.File("LOG.KLV") + " " + work.File("IN.ADI"),
                                  "rebuild " + work.File("LOG.KLV")}) {
    ToolRun r = KelvoLog(home, args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_TRUE(Has(r, work.File("LOG.KLV") + " is open in another program")) << r.out;
  }
  EXPECT_EQ(open.NextRecordNo(), 1);
  EXPECT_EQ(KelvoLog(home, "export " + work.File("LOG.KLV")).status, 0);
}

}  // namespace
}  // namespace kelvo
