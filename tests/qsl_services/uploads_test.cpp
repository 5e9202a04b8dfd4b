// Uploads to LoTW through TQSL (a stand-in tqsl on PATH for its exit codes,
// and the real one for its own answer without a certificate) and to Club
// Log (a stand-in server): only what the service took is marked.
#include "qsl_services/uploads.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <set>

#include "platform/file_steps.h"
#include "qsl_services/tqsl_runner.h"
#include "tests/qsl_services/lotw_fixture.h"
#include "tests/qsl_services/service_stand_in.h"

namespace kelvo {
namespace {

using namespace test;

const DateTime kNow{2027, 1, 6, 12, 0, 0};

// A tqsl that logs its arguments and the file it got, says `status` and
// ends with `code` (or hangs, for "hang").
void StandInTqsl(const TempDir& bin, const std::string& code, const std::string& status) {
  const std::string d = bin.Path();
  bin.Write("tqsl",
            "#!/bin/sh\n"
            "printf '%s|' \"$@\" > " +
                d +
                "args\n"
                "for a; do last=\"$a\"; done\n"
                "cp \"$last\" " +
                d +
                "uploaded.adi\n"
                "echo 'TQSL Version 2.6.5' >&2\n"
                "echo '" +
                status + "' >&2\n" + (code == "hang" ? "exec sleep 30\n" : "exit " + code + "\n"));
  chmod(bin.File("tqsl").c_str(), 0755);
}

struct UploadsTest : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(open.Open(dir.Path()));
    open.SaveNew(countries, Contact("DA1AA", "CW", "14.025", "010227", "1000"));
    open.SaveNew(countries, Contact("DA1BB", "SSB", "14.200", "010227", "1010"));
    open.SaveNew(countries, Contact("QA5QQ", "CW", "7.025", "010327", "0900"));
  }
  void TearDown() override { open.Close(); }

  std::vector<std::string> Marked(const char* field) {
    MarksJournal reread(open.log.LogPath());
    std::vector<std::string> out;
    for (std::int32_t n = 1; n < open.log.NextRecordNo(); ++n)
      out.push_back(reread.Field(n, field));
    return out;
  }

  TempDir dir, bin;
  CountryList countries = SmallCountryList();
  DxccNumbers dxcc;
  OpenLog open;
  ExportTables tables{open.bands, countries, dxcc, {}, "QH6ME"};
  ScopedEnv path{"PATH", bin.Path() + ":/usr/bin:/bin"};
  ScopedEnv display{"DISPLAY", ":99"};  // the stand-in needs none
};

TEST_F(UploadsTest, TqslExitCodesDecideWhatIsMarked) {
  struct Case {
    const char* code;
    const char* status;
    bool marks;
  } cases[] = {
      {"0", "Final Status: Success(0)", true},
      {"8", "Final Status: No QSOs written(8)", true},
      {"9", "Final Status: Some QSOs were duplicates or out of date range(9)", true},
      {"1", "Final Status: Cancelled by user(1)", false},
      {"2", "Final Status: Rejected by LoTW(2)", false},
      {"11", "Final Status: Network error(11)", false},
      {"13", "Final Status: Duplicates database locked(13)", false},
  };
  for (const Case& c : cases) {
    TempDir log;
    OpenLog fresh;
    ASSERT_TRUE(fresh.Open(log.Path()));
    fresh.SaveNew(countries, Contact("DA1AA", "CW", "14.025", "010227", "1000"));
    MarksJournal kept(fresh.log.LogPath());
    StandInTqsl(bin, c.code, c.status);
    LotwUploadOptions options;
    options.location = "Home QTH";
    const LotwUploadResult r = UploadToLotw(fresh.log, tables, kept, options, kNow);
    EXPECT_EQ(r.ok, c.marks) << c.code;
    EXPECT_EQ(r.marked, c.marks ? 1 : 0) << c.code;
    EXPECT_EQ(MarksJournal(fresh.log.LogPath()).Field(1, kLotwSent), c.marks ? "Y" : "") << c.code;
    if (!c.marks) {
      EXPECT_EQ(r.failure, "TQSL ended with code " + std::string(c.code) + ": " + c.status +
                               "; nothing was marked as sent");
    }
    fresh.Close();
  }
  // The arguments as TQSL's documentation gives them for programs, the
  // location one argument whatever it holds.
  const std::string args = ReadText(bin.File("args"));
  const std::string expected = "-q|-l|Home QTH|-a|compliant|-u|-d|";
  EXPECT_EQ(args.substr(0, expected.size()), expected);
  EXPECT_EQ(args.substr(args.size() - 5), ".adi|");
}

TEST_F(UploadsTest, OnlyContactsNotYetSentGoAndGetTodaysDate) {
  MarksJournal kept(open.log.LogPath());
  StandInTqsl(bin, "0", "Final Status: Success(0)");
  LotwUploadOptions options;
  options.location = "Home";
  options.since = "20270103";
  LotwUploadResult r = UploadToLotw(open.log, tables, kept, options, kNow);
  ASSERT_TRUE(r.ok) << r.failure;
  EXPECT_EQ(r.contacts, 1);
  EXPECT_EQ(Marked(kLotwSent), (std::vector<std::string>{"", "", "Y"}));
  EXPECT_EQ(Marked(kLotwSentDate), (std::vector<std::string>{"", "", "20270106"}));
  options.since.clear();
  r = UploadToLotw(open.log, tables, kept, options, kNow);
  ASSERT_TRUE(r.ok) << r.failure;
  EXPECT_EQ(r.contacts, 2);
  const std::string uploaded = ReadText(bin.File("uploaded.adi"));
  EXPECT_NE(uploaded.find("<CALL:5>DA1BB"), std::string::npos);
  EXPECT_EQ(uploaded.find("QA5QQ"), std::string::npos);
  // Nothing left: TQSL is not run.
  std::remove(bin.File("args").c_str());
  r = UploadToLotw(open.log, tables, kept, options, kNow);
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.ran);
  EXPECT_FALSE(FileExists(bin.File("args")));
  // A dry run counts and runs nothing.
  TempDir other;
  MarksJournal none(other.File("X.KLV"));
  LotwUploadOptions dry;
  dry.dryRun = true;
  r = UploadToLotw(open.log, tables, none, dry, kNow);
  EXPECT_EQ(r.contacts, 3);
  EXPECT_FALSE(r.ran);
}

TEST_F(UploadsTest, MissingOrHungTqslMarksNothing) {
  MarksJournal kept(open.log.LogPath());
  LotwUploadOptions options;
  options.location = "Home";
  {
    ScopedEnv nothing("PATH", bin.Path());  // no tqsl in it
    const LotwUploadResult r = UploadToLotw(open.log, tables, kept, options, kNow);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.failure.find("install the Debian package trustedqsl"), std::string::npos)
        << r.failure;
  }
  StandInTqsl(bin, "hang", "Uploading...");
  options.limit = std::chrono::seconds(1);
  const auto start = std::chrono::steady_clock::now();
  const LotwUploadResult r = UploadToLotw(open.log, tables, kept, options, kNow);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.tqsl.outcome, TqslResult::Outcome::TimedOut);
  EXPECT_NE(r.failure.find("did not finish in time"), std::string::npos) << r.failure;
  EXPECT_EQ(Marked(kLotwSent), (std::vector<std::string>{"", "", ""}));
}

// Debian's TQSL, run without a callsign certificate: it signs nothing and
// says so (ending with 8, "No QSOs written"); nothing is marked.
TEST_F(UploadsTest, RealTqslWithoutACertificateMarksNothing) {
  ScopedEnv realPath("PATH", "/usr/bin:/bin");
  if (access("/usr/bin/tqsl", X_OK) != 0)
    GTEST_SKIP() << "tqsl (Debian's trustedqsl) is not installed";
  if (access("/usr/bin/xvfb-run", X_OK) != 0)
    GTEST_SKIP() << "xvfb-run is needed to run tqsl without a display";
  TempDir home;
  std::filesystem::create_directories(home.Path() + ".tqsl");
  home.Write(".tqsl/station_data",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<StationDataFile>\n"
             "  <StationData name=\"Home\">\n    <CALL>K1ABC</CALL>\n    <DXCC>291</DXCC>\n"
             "    <GRIDSQUARE>FN42</GRIDSQUARE>\n  </StationData>\n</StationDataFile>\n");
  ScopedEnv homeEnv("HOME", home.Path());
  ScopedEnv noDisplay("DISPLAY", "");
  MarksJournal kept(open.log.LogPath());
  LotwUploadOptions options;
  options.location = "Home";
  options.limit = std::chrono::seconds(120);
  const LotwUploadResult r = UploadToLotw(open.log, tables, kept, options, kNow);
  if (r.tqsl.outcome == TqslResult::Outcome::Exited && r.tqsl.exitCode == 255 &&
      r.tqsl.output.find("DISPLAY") != std::string::npos)
    GTEST_SKIP() << "tqsl cannot run without a display here: " << r.tqsl.finalStatus;
  EXPECT_TRUE(r.ran);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.failure.find("certificate"), std::string::npos) << r.failure << "\n" << r.tqsl.output;
  EXPECT_EQ(Marked(kLotwSent), (std::vector<std::string>{"", "", ""}));
}

struct ClubLogTest : UploadsTest {
  ClubLogResult Upload(ServiceMarks& kept) {
    Credentials login;
    login.login = "me@example.org";
    login.password = Secret("app-pass");
    ClubLogOptions options{server.Url(), "KEY123", "QH6ME", {}};
    return UploadToClubLog(open.log, tables, kept, login, options,
                           ContactsNotSent(open.log, kept, kClubLogStatus), kNow);
  }
  StandInService server{StandInService::Kind::ClubLog};
};

TEST_F(ClubLogTest, RepliesDecideWhatIsMarked) {
  open.SaveNew(countries, Contact("DA1DD", "CW", "14.025", "010327", "1000"));
  server.Replies("DA1BB 400 Invalid callsign\nQA5QQ 200 Dupe\nDA1DD 500 Internal error\n");
  MarksJournal kept(open.log.LogPath());
  ClubLogResult r = Upload(kept);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.accepted, 2);
  EXPECT_EQ(r.duplicates, 1);
  EXPECT_EQ(r.rejected, 1);
  EXPECT_EQ(r.later, 1);
  EXPECT_EQ(r.rejections, (std::vector<std::string>{"DA1BB 20270102: Invalid callsign"}));
  EXPECT_EQ(Marked(kClubLogStatus), (std::vector<std::string>{"Y", "", "Y", ""}));
  EXPECT_EQ(Marked(kClubLogDate), (std::vector<std::string>{"20270106", "", "20270106", ""}));
  const std::string requests = server.Requests();
  EXPECT_NE(requests.find("POST DA1AA 200 me@example.org QH6ME adif,api,callsign,email,password"),
            std::string::npos)
      << requests;
  // The next run sends what is not marked; a 403 stops it at once.
  server.Replies("DA1BB 403 Invalid password\n");
  r = Upload(kept);
  EXPECT_TRUE(r.refused);
  EXPECT_EQ(r.contacts, 1);
  EXPECT_NE(r.failure.find("403"), std::string::npos);
  EXPECT_EQ(Marked(kClubLogStatus), (std::vector<std::string>{"Y", "", "Y", ""}));
  EXPECT_EQ(server.Requests().find("POST DA1DD", requests.size()), std::string::npos);
}

// Killed before each file step of an upload: every contact marked was taken
// by the server, and of those the server took only the one whose mark was
// being written can lack its mark.
TEST_F(ClubLogTest, AKillAtAnyStepMarksNothingUnsent) {
  const std::string journal = MarksJournal::PathFor(open.log.LogPath());
  for (std::int64_t step = 1;; ++step) {
    std::remove(journal.c_str());
    const std::size_t before = server.Requests().size();
    const pid_t pid = fork();
    if (pid == 0) {
      MarksJournal kept(open.log.LogPath());
      KillAtFileStep(step);
      _exit(Upload(kept).ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const std::string sent = server.Requests().substr(before);
    MarksJournal kept(open.log.LogPath());
    std::size_t marks = 0;
    for (const char* call : {"DA1AA", "DA1BB", "QA5QQ"}) {
      const std::int32_t n = call[2] == '1' ? (call[3] == 'A' ? 1 : 2) : 3;
      if (IsYes(kept.Field(n, kClubLogStatus))) {
        ++marks;
        EXPECT_NE(sent.find("POST " + std::string(call) + " 200"), std::string::npos)
            << call << " marked but not sent, step " << step;
      }
    }
    std::size_t taken = 0;
    for (std::size_t at = sent.find(" 200 "); at != std::string::npos;
         at = sent.find(" 200 ", at + 1))
      ++taken;
    EXPECT_GE(marks + 1, taken) << "step " << step;
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_EQ(marks, 3u);
      break;
    }
    ASSERT_LT(step, 100);
  }
}

}  // namespace
}  // namespace kelvo

namespace kelvo {
namespace {

using namespace test;

// Killed before each file step of an upload to LoTW: the contacts are all
// marked or none, and marked only once TQSL has run.
TEST_F(UploadsTest, AKillAtAnyStepOfTheLotwUploadMarksAllOrNothing) {
  StandInTqsl(bin, "0", "Final Status: Success(0)");
  // Both stores of marks: the journal, and the kept fields beside the
  // logbook (whose SQLite steps count too).
  for (const bool keptFields : {false, true}) {
    for (std::int64_t step = 1;; ++step) {
      std::remove(MarksJournal::PathFor(open.log.LogPath()).c_str());
      std::remove(dir.File("LOG.FLD").c_str());
      std::remove(bin.File("args").c_str());
      const pid_t pid = fork();
      if (pid == 0) {
        std::unique_ptr<ServiceMarks> kept;
        if (keptFields)
          kept = std::make_unique<KeptFieldMarks>(open.log);
        else
          kept = std::make_unique<MarksJournal>(open.log.LogPath());
        LotwUploadOptions options;
        options.location = "Home";
        KillAtFileStep(step);
        _exit(UploadToLotw(open.log, tables, *kept, options, kNow).ok ? 0 : 1);
      }
      int status = 0;
      waitpid(pid, &status, 0);
      std::vector<std::string> marks;
      if (keptFields) {
        KeptFieldMarks reread(open.log);
        for (std::int32_t n = 1; n <= 3; ++n) marks.push_back(reread.Field(n, kLotwSent));
      } else {
        marks = Marked(kLotwSent);
      }
      const std::vector<std::string> none{"", "", ""}, every{"Y", "Y", "Y"};
      const bool all = marks == every;
      EXPECT_TRUE(all || marks == none) << "step " << step << ", kept fields " << keptFields;
      if (all) {
        EXPECT_TRUE(FileExists(bin.File("args"))) << "marked before TQSL ran, step " << step;
      }
      if (WIFEXITED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(all);
        EXPECT_GT(step, keptFields ? 3 : 1) << "too few steps to kill at";
        break;
      }
      ASSERT_LT(step, 200);
    }
  }
}

}  // namespace
}  // namespace kelvo

namespace kelvo {
namespace {

using namespace test;

// The marks kept as kept fields of their contacts: an imported contact goes
// to LoTW as it came (FT8, not the logbook's PCK), its other kept fields
// stay beside the marks, and a mark left on a number whose contact is
// another one now marks nothing.
TEST_F(UploadsTest, KeptFieldsCarryTheMarksAndTheContactAsItCame) {
  dir.Write("ft8.adi",
            "x\n<eoh>\n<CALL:5>DA2FT <QSO_DATE:8>20270104 <TIME_ON:6>101530 "
            "<FREQ:9>14.075123 <MODE:3>FT8 <GRIDSQUARE:4>JO40 <EOR>\n");
  ImportOptions options;
  options.overrides = {{"FT8", "PCK"}};
  ASSERT_EQ(open.Import(countries, dir.File("ft8.adi"), options).imported, 1);
  KeptFieldMarks kept(open.log);
  ASSERT_TRUE(kept.Ok()) << kept.Failure();
  StandInTqsl(bin, "0", "Final Status: Success(0)");
  LotwUploadOptions upload;
  upload.location = "Home";
  const LotwUploadResult r = UploadToLotw(open.log, tables, kept, upload, kNow);
  ASSERT_TRUE(r.ok) << r.failure;
  EXPECT_EQ(r.marked, 4);
  const std::string uploaded = ReadText(bin.File("uploaded.adi"));
  EXPECT_NE(uploaded.find("<MODE:3>FT8"), std::string::npos) << uploaded;
  EXPECT_NE(uploaded.find("<FREQ:9>14.075123"), std::string::npos) << uploaded;
  EXPECT_EQ(kept.Field(4, kLotwSent), "Y");
  EXPECT_EQ(kept.Field(4, "GRIDSQUARE"), "JO40");
  EXPECT_TRUE(kept.NotSent(open.log, kLotwSent, "").empty());
  ASSERT_TRUE(FileExists(dir.File("LOG.FLD")));

  // Contact 1 replaced by another contact without its entry following.
  EntryForm other = Contact("DA9XX", "CW", "14.025", "010227", "1000");
  other.time = "1111";
  ASSERT_TRUE(open.log.StoreQso(other, 1));
  EXPECT_EQ(kept.Field(1, kLotwSent), "");
  EXPECT_EQ(kept.NotSent(open.log, kLotwSent, ""), (std::vector<std::int32_t>{1}));

  // The logbook's own values go beside the store, not into it.
  ASSERT_TRUE(kept.Set({{kWholeLogbook, kLotwLastQsl, "2027-01-05 11:22:33"}}));
  EXPECT_EQ(KeptFieldMarks(open.log).Field(kWholeLogbook, kLotwLastQsl), "2027-01-05 11:22:33");
}

}  // namespace
}  // namespace kelvo
