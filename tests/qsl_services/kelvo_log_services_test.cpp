// kelvo-log's round trip to LoTW as an operator runs it: the login from
// ~/.netrc, the report from a stand-in LoTW over HTTPS, what it prints,
// and the next query asking only for what is new.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>

#include "tests/qsl_services/lotw_fixture.h"
#include "tests/qsl_services/service_stand_in.h"

namespace kelvo {
namespace {

using namespace test;

struct ToolRun {
  int status = -1;
  std::string out, err;
};

struct KelvoLogServicesTest : ::testing::Test {
  void SetUp() override {
    // The entry wanted comes second, and its password needs quotes in the file and escaping in a
    // URL.
    home.Write(".netrc",
               "machine example.org login x password y\n"
               "machine lotw.arrl.org login QH6ME password \"s3cret&x\"\n");
    chmod(home.File(".netrc").c_str(), 0600);
    // The contacts, not confirmed.
    std::string in = "contacts\n<eoh>\n" +
                     LotwRecordText("DL1ABC", "20270102", "1000", "20M", "CW") +
                     LotwRecordText("JA1XYZ", "20270102", "1100", "20M", "CW") +
                     LotwRecordText("JA1XYZ", "20270102", "1300", "40M", "CW");
    // LotwRecordText writes records as confirmed. The 13 characters of the tag with its value are
    // cut out wherever they occur, or the import would leave nothing to be newly confirmed.
    for (std::size_t at = in.find("<QSL_RCVD:1>Y"); at != std::string::npos;
         at = in.find("<QSL_RCVD:1>Y"))
      in.erase(at, 13);
    logs.Write("in.adi", in);
    ASSERT_EQ(KelvoLog("import " + logs.File("LOG.KLV") + " " + logs.File("in.adi")).status, 0);
  }

  // The variables are set in front of the command and so hold for this one process. The pipe
  // carries standard output only, hence the file for the errors, and /dev/null as input leaves no
  // terminal to ask for a password. The arguments reach the shell unquoted.
  ToolRun KelvoLog(const std::string& args) {
    const std::string cmd = "HOME=" + home.Path() + " KELVO_HOME=" + program.Path() +
                            " KELVO_LOTW_URL=" + lotw.Url() + " KELVO_CA_FILE=" + lotw.CertFile() +
                            " " KELVO_LOG_PROGRAM " " + args + " 2>" + logs.File("err") +
                            " </dev/null";
    ToolRun run;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
    // Waits for the program to end, so the error file read below is complete. An end by signal
    // gives -1, which no expected status equals.
    const int status = pclose(p);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadText(logs.File("err"));
    return run;
  }

  TempDir home, program, logs;
  // Lives through the whole test, so Requests holds the queries of both downloads.
  StandInService lotw{StandInService::Kind::Lotw};
};

TEST_F(KelvoLogServicesTest, DownloadConfirmsAndAsksOnlyForWhatIsNew) {
  // The first two records lie 10 and 20 minutes from their contacts; the third has the exact time
  // of the 40M contact but names another band.
  lotw.Serve(LotwReportText({LotwRecordText("DL1ABC", "20270102", "1010", "20M", "CW"),
                             LotwRecordText("JA1XYZ", "20270102", "1120", "20M", "CW"),
                             LotwRecordText("JA1XYZ", "20270102", "1300", "15M", "CW")}));
  const ToolRun first = KelvoLog("lotw download " + logs.File("LOG.KLV"));
  EXPECT_EQ(first.status, 0) << first.err;
  // The time printed is the contact's own, 10:00, and not the 10:10 of the report.
  EXPECT_NE(first.out.find("confirmed: DL1ABC 2027-01-02 10:00"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("DXCC 20m CW: 0 \u2192 2 confirmed"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("not matched: report line"), std::string::npos) << first.out;
  EXPECT_NE(first.out.find("no contact with JA1XYZ on 15M within 30 minutes of 2027-01-02 13:00"),
            std::string::npos)
      << first.out;
  // The totals go to the error stream, the single contacts and awards to standard output.
  EXPECT_NE(first.err.find("3 confirmations from LoTW: 2 newly confirmed, 0 already confirmed, 1 "
                           "not matched"),
            std::string::npos)
      << first.err;
  EXPECT_EQ((first.out + first.err).find("s3cret"), std::string::npos);
  // A new process counts from what was stored: three contacts, two of them confirmed.
  const ToolRun stats = KelvoLog("stats " + logs.File("LOG.KLV") + " --json");
  EXPECT_NE(stats.out.find("\"contacts\": {\"worked\": 3, \"confirmed\": 2}"), std::string::npos)
      << stats.out;

  // The server answers with the same report, so the two matches now count as already confirmed.
  const ToolRun second = KelvoLog("lotw download " + logs.File("LOG.KLV"));
  EXPECT_EQ(second.status, 0) << second.err;
  const std::string requests = lotw.Requests();
  // With no date kept yet, the first query asks from 1900 on; the & of the password travels as
  // %26.
  EXPECT_NE(requests.find(
                "login=QH6ME&password=s3cret%26x&qso_query=1&qso_qsl=yes&qso_qslsince=1900-01-01"),
            std::string::npos)
      << requests;
  // The second query starts at the time the first report gave, with its blank and colons escaped.
  EXPECT_NE(requests.find("qso_qslsince=2027-01-05%2011%3A22%3A33"), std::string::npos) << requests;
  EXPECT_NE(second.err.find("2 already confirmed"), std::string::npos) << second.err;
}

TEST_F(KelvoLogServicesTest, FailuresAreToldAndChangeNothing) {
  lotw.Serve(LotwReportText({LotwRecordText("DL1ABC", "20270102", "1010", "20M", "CW")}));
  struct Case {
    const char* netrc;
    mode_t mode;
    const char* told;
  } cases[] = {
      {"machine lotw.arrl.org login html password p\n", 0600,
       "the answer is a web page, not an ADIF report (is the user name or password wrong?); "
       "nothing was changed"},
      {"machine lotw.arrl.org login truncated password p\n", 0600, "nothing was changed"},
      {"machine lotw.arrl.org login QH6ME password p\n", 0644, "may be read by others"},
      {"machine example.org login QH6ME password p\n", 0600,
       "has no entry \"machine lotw.arrl.org\", and there is no terminal to ask on"},
  };
  // One copy serves all the cases, since each must leave the logbook byte for byte as it was.
  const std::string before = ReadText(logs.File("LOG.KLV"));
  const std::string keptBefore = ReadText(logs.File("LOG.FLD"));  // the import's
  for (const Case& c : cases) {
    home.Write(".netrc", c.netrc);
    chmod(home.File(".netrc").c_str(), c.mode);
    const ToolRun r = KelvoLog("lotw download " + logs.File("LOG.KLV"));
    EXPECT_EQ(r.status, 1) << c.netrc;
    EXPECT_NE(r.err.find(c.told), std::string::npos) << r.err;
    EXPECT_EQ(ReadText(logs.File("LOG.KLV")), before) << c.netrc;
    // LOG.SVC must not even be created, while LOG.FLD is there from the import and is compared
    // instead.
    EXPECT_FALSE(FileExists(logs.File("LOG.SVC"))) << c.netrc;
    EXPECT_EQ(ReadText(logs.File("LOG.FLD")), keptBefore) << c.netrc;
  }
}

}  // namespace
}  // namespace kelvo
