// The real programs with a stand-in for WSJT-X on loopback: kelvo in tmux
// logs a contact and shows the dial, kelvo-log listen is refused while
// kelvo holds the logbook, then logs on its own and ends on SIGTERM with
// the contact that was still waiting for its twin stored.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "logbook/logbook_file.h"
#include "platform/files.h"
#include "setup/band_mode_tables.h"
#include "tests/support/kelvo_tmux.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wsjtx_client.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace kelvo {
namespace {

// Reads the calls in record order, starting at record 1. A logbook that cannot be opened gives an
// empty list, so a comparison with expected calls fails.
std::vector<std::string> CallsIn(const std::string& dir) {
  LogBookFile log;
  BandTable bands;
  ModeTable modes;
  NameLists names;
  log.SetLogPath(dir, "LOG1.KLV");
  std::vector<std::string> calls;
  if (!log.OpenLogBookForReading(bands, modes, names)) return calls;
  QsoScanner scan = log.Scan(1);
  while (scan.Next()) calls.push_back(scan.Record().Call);
  return calls;
}

// kelvo-log started without a shell, its output into files.
struct Listening {
  // Stays -1 when the program could not be started.
  pid_t pid = -1;
  std::string out, err;
};

// Starts the program with its own KELVO_HOME and does not wait for it. The output files have fixed
// names and are truncated on each start, so read one run's output before starting the next in the
// same home.
Listening StartLogTool(const test::TempDir& home, std::vector<std::string> args) {
  Listening l;
  l.out = home.File("listen.out");
  l.err = home.File("listen.err");
  std::vector<std::string> words{KELVO_LOG_PROGRAM};
  words.insert(words.end(), args.begin(), args.end());
  // argv holds pointers into the strings of words, so words must be complete first: a later
  // insertion could move the strings and leave the pointers dangling. The same holds for settings
  // and env.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<std::string> settings{"KELVO_HOME=" + home.Path()};
  // An inherited KELVO_HOME is left out so that the child sees a single value, the test's own.
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("KELVO_HOME=", 0) != 0) settings.emplace_back(*e);
  std::vector<char*> env;
  for (std::string& e : settings) env.push_back(e.data());
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, l.out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, l.err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // posix_spawn returns an error number instead of setting errno, and does not define the pid on
  // failure, hence the reset to -1.
  if (posix_spawn(&l.pid, argv[0], &actions, nullptr, argv.data(), env.data()) != 0) l.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return l;
}

Listening StartListen(const test::TempDir& home, const std::string& udp) {
  return StartLogTool(home, {"listen", home.File("LOG1.KLV"), "--udp", udp});
}

// An unreadable file counts as empty text, which lets FileSoonHas poll a file that does not exist
// yet.
std::string Text(const std::string& path) {
  auto bytes = ReadWholeFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

bool FileSoonHas(const std::string& path, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (Text(path).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Polls 1000 times at 10 ms, about ten seconds. Gives the exit status, -1 if a signal ended the
// program, or -2 if it had to be killed here; the second waitpid then reaps it so that no zombie
// stays behind.
int WaitExit(pid_t pid) {
  int status = 0;
  for (int i = 0; i < 1000; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -2;
}

WsjtxQsoLogged Qso(const std::string& call, int minute) {
  WsjtxQsoLogged q;
  q.timeOn = FromCivil({2027, 1, 1, 23, minute, 0});
  q.timeOff = FromCivil({2027, 1, 1, 23, minute, 30});
  q.dxCall = call;
  // Appears as 14.0755 in the messages that the test waits for.
  q.txHz = 14'075'500;
  q.mode = "FT8";
  q.reportSent = "-05";
  q.reportReceived = "-11";
  return q;
}

TEST(WsjtxEndToEnd, KelvoLogsAndKelvoLogListens) {
  if (!test::TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
  test::TempDir home;
  const std::uint16_t port = test::FreeUdpPort();
  test::KelvoRun run = test::KelvoRun::On(home.Path());
  run.environment.push_back({"KELVO_WSJTX", "127.0.0.1:" + std::to_string(port)});
  {
    test::KelvoInTmux k(run);
    test::TmuxSession& t = k.Tmux();
    ASSERT_TRUE(test::OpenFirstLogBook(k, home.File("LOG1")));
    test::WsjtxClient client(port);
    WsjtxStatus status;
    status.dialHz = 14'074'000;
    status.mode = "FT8";
    client.Send(status);
    ASSERT_TRUE(t.WaitForText("14.074 FT8")) << t.CaptureText();
    // The same contact goes out twice, as a QSO Logged and as its ADIF twin, both for minute 24.
    // The two have to be joined into one record, which the single JA1XYZ in the logbook confirms
    // once kelvo has ended.
    client.Send(Qso("JA1XYZ", 24));
    client.Send(WsjtxLoggedAdif{test::WsjtxAdif("JA1XYZ", 24, "from WSJT-X")});
    ASSERT_TRUE(t.WaitForText("Logged JA1XYZ 14.0755 FT8 \u2500 NEW COUNTRY Japan"))
        << t.CaptureText();

    // A second writer is refused while kelvo has the logbook.
    Listening refused = StartListen(home, "127.0.0.1:" + std::to_string(test::FreeUdpPort()));
    ASSERT_GT(refused.pid, 0);
    EXPECT_EQ(WaitExit(refused.pid), 1);
    EXPECT_NE(Text(refused.err).find("is open in another program"), std::string::npos)
        << Text(refused.err);
    ASSERT_TRUE(k.Exit());
  }
  EXPECT_EQ(CallsIn(home.Path()), std::vector<std::string>({"JA1XYZ"}));

  const std::uint16_t listenPort = test::FreeUdpPort();
  Listening l = StartListen(home, "127.0.0.1:" + std::to_string(listenPort));
  ASSERT_GT(l.pid, 0);
  // Wait for the socket before sending: a UDP datagram that arrives before the port is bound is
  // lost, and nothing repeats it.
  ASSERT_TRUE(FileSoonHas(l.err, "listening on")) << Text(l.err);
  test::WsjtxClient client(listenPort);
  // Minute 40 makes this a new contact with a station already logged. It is reported as a DUPE but
  // stored all the same, so JA1XYZ appears twice in the final list.
  client.Send(WsjtxLoggedAdif{test::WsjtxAdif("JA1XYZ", 40)});
  ASSERT_TRUE(FileSoonHas(l.out, "Logged JA1XYZ 14.0755 FT8 \u2014 DUPE\n")) << Text(l.out);
  // A QSO Logged whose twin never comes, then the end at once: stored first.
  client.Send(Qso("K1ABC", 45));
  // Gives the datagram time to be taken in before the signal, while the contact is still waiting
  // for its twin.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  kill(l.pid, SIGTERM);
  EXPECT_EQ(WaitExit(l.pid), 0) << Text(l.err);
  EXPECT_NE(Text(l.out).find("Logged K1ABC 14.0755 FT8"), std::string::npos) << Text(l.out);
  EXPECT_EQ(CallsIn(home.Path()), std::vector<std::string>({"JA1XYZ", "JA1XYZ", "K1ABC"}));

  // What the logbook's six modes and fields cannot hold is kept beside it
  // and given back: FT8 as FT8, the grid.
  Listening exported = StartLogTool(home, {"export", home.File("LOG1.KLV")});
  ASSERT_GT(exported.pid, 0);
  ASSERT_EQ(WaitExit(exported.pid), 0) << Text(exported.err);
  const std::string adif = Text(exported.out);
  EXPECT_NE(adif.find("<CALL:6>JA1XYZ"), std::string::npos) << adif;
  EXPECT_EQ(adif.find("<MODE:3>PKT"), std::string::npos) << adif;
  // FT8 has to survive the way through the logbook, and PKT must not appear in its place. Qso()
  // sets neither a grid nor a comment, so the values checked below come from the ADIF messages.
  EXPECT_NE(adif.find("<MODE:3>FT8"), std::string::npos) << adif;
  EXPECT_NE(adif.find("<GRIDSQUARE:4>PM95"), std::string::npos) << adif;
  EXPECT_NE(adif.find("<COMMENT:11>from WSJT-X"), std::string::npos) << adif;
}

TEST(WsjtxEndToEnd, ListenRefusesWhatItCannotDo) {
  test::TempDir home;
  // A port another program holds.
  const int held = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in the zeroed address is 0, so the kernel picks a free one and getsockname reports
  // which. The socket stays open until all cases have run, which keeps the port taken.
  ASSERT_EQ(bind(held, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t length = sizeof a;
  getsockname(held, reinterpret_cast<sockaddr*>(&a), &length);
  const std::string inUse = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
  struct Case {
    std::vector<std::string> args;
    // Arguments that cannot be used end with 2, a port that is already taken with 1.
    int status;
    const char* says;
  } cases[] = {
      {{"listen"}, 2, "which logbook?"},
      {{"listen", home.File("LOG1.KLV"), "--udp", "nowhere"}, 2, "is no HOST:PORT"},
      {{"listen", home.File("LOG1.KLV"), "--udp"}, 2, "--udp takes HOST:PORT"},
      {{"listen", home.File("LOG1.KLV"), "--udp", inUse}, 1, "is in use by another program"},
  };
  for (const Case& c : cases) {
    Listening l = StartLogTool(home, c.args);
    ASSERT_GT(l.pid, 0);
    // Waiting for the exit first makes sure the error text is complete when it is read.
    EXPECT_EQ(WaitExit(l.pid), c.status) << c.args.back();
    EXPECT_NE(Text(l.err).find(c.says), std::string::npos) << c.args.back() << ": " << Text(l.err);
  }
  close(held);
}

}  // namespace
}  // namespace kelvo
