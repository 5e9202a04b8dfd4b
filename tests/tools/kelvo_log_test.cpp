// kelvo-log run as an operator runs it: exit statuses, what it prints, and
// a logbook that another program holds open.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "logbook/header_records.h"
#include "logbook/logbook_file.h"
#include "logbook/operation_marker.h"
#include "platform/files.h"
#include "summary/statistics_stamp.h"
#include "tests/support/pseudo_terminal.h"
#include "tests/support/temp_dir.h"

// POSIX leaves this declaration to the program. It has to stand outside the namespaces, where it
// names the C library's variable; inside kelvo it would name another one.
extern char** environ;

namespace kelvo {
namespace {

struct ToolRun {
  // Stays -1 when there is no exit status to report, so a failed start cannot pass for any status
  // a test expects.
  int status = -1;
  std::string out;  // standard output, then standard error
};

// `errors` says where standard error goes (by default where the output goes).
ToolRun KelvoLog(const test::TempDir& home, const std::string& args, const char* errors = "2>&1") {
  // KELVO_HOME is set for this one command only. Nothing is quoted, so the shell splits `args` at
  // spaces; a path with spaces or odd bytes needs RunKelvoLog instead.
  const std::string cmd =
      "KELVO_HOME=" + home.Path() + " " KELVO_LOG_PROGRAM " " + args + " " + errors;
  ToolRun run;
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return run;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
  // pclose gives a wait status, not the exit status: an exit with 2 has to be unpacked before it
  // compares equal to 2.
  const int status = pclose(p);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A plain substring search over everything captured, so it says nothing about where or how often
// the text was printed.
bool Has(const ToolRun& r, const std::string& text) {
  return r.out.find(text) != std::string::npos;
}

// Runs kelvo-log (or `program`) without a shell: standard output into the
// file `out`, standard error on `errFd`; the exit status.
int RunKelvoLog(const test::TempDir& home, const std::vector<std::string>& args,
                const std::string& out, int errFd, const char* program = KELVO_LOG_PROGRAM) {
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> settings{"KELVO_HOME=" + home.Path()};
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("KELVO_HOME=", 0) != 0) settings.emplace_back(*e);
  std::vector<char*> env;
  for (std::string& e : settings) env.push_back(e.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The whole file as bytes. A file that cannot be opened gives an empty string, the same as an
// empty file.
std::string Slurp(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
  }
  return bytes;
}

TEST(KelvoLog, ImportsExportsChecksAndCounts) {
  test::TempDir home, work;
  work.Write(
      "IN.ADI",
      std::string(
          "<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 <FREQ:6>14.200 <MODE:3>SSB "
          "<QSL_RCVD:1>Y <EOR>\n"
          "<CALL:5>K1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1310 <FREQ:5>7.010 <MODE:2>CW <EOR>\n"
          "<CALL:5>K1ABD <QSO_DATE:8>20240105 <TIME_ON:4>1320 <FREQ:6>14.074 <MODE:3>FT8 <EOR>\n"
          "<CALL:5>K1ABE <QSO_DATE:8>20240105 <TIME_ON:4>1330 <FREQ:6>14.074 <MODE:3>XYZ <EOR>\n"));
  const std::string log = work.File("LOG.KLV");

  ToolRun first = KelvoLog(home, "import " + log + " " + work.File("IN.ADI"));
  EXPECT_EQ(first.status, 1) << first.out;  // the XYZ record is rejected
  EXPECT_TRUE(Has(first, "IN.ADI:4: rejected: mode XYZ")) << first.out;
  EXPECT_TRUE(Has(first, "4 records: 3 imported, 0 duplicates skipped, 1 rejected")) << first.out;
  EXPECT_TRUE(Has(first, "kelvo-log: mode FT8 as PCK (mode group DATA): 1 contact")) << first.out;
  ToolRun mapped = KelvoLog(home, "import " + log + " " + work.File("IN.ADI") + " --mode XYZ=PCK");
  EXPECT_EQ(mapped.status, 0) << mapped.out;
  EXPECT_TRUE(Has(mapped, "1 imported, 3 duplicates skipped, 0 rejected")) << mapped.out;

  ToolRun exported = KelvoLog(home, "export " + log);
  EXPECT_EQ(exported.status, 0) << exported.out;
  EXPECT_TRUE(Has(exported, "<PROGRAMID:5>Kelvo")) << exported.out;
  // Stored under PCK, the contact goes out with the mode it came with.
  EXPECT_TRUE(Has(exported,
                  "<CALL:5>K1ABD <QSO_DATE:8>20240105 <TIME_ON:4>1320 <FREQ:6>14.074 "
                  "<BAND:3>20m <MODE:3>FT8"))
      << exported.out;
  EXPECT_TRUE(Has(exported, "<COUNTRY:6>U.S.A. <CONT:2>NA <DXCC:3>291")) << exported.out;
  EXPECT_TRUE(Has(exported, "4 contacts exported")) << exported.out;

  ToolRun check = KelvoLog(home, "check " + log);
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_TRUE(Has(check, "no problems (4 contacts")) << check.out;

  ToolRun stats = KelvoLog(home, "stats " + log + " --json");
  EXPECT_EQ(stats.status, 0) << stats.out;
  EXPECT_TRUE(Has(stats,
                  "\"overall\": {\"contacts\": {\"worked\": 4, \"confirmed\": 1}, "
                  "\"countries\": {\"worked\": 2, \"confirmed\": 1}"))
      << stats.out;
  EXPECT_TRUE(Has(stats, "{\"mode\": \"PCK\", \"contacts\": {\"worked\": 2, \"confirmed\": 0}"))
      << stats.out;

  EXPECT_EQ(KelvoLog(home, "rebuild " + log).status, 0);
  EXPECT_EQ(KelvoLog(home, "check " + log).status, 0);
}

// LOG.KLV in `work` with one contact, imported by kelvo-log; empty when the
// import failed.
std::string OneContactLog(const test::TempDir& home, const test::TempDir& work) {
  work.Write("IN.ADI",
             "<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 <FREQ:6>14.020 <MODE:2>CW "
             "<EOR>\n");
  const std::string log = work.File("LOG.KLV");
  return KelvoLog(home, "import " + log + " " + work.File("IN.ADI")).status == 0 ? log : "";
}

TEST(KelvoLog, DrawsTheAwardMapAndTheChartsAsPdfOrPng) {
  test::TempDir home, work;
  work.Write(
      "IN.ADI",
      "<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 <FREQ:6>14.020 <MODE:2>CW "
      "<QSL_RCVD:1>Y <EOR>\n"
      "<CALL:6>JA1ABC <QSO_DATE:8>20250105 <TIME_ON:4>1310 <FREQ:6>14.030 <MODE:2>CW <EOR>\n");
  const std::string log = work.File("LOG.KLV");
  ASSERT_EQ(KelvoLog(home, "import " + log + " " + work.File("IN.ADI")).status, 0);

  const std::string pdf = work.File("map.pdf");
  ToolRun map = KelvoLog(home, "map " + log + " " + pdf + " --band 20 --mode cw --size A4");
  EXPECT_EQ(map.status, 0) << map.out;
  auto output = [](const std::string& command) {
    ToolRun run;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buf[4096];
      std::size_t n;
      while ((n = fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
      run.status = pclose(p);
    }
    return run;
  };
  const ToolRun text = output("pdftotext '" + pdf + "' -");
  EXPECT_TRUE(Has(text, "Award Map of")) << text.out;
  EXPECT_TRUE(Has(text, "Band 20 - Mode CW")) << text.out;
  EXPECT_TRUE(Has(text, "Confirmed (1)")) << text.out;
  EXPECT_TRUE(Has(text, "Worked, not confirmed (1)")) << text.out;
  EXPECT_TRUE(Has(output("pdfinfo '" + pdf + "'"), "(A4)"));

  const std::string png = work.File("chart.png");
  EXPECT_EQ(KelvoLog(home, "chart " + log + " " + png).status, 0);
  EXPECT_EQ(Slurp(png).substr(0, 8), "\x89PNG\r\n\x1a\n");

  struct Bad {
    const char* args;
    const char* says;
  };
  for (const Bad& bad :
       {Bad{" --band 21", "the logbook has no such band"},
        Bad{" --mode FT8", "the logbook has no such mode"},
        Bad{" --size A5", "--size is A4, A3 or Letter"}, Bad{" --band", "needs"}}) {
    ToolRun refused = KelvoLog(home, "map " + log + " " + work.File("no.pdf") + bad.args);
    EXPECT_EQ(refused.status, 2) << bad.args;
    EXPECT_TRUE(Has(refused, bad.says)) << refused.out;
  }
  EXPECT_FALSE(FileExists(work.File("no.pdf")));
}

// The commands of the helper programs, given to kelvo-log, answer as the
// helper itself answers them: the same status, output and errors.
TEST(KelvoLog, TheHelpersCommandsAnswerThroughKelvoLogAsTheHelperDoes) {
  test::TempDir home, work;
  const std::string log = OneContactLog(home, work);
  ASSERT_FALSE(log.empty());
  struct Case {
    const char* helper;
    std::vector<std::string> args;
    int status;
    const char* says;  // on standard error
  } cases[] = {
      {KELVO_LOG_DRAW_PROGRAM, {"chart", log, "PICTURE.png"}, 0, ""},
      {KELVO_LOG_DRAW_PROGRAM,
       {"-q", "map", log, "PICTURE.pdf", "--size", "A5"},
       2,
       "--size is A4, A3 or Letter"},
      {KELVO_LOG_DRAW_PROGRAM, {"map", work.File("NONE.KLV"), "PICTURE.pdf"}, 1, "no logbook"},
      {KELVO_LOG_SERVICES_PROGRAM,
       {"lotw", "upload", log, "--dry-run"},
       0,
       "1 contacts not yet sent to LoTW (a dry run: nothing sent)"},
      {KELVO_LOG_SERVICES_PROGRAM, {"lotw", "fetch", log}, 2, "upload or download?"},
      {KELVO_LOG_SERVICES_PROGRAM, {"clublog", "upload", work.File("NONE.KLV")}, 1, "no logbook"},
  };
  for (Case& c : cases) {
    std::string shown[2], errors[2];
    int status[2];
    for (int direct = 0; direct < 2; ++direct) {
      std::vector<std::string> args = c.args;
      for (std::string& a : args)
        if (a.rfind("PICTURE", 0) == 0) a = work.File(std::to_string(direct) + a);
      const int err = ::open(work.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ASSERT_GE(err, 0);
      status[direct] =
          RunKelvoLog(home, args, work.File("out"), err, direct ? c.helper : KELVO_LOG_PROGRAM);
      ::close(err);
      shown[direct] = Slurp(work.File("out"));
      errors[direct] = Slurp(work.File("err"));
    }
    const std::string what = c.args[0] + " " + c.args[1];
    EXPECT_EQ(status[0], c.status) << what << "\n" << errors[0];
    EXPECT_EQ(status[1], status[0]) << what;
    EXPECT_EQ(shown[1], shown[0]) << what;
    EXPECT_EQ(errors[1], errors[0]) << what;
    EXPECT_NE(errors[0].find(c.says), std::string::npos) << what << "\n" << errors[0];
  }
  EXPECT_EQ(Slurp(work.File("0PICTURE.png")).substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(Slurp(work.File("1PICTURE.png")).substr(0, 8), "\x89PNG\r\n\x1a\n");

  // A kelvo-log without its helpers beside it says what it cannot run.
  const std::string alone = work.Sub("alone") + "kelvo-log";
  std::filesystem::copy_file(KELVO_LOG_PROGRAM, alone);
  const int err = ::open(work.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(err, 0);
  EXPECT_EQ(
      RunKelvoLog(home, {"chart", log, work.File("A.png")}, work.File("out"), err, alone.c_str()),
      1);
  ::close(err);
  EXPECT_NE(
      Slurp(work.File("err")).find("kelvo-log: cannot run " + work.File("alone/kelvo-log-draw")),
      std::string::npos)
      << Slurp(work.File("err"));
}

// kelvo-log gives its place to the helper: a signal sent to it ends the
// helper, here waiting for LoTW's answer, which then closes the connection.
TEST(KelvoLog, ASignalToKelvoLogReachesTheHelper) {
  test::TempDir home, work;
  const std::string log = OneContactLog(home, work);
  ASSERT_FALSE(log.empty());
  home.Write(".netrc", "machine lotw.arrl.org login QH6ME password p\n");
  chmod(home.File(".netrc").c_str(), 0600);
  // A LoTW that takes the question and never answers.
  const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(server, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(server, 1), 0);
  ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

  std::vector<std::string> words{KELVO_LOG_PROGRAM, "lotw", "download", log};
  std::vector<std::string> settings{"HOME=" + home.Path(), "KELVO_HOME=" + home.Path(),
                                    "KELVO_LOTW_URL=" + url};
  std::vector<char*> argv, env;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  for (std::string& e : settings) env.push_back(e.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, work.File("out").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()), 0);
  posix_spawn_file_actions_destroy(&actions);

  pollfd waiting{server, POLLIN, 0};
  ASSERT_EQ(poll(&waiting, 1, 10000), 1) << Slurp(work.File("out"));
  const int asked = accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
  ASSERT_GE(asked, 0);
  ASSERT_EQ(kill(pid, SIGINT), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  // Whoever asked is gone: the question read, then the end of the stream.
  char buf[4096];
  ssize_t n = -1;
  pollfd closed{asked, POLLIN, 0};
  while (poll(&closed, 1, 5000) == 1 && (n = read(asked, buf, sizeof buf)) > 0) {
  }
  EXPECT_EQ(n, 0);
  close(asked);
  close(server);
}

// The mapping file in the program directory: its lines as --mode takes
// them, the command line's first; what it cannot use is named.
TEST(KelvoLog, TheModeMappingFileMapsModesAndGroups) {
  test::TempDir home, work;
  home.Write("ADIFMODE.TXT", std::string("# digital as RTTY\nDATA=RTTY\nFT4=XYZ\nno mapping\n"));
  work.Write("IN.ADI",
             std::string("<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 <FREQ:6>14.074 "
                         "<MODE:3>FT8 <EOR>\n"
                         "<CALL:6>DL2ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 <FREQ:6>14.074 "
                         "<MODE:4>MFSK <SUBMODE:3>FT4 <EOR>\n"
                         "<CALL:6>DL3ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 <FREQ:6>14.074 "
                         "<MODE:4>JT65 <EOR>\n"));
  const ToolRun run = KelvoLog(
      home, "import " + work.File("LOG.KLV") + " " + work.File("IN.ADI") + " --mode JT65=CW");
  EXPECT_EQ(run.status, 0) << run.out;
  for (const char* line : {"ADIFMODE.TXT:4: not a mapping FOREIGN=NAME (ignored)",
                           "ADIFMODE.TXT: FT4=XYZ: XYZ is not one of the logbook's modes",
                           "mode FT8 as RTTY (mode group DATA, your mapping): 1 contact",
                           "mode FT4 as RTTY (mode group DATA, your mapping): 1 contact",
                           "mode JT65 as CW (your mapping): 1 contact"})
    EXPECT_TRUE(Has(run, line)) << line << "\n" << run.out;
}

// A confirmation file (BAND, no FREQ) imported over its contacts: a matched
// record tells nothing of what reading it would have done, the report file
// is named for what it holds; the export's header is stamped in UTC
// whatever the time zone, and "-" is standard output.
TEST(KelvoLog, ConfirmationsTellOnlyWhatWasDoneAndTheExportIsStampedInUtc) {
  test::TempDir home, work;
  work.Write("LOG.ADI", std::string("<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 "
                                    "<FREQ:6>14.200 <MODE:3>SSB <EOR>\n"));
  work.Write("LOTW.ADI", std::string("<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:6>130012 "
                                     "<BAND:3>20M <MODE:3>SSB <QSL_RCVD:1>V <EOR>\n"
                                     "<CALL:6>DL2ABC <QSO_DATE:8>20240105 <TIME_ON:4>1400 "
                                     "<BAND:3>20M <MODE:3>SSB <EOR>\n"));
  const std::string log = work.File("LOG.KLV");
  ASSERT_EQ(KelvoLog(home, "import " + log + " " + work.File("LOG.ADI")).status, 0);
  const ToolRun confirmed =
      KelvoLog(home, "import " + log + " " + work.File("LOTW.ADI") + " --confirmations");
  EXPECT_EQ(confirmed.status, 0) << confirmed.out;
  EXPECT_TRUE(Has(confirmed,
                  "1 imported, 1 duplicates skipped (1 newly confirmed), 0 rejected, "
                  "1 warnings; warnings in "))
      << confirmed.out;
  EXPECT_TRUE(Has(confirmed, "LOTW.ADI:2: warning: no FREQ")) << confirmed.out;
  EXPECT_FALSE(Has(confirmed, "LOTW.ADI:1: warning")) << confirmed.out;
  EXPECT_FALSE(Has(confirmed, "rejected records")) << confirmed.out;

  // Fourteen hours ahead of UTC and eleven behind: the local date is
  // another day than UTC's at any hour in one of them.
  const char* const oldZone = std::getenv("TZ");
  const std::string kept = oldZone ? oldZone : "";
  for (const char* zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago"}) {
    setenv("TZ", zone, 1);
    const std::time_t before = std::time(nullptr);
    const ToolRun exported = KelvoLog(home, "export " + log + " -");
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(exported.status, 0) << exported.out;
    bool utc = false;
    for (std::time_t t : {before, after}) {
      std::tm tm{};
      gmtime_r(&t, &tm);
      char stamp[32];
      std::strftime(stamp, sizeof stamp, "<CREATED_TIMESTAMP:15>%Y%m%d %H", &tm);
      utc = utc || Has(exported, stamp);
    }
    EXPECT_TRUE(utc) << zone << "\n" << exported.out;
  }
  if (oldZone)
    setenv("TZ", kept.c_str(), 1);
  else
    unsetenv("TZ");
}

// A warning met on many records is shown for its first few, then counted;
// the rejected file beside the input holds every one.
TEST(KelvoLog, ARepeatedWarningIsShownForItsFirstRecordsAndCounted) {
  test::TempDir home, work;
  std::string adi;
  for (int i = 0; i < 6; ++i)
    adi += "<CALL:6>DL" + std::to_string(i) + "ABC <QSO_DATE:8>20240105 <TIME_ON:4>13" +
           std::to_string(10 + i) + " <FREQ:6>14.200 <MODE:3>SSB <NAME:14>Maximilianus " +
           std::to_string(i) + " <EOR>\n";
  adi += "<CALL:6>DL9ABC <QSO_DATE:8>20240105 <TIME_ON:4>1400 <FREQ:6>14.200 <MODE:3>XYZ <EOR>\n";
  work.Write("IN.ADI", adi);
  const std::string in = work.File("IN.ADI");
  const ToolRun r = KelvoLog(home, "import " + work.File("LOG.KLV") + " " + in);
  EXPECT_EQ(r.status, 1) << r.out;
  for (int line = 1; line <= 3; ++line)
    EXPECT_TRUE(Has(r, in + ":" + std::to_string(line) + ": warning: NAME")) << r.out;
  for (int line = 4; line <= 6; ++line)
    EXPECT_FALSE(Has(r, in + ":" + std::to_string(line) + ":")) << r.out;
  EXPECT_TRUE(Has(r, in + ":7: rejected: mode XYZ")) << r.out;
  EXPECT_TRUE(Has(r, "6 imported, 0 duplicates skipped, 1 rejected, 6 warnings")) << r.out;
  EXPECT_TRUE(
      Has(r, "kelvo-log: 3 more warnings like this one, not shown:\n" + in + ":1: warning: NAME"))
      << r.out;
  EXPECT_TRUE(Has(r, "every warning and rejection is in " + work.File("IN.rejected.adi"))) << r.out;
  const std::string rejected = Slurp(work.File("IN.rejected.adi"));
  for (int line = 1; line <= 6; ++line)
    EXPECT_NE(rejected.find("line " + std::to_string(line) + " of IN.ADI: warning: NAME"),
              std::string::npos)
        << rejected;
}

// --quiet, before the command or among its arguments, leaves out the
// summaries; a rejected record and the exit status are still told.
TEST(KelvoLog, QuietLeavesOutTheSummaryButNotTheProblems) {
  test::TempDir home, work;
  work.Write("IN.ADI",
             std::string("<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 <FREQ:6>14.200 "
                         "<MODE:3>SSB <EOR>\n"
                         "<CALL:5>K1ABD <QSO_DATE:8>20240105 <TIME_ON:4>1320 <FREQ:6>14.074 "
                         "<MODE:3>XYZ <EOR>\n"));
  const std::string log = work.File("LOG.KLV"), in = work.File("IN.ADI");
  struct Case {
    std::string args;
    int status;
    std::string err;  // all of standard error
  } cases[] = {
      {"--quiet import " + log + " " + in + " --mode XYZ=PCK", 0, ""},
      {"import " + log + " " + in + " -q --mode XYZ=PCK", 0, ""},
      {"-q export " + log + " " + work.File("OUT.ADI"), 0, ""},
      {"rebuild --quiet " + log, 0, ""},
      {"import " + log + " " + in + " --quiet", 1, in + ":2: rejected: mode XYZ"},
  };
  for (const Case& c : cases) {
    const std::string errors = "2>" + work.File("err");
    ToolRun r = KelvoLog(home, c.args, errors.c_str());
    EXPECT_EQ(r.status, c.status) << c.args;
    const std::string err = Slurp(work.File("err"));
    EXPECT_EQ(err.substr(0, c.err.size()), c.err) << c.args << "\n" << err;
    if (c.err.empty()) {
      EXPECT_EQ(err, "") << c.args;
    }
    EXPECT_EQ(err.find("records:"), std::string::npos) << c.args << "\n" << err;
  }
  EXPECT_NE(Slurp(work.File("OUT.ADI")).find("<CALL:6>DL1ABC"), std::string::npos);
}

// A contact of 1 May 2024 as the entry dialog hands it over.
EntryForm ContactForm(const std::string& call, const std::string& mode, const std::string& freq,
                      const std::string& time) {
  EntryForm f;
  f.call = call;
  f.mode = mode;
  f.freq = freq;
  // Month, day, year: 050124 is 1 May, not 5 January.
  f.date = "050124";
  f.time = time;
  return f;
}

// The bytes of the logbook's statistics files and stamp: what a reader
// must leave as it found them.
std::vector<std::vector<std::uint8_t>> StatisticsBytes(const test::TempDir& work) {
  std::vector<std::vector<std::uint8_t>> out;
  for (const char* name : {"LOG.CSU", "LOG.ZSU", "LOG.SST", "LOG.SFF"})
    out.push_back(ReadWholeFile(work.File(name)).value_or(std::vector<std::uint8_t>{}));
  return out;
}

// 70,000 confirmed contacts of one country on 20 m SSB: more than a cell of
// the statistics files holds. stats shows the true figures: from the full
// figures kept beside the files, or counted when those are gone, and then
// check tells the cell that the files cannot hold as such; a stale stamp
// (the program was killed after one more contact) is told as stale while
// stats counts that contact too. Neither writes anything.
TEST(KelvoLog, StatsShowTheTrueFiguresAndCheckTellsSaturatedAndStaleStatistics) {
  constexpr std::int64_t kContacts = 70000;
  test::TempDir home, work;
  const std::string log = work.File("LOG.KLV");
  work.Write("DL.ADI", std::string("<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 "
                                   "<FREQ:6>14.200 <MODE:3>SSB <QSL_RCVD:1>Y <EOR>\n"));
  ASSERT_EQ(KelvoLog(home, "import " + log + " " + work.File("DL.ADI")).status, 0);
  {
    RecordFile file;
    ASSERT_TRUE(file.Open(log, kQsoRecordSize, RecordFile::Mode::ReadWrite));
    QsoBytes first{};
    ASSERT_TRUE(file.Read(6, first));
    for (std::int64_t n = 2; n <= kContacts; ++n) ASSERT_TRUE(file.Write(n + 5, first));
  }
  ASSERT_EQ(KelvoLog(home, "rebuild " + log).status, 0);
  const auto saturated = StatisticsBytes(work);

  struct Case {
    const char* what;
    std::vector<std::string> statsSays, statsNeverSays;  // stats --json, output and messages
    int checkStatus;
    std::vector<std::string> checkSays, checkNeverSays;
  };
  const std::string overall =
      "\"overall\": {\"contacts\": {\"worked\": 70000, \"confirmed\": 70000}, "
      "\"countries\": {\"worked\": 1, \"confirmed\": 1}";
  const std::string germany = "Fed. Rep. of Germany, SSB on 20: ";
  const std::string beyond =
      "the contacts give 70000 worked 70000 confirmed, beyond the 32767 the files can hold";
  const Case cases[] = {
      {"saturated cells kept in full",
       {overall},
       {"cannot be taken as they are"},
       0,
       {"no problems (70000 contacts"},
       {"the files say", "beyond the 32767"}},
      {"saturated cells without their full figures",
       {overall, "cannot be taken as they are (a figure is beyond what they can hold)"},
       {},
       0,
       {"no problems (70000 contacts", "note: statistics: " + germany + beyond,
        "note: statistics: CQ zone 14, SSB on 20: " + beyond},
       {"the files say"}},
      {"a stale stamp",
       {"\"overall\": {\"contacts\": {\"worked\": 70001, \"confirmed\": 70000}, "
        "\"countries\": {\"worked\": 2, \"confirmed\": 1}",
        "cannot be taken as they are (the logbook was not closed with them saved)"},
       {},
       1,
       {"LOG.KLV: the statistics files are stale: the logbook was not closed with them saved",
        "LOG.KLV: stale statistics: CQ zone 5, CW on 40: the files say 0 worked 0 confirmed, "
        "the contacts give 1 and 0",
        "LOG.KLV: stale statistics: the files have no counts of U.S.A.",
        "note: stale statistics: " + germany + beyond},
       {"the files say 32767"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.what) == "saturated cells without their full figures") {
      // As an earlier version saved them: the stamp of the two files alone.
      ASSERT_TRUE(RemoveFile(work.File("LOG.SFF")));
      const SummaryFileBytes cells{saturated[0], saturated[1], {}};
      ASSERT_TRUE(WriteStatisticsStamp(work.File("LOG.SST"),
                                       StatisticsStamp{true, 70000, StatisticsFilesHash(cells)}));
    }
    if (std::string(c.what) == "a stale stamp") {
      // One more contact, then killed before the statistics were saved:
      // the files as they were, the stamp still "open".
      work.Write("K.ADI", std::string("<CALL:5>K1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1310 "
                                      "<FREQ:5>7.010 <MODE:2>CW <EOR>\n"));
      ASSERT_EQ(KelvoLog(home, "import " + log + " " + work.File("K.ADI")).status, 0);
      work.Write("LOG.CSU", saturated[0]);
      work.Write("LOG.ZSU", saturated[1]);
      ASSERT_TRUE(WriteStatisticsStamp(work.File("LOG.SST"), StatisticsStamp{false, 70001, 0}));
    }
    const auto before = StatisticsBytes(work);
    const ToolRun stats = KelvoLog(home, "stats " + log + " --json");
    EXPECT_EQ(stats.status, 0) << stats.out;
    for (const std::string& words : c.statsSays) {
      EXPECT_TRUE(Has(stats, words)) << words << "\n" << stats.out;
    }
    for (const std::string& words : c.statsNeverSays) {
      EXPECT_FALSE(Has(stats, words)) << words << "\n" << stats.out;
    }
    const ToolRun check = KelvoLog(home, "check " + log);
    EXPECT_EQ(check.status, c.checkStatus) << check.out;
    for (const std::string& words : c.checkSays) {
      EXPECT_TRUE(Has(check, words)) << words << "\n" << check.out;
    }
    for (const std::string& words : c.checkNeverSays) {
      EXPECT_FALSE(Has(check, words)) << words << "\n" << check.out;
    }
    EXPECT_EQ(StatisticsBytes(work), before) << "a reader wrote the statistics";
  }
  // A writer on the stale logbook counts afresh as well, so what it saves
  // is true (the import adds nothing: its record is a duplicate).
  ASSERT_EQ(KelvoLog(home, "import " + log + " " + work.File("K.ADI")).status, 0);
  const ToolRun after = KelvoLog(home, "check " + log);
  EXPECT_EQ(after.status, 0) << after.out;
  EXPECT_TRUE(Has(after, "no problems (70001 contacts")) << after.out;
}

// An import cut short after it appended a contact: kelvo-log says so in
// its own words; a reader leaves the marker and counts the contact, a
// writer counts it into the files and the marker goes.
TEST(KelvoLog, AnInterruptedImportIsToldAndAWriterPutsTheStatisticsRight) {
  test::TempDir home, work;
  const std::string log = work.File("LOG.KLV");
  work.Write("IN.ADI", std::string("<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 "
                                   "<FREQ:6>14.200 <MODE:3>SSB <EOR>\n"));
  ASSERT_EQ(KelvoLog(home, "import " + log + " " + work.File("IN.ADI")).status, 0);
  // The marker must be written while the logbook holds one contact. The contact stored next then
  // counts as appended by NEXT.ADI, which gives "contacts 2 to 2" in the message.
  ASSERT_TRUE(BeginLogOperation(log, kOperationImport, "NEXT.ADI"));
  {
    BandTable bands;
    ModeTable modes;
    NameLists lists;
    LogBookFile file;
    file.SetLogPath(work.Path(), "LOG.KLV");
    ASSERT_TRUE(file.OpenLogBook(bands, modes, lists));
    // The 2 is the new contact's number, following the one imported before. The logbook is then
    // closed so that kelvo-log can open it, while the marker stays behind.
    ASSERT_TRUE(file.StoreQso(ContactForm("K1ABC", "CW", "7.010", "1310"), 2));
    file.CloseLogBook();
  }
  // The complete line with its line end, so any change to the wording shows here. Both the reader
  // and the writer below must print it.
  const std::string told =
      "kelvo-log: warning: " + log +
      ": the import of NEXT.ADI was interrupted: 1 contact of NEXT.ADI was appended (contacts 2 "
      "to 2 of LOG.KLV); importing it again adds only what is missing. kelvo-log rebuild, or "
      "opening the logbook in kelvo, brings its statistics files up to date\n";
  const ToolRun stats = KelvoLog(home, "stats " + log + " --json");
  EXPECT_EQ(stats.status, 0) << stats.out;
  EXPECT_TRUE(Has(stats, told)) << stats.out;
  // Two contacts, although the interrupted import never got to count the second one into the
  // files: the reader counts for itself.
  EXPECT_TRUE(Has(stats, "\"overall\": {\"contacts\": {\"worked\": 2,")) << stats.out;
  EXPECT_TRUE(FileExists(OperationMarkerPath(log))) << "a reader changes nothing";
  ToolRun check = KelvoLog(home, "check " + log);
  EXPECT_EQ(check.status, 1) << check.out;
  EXPECT_TRUE(Has(check, log + ": the import of NEXT.ADI was interrupted")) << check.out;

  // The only record of IN.ADI is already in the logbook, so this import adds nothing, yet as a
  // writer it still settles the statistics and removes the marker.
  const ToolRun again = KelvoLog(home, "import " + log + " " + work.File("IN.ADI"));
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_TRUE(Has(again, told)) << again.out;
  EXPECT_FALSE(FileExists(OperationMarkerPath(log)));
  check = KelvoLog(home, "check " + log);
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_TRUE(Has(check, "no problems (2 contacts")) << check.out;
}

TEST(KelvoLog, StatsJsonIsUtf8WhateverBytesTheNamesAndThePathHold) {
  test::TempDir home, work;
  // A folder whose name holds a control byte and a byte that is no UTF-8.
  const std::string dir = work.File("club\x01\xe9/");
  ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
  const std::string log = dir + "LOG.KLV";
  {
    BandTable bands;
    ModeTable modes;
    NameLists lists;
    LogBookFile open;
    open.SetLogPath(dir, "LOG.KLV");
    // Opening creates the logbook and fills the tables, which are changed and stored only after it
    // has been closed.
    ASSERT_TRUE(open.OpenLogBook(bands, modes, lists));
    open.CloseLogBook();
    // Bands and modes are numbered from 1 here but from 0 in the JSON arrays: band 1 is bands[0]
    // and mode 6 is modes[5], the entries the Python script picks.
    bands.SetName(1, "16\xab");   // code page 437: 16½
    modes.Name(6) = "R\x84\x01";  // Rä☺
    ASSERT_TRUE(StoreBandTable(log, bands, modes));
    ASSERT_TRUE(StoreModeTable(log, bands, modes));
  }
  const int quiet = ::open("/dev/null", O_WRONLY);
  // Run without a shell, so the folder's odd bytes reach the program unchanged and stats.json
  // holds standard output alone.
  ASSERT_EQ(RunKelvoLog(home, {"stats", log, "--json"}, work.File("stats.json"), quiet), 0);
  ::close(quiet);
  // Python reads the file as strict UTF-8 JSON and writes back the texts
  // with every character beyond ASCII as an escape.
  const std::string check =
      "python3 -c 'import json, sys\n"
      "d = json.load(open(sys.argv[1], encoding=\"utf-8\"))\n"
      "print(json.dumps([d[\"logbook\"], d[\"bands\"][0][\"band\"], "
      "d[\"modes\"][5][\"mode\"]]))' " +
      work.File("stats.json") + " 2>&1";
  std::string texts;
  if (FILE* p = popen(check.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) texts.append(buf, n);
    pclose(p);
  }
  EXPECT_EQ(texts, "[\"" + work.Path() +
                       "club\\u0001\\ufffd/LOG.KLV\", \"16\\u00bd\", \"R\\u00e4\\u263a\"]\n")
      << Slurp(work.File("stats.json"));
}

TEST(KelvoLog, TheProgressBarIsDrawnAndEndedOnATerminalAndNeverInAFile) {
  test::TempDir home, work;
  work.Write(
      "IN.ADI",
      std::string(
          "<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 <FREQ:6>14.200 <MODE:3>SSB <EOR>\n"
          "<CALL:5>K1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1310 <FREQ:5>7.010 <MODE:2>CW <EOR>\n"
          "<CALL:5>K1ABD <QSO_DATE:8>20240105 <TIME_ON:4>1320 <FREQ:5>7.020 <MODE:2>CW <EOR>\n"));
  const std::string log = work.File("LOG.KLV");
  ASSERT_EQ(KelvoLog(home, "import " + log + " " + work.File("IN.ADI")).status, 0);
  const std::string done = "kelvo-log: statistics of " + log + " rebuilt";

  // Only standard error is connected to the terminal; standard output goes to a file, so the bar
  // has to depend on where the messages go.
  test::PseudoTerminal terminal(80, 25);
  ASSERT_EQ(RunKelvoLog(home, {"rebuild", log}, work.File("out"), terminal.SlaveFd()), 0);
  const std::string shown = terminal.TakeOutput(100);
  // Each drawing starts with a carriage return and covers the one before. A line is 9 characters
  // of "rebuild [", 40 of bar and 6 of "] 100%", which makes the 55 spaces that blank it out at
  // the end.
  const std::string bar = "\rrebuild [";
  EXPECT_NE(shown.find(bar + std::string(40, ' ') + "]   0%"), std::string::npos) << shown;
  // After one of three contacts: 40 / 3 gives 13 marks and leaves 27 spaces, and 100 / 3 gives
  // 33%.
  EXPECT_NE(shown.find(bar + std::string(13, '#') + std::string(27, ' ') + "]  33%"),
            std::string::npos)
      << shown;
  // Full, then blanked out before the last line.
  EXPECT_NE(
      shown.find(bar + std::string(40, '#') + "] 100%\r" + std::string(55, ' ') + "\r" + done),
      std::string::npos)
      << shown;

  const int file = ::open(work.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(file, 0);
  ASSERT_EQ(RunKelvoLog(home, {"rebuild", log}, work.File("out"), file), 0);
  ::close(file);
  // Compared whole, not searched: in a file even a single carriage return of the bar would fail.
  EXPECT_EQ(Slurp(work.File("err")), done + "\n");
}

TEST(KelvoLog, BadUsageAndHelp) {
  test::TempDir home;
  // Three statuses are told apart: 2 for a command line that cannot be understood, 1 for a proper
  // command that fails, 0 for help that was asked for.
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
  // Asked for, the usage is output (for a pager), not an error.
  for (const char* help : {"--help", "import --help"}) {
    // With standard error thrown away, the usage can only be found if it went to standard output.
    ToolRun r = KelvoLog(home, help, "2>/dev/null");
    EXPECT_EQ(r.status, 0) << help;
    EXPECT_TRUE(Has(r, "usage:")) << help << "\n" << r.out;
  }
}

TEST(KelvoLog, ANewLogbookMustBeNamedAsOne) {
  test::TempDir home, work;
  work.Write("IN.ADI", std::string("<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 "
                                   "<FREQ:6>14.200 <MODE:3>SSB <EOR>\n"));
  // Without the extension, the remark and statistics files would take the
  // name's last three letters ("myMEM" beside "mylog").
  ToolRun r = KelvoLog(home, "import " + work.File("mylog") + " " + work.File("IN.ADI"));
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_TRUE(Has(r, ".KLV")) << r.out;
  for (const char* made : {"mylog", "myMEM", "myCSU", "myZSU"})
    EXPECT_FALSE(std::ifstream(work.File(made)).good()) << made;
  // The extension is accepted in small letters too.
  EXPECT_EQ(KelvoLog(home, "import " + work.File("new.klv") + " " + work.File("IN.ADI")).status, 0);
}

TEST(KelvoLog, WhatItPrintsFromDamagedFilesHoldsNoControlBytes) {
  test::TempDir home, work;
  work.Write("IN.ADI", std::string("<CALL:5>K1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1310 "
                                   "<FREQ:5>7.010 <MODE:2>CW <EOR>\n"));
  const std::string log = work.File("LOG.KLV");
  ASSERT_EQ(KelvoLog(home, "import " + log + " " + work.File("IN.ADI")).status, 0);
  // A country name in the statistics file with an escape sequence in it.
  std::string csu;
  {
    std::ifstream in(work.File("LOG.CSU"), std::ios::binary);
    csu.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::size_t at = csu.find("\x06U.S.A.");
  ASSERT_NE(at, std::string::npos);
  csu.replace(at, 7, std::string("\x06\x1b[2J.A.", 7));
  work.Write("LOG.CSU", csu);
  ToolRun check = KelvoLog(home, "check " + log);
  EXPECT_EQ(check.status, 1) << check.out;
  EXPECT_TRUE(Has(check, "\\x1b[2J")) << check.out;
  EXPECT_EQ(check.out.find('\x1b'), std::string::npos) << check.out;

  // A mode name of the header with a bell and an escape in it: the table
  // shows the code page's characters for them, as the JSON does.
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  {
    LogBookFile file;
    file.SetLogPath(work.Path(), "LOG.KLV");
    ASSERT_TRUE(file.OpenLogBookForReading(bands, modes, lists));
  }
  for (std::string& name : modes.names)
    if (name == "CW") name = "C\x07\x1b";
  for (int n = 0; n < kHeaderRecords; ++n) ASSERT_TRUE(WriteHeaderRecord(log, n, bands, modes));
  for (const char* json : {"", " --json"}) {
    ToolRun stats = KelvoLog(home, "stats " + log + json);
    EXPECT_EQ(stats.status, 0) << stats.out;
    EXPECT_TRUE(Has(stats, "C\u2022\u2190")) << stats.out;
    for (char control = 0; control < 0x20; ++control)
      if (control != '\n') {
        EXPECT_EQ(stats.out.find(control), std::string::npos) << int{control};
      }
  }
}

// A remark file cut short is told by a writer, and check goes on telling
// the lost remarks after new ones were stored behind them.
TEST(KelvoLog, AShortRemarkFileIsToldAndCheckKeepsReportingIt) {
  test::TempDir home, work;
  work.Write("A.ADI", std::string("<CALL:5>K1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1310 "
                                  "<FREQ:5>7.010 <MODE:2>CW <COMMENT:3>old <EOR>\n"));
  work.Write("B.ADI", std::string("<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1320 "
                                  "<FREQ:5>7.010 <MODE:2>CW <COMMENT:3>new <EOR>\n"));
  const std::string log = work.File("LOG.KLV");
  ASSERT_EQ(KelvoLog(home, "import " + log + " " + work.File("A.ADI")).status, 0);
  std::filesystem::resize_file(work.File("LOG.MEM"), 0);
  // The rebuild finds the lost remark on its way through the contacts, and
  // tells it before it says it is done.
  ToolRun rebuild = KelvoLog(home, "rebuild " + log);
  EXPECT_EQ(rebuild.status, 0) << rebuild.out;
  const std::size_t told =
      rebuild.out.find("the remark file is shorter than its contacts' remarks: 1 remark is");
  EXPECT_NE(told, std::string::npos) << rebuild.out;
  EXPECT_LT(told, rebuild.out.find("statistics of " + log + " rebuilt")) << rebuild.out;
  ToolRun import = KelvoLog(home, "import " + log + " " + work.File("B.ADI"));
  EXPECT_EQ(import.status, 0) << import.out;
  EXPECT_TRUE(Has(import, "the remark file is shorter than its contacts' remarks: 1 remark is"))
      << import.out;
  ToolRun check = KelvoLog(home, "check " + log);
  EXPECT_EQ(check.status, 1) << check.out;
  EXPECT_TRUE(Has(check, "contact 1: remark 0 was lost")) << check.out;
  // The old contact shows no remark, not the new contact's.
  ToolRun exported = KelvoLog(home, "export " + log);
  const std::size_t first = exported.out.find("<COMMENT:");
  ASSERT_NE(first, std::string::npos) << exported.out;
  EXPECT_EQ(exported.out.compare(first, 14, "<COMMENT:3>new"), 0) << exported.out;
  EXPECT_EQ(exported.out.find("<COMMENT:", first + 1), std::string::npos) << exported.out;
}

TEST(KelvoLog, AWriterIsRefusedWhileAnotherProgramHasTheLogbookOpen) {
  test::TempDir home, work;
  BandTable bands;
  ModeTable modes;
  NameLists lists;
  LogBookFile open;
  open.SetLogPath(work.Path(), "LOG.KLV");
  // The logbook stays open in the test's own process to the end of the test; each kelvo-log run is
  // the other program that meets it.
  ASSERT_TRUE(open.OpenLogBook(bands, modes, lists));
  work.Write("IN.ADI", std::string("<CALL:6>DL1ABC <QSO_DATE:8>20240105 <TIME_ON:4>1300 "
                                   "<FREQ:6>14.200 <MODE:3>SSB <EOR>\n"));
  for (const std::string& args : {"import " + work.File("LOG.KLV") + " " + work.File("IN.ADI"),
                                  "rebuild " + work.File("LOG.KLV")}) {
    ToolRun r = KelvoLog(home, args);
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_TRUE(Has(r, work.File("LOG.KLV") + " is open in another program")) << r.out;
  }
  // Still 1, the number of the first contact: the refused import has appended nothing.
  EXPECT_EQ(open.NextRecordNo(), 1);
  // Only writers are turned away; a reader such as export works beside the open logbook.
  EXPECT_EQ(KelvoLog(home, "export " + work.File("LOG.KLV")).status, 0);
  // A contact the running program has stored but not yet counted into the
  // files: check tells why they lag and finds nothing wrong.
  ASSERT_TRUE(open.StoreQso(ContactForm("DL1ABC", "SSB", "14.200", "1300"), 1));
  // Statistics that lag would otherwise give status 1. While another program holds the logbook
  // open they are expected to lag, so the same finding is only a note and the status is 0.
  ToolRun check = KelvoLog(home, "check " + work.File("LOG.KLV"));
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_TRUE(Has(check, "note: the logbook is open for writing in another program")) << check.out;
  EXPECT_TRUE(
      Has(check, "note: stale statistics: the files have no counts of Fed. Rep. of Germany"))
      << check.out;
}

}  // namespace
}  // namespace kelvo
