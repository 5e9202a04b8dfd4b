/*
 * Drives a program in a terminal by running the tmux command once for each action. The constructor
 * writes a config and starts a server on a socket of its own, with the program under a recorder
 * that leaves the pid and exit status as files in directory_. Keys and clicks go out through
 * send-keys, and the screen comes back through capture-pane. Waiting is done by polling, either
 * the captured screen or the recorder's files, so nothing has to be signalled back to the test.
 */
#include "tests/support/tmux_session.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace kelvo::test {

namespace {

struct CommandResult {
  // Stays -1 for a command that a signal ended, so it never looks like success.
  int status = -1;
  std::string output;
};

// Runs argv without a shell and collects its standard output.
CommandResult Run(const std::vector<std::string>& argv) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> args;
    // The cast only meets execvp's signature; the strings are not written to.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // _exit skips the exit handlers and buffered output that the child copied from the test.
    // Status 127 is how Available learns that tmux is not installed.
    _exit(127);
  }
  // The parent's write end must go, or the read loop below would never see the end of the output.
  close(out[1]);
  CommandResult result;
  char buffer[4096];
  ssize_t n;
  // Reads to the end before waiting: a child with more output than the pipe holds would otherwise
  // block and never exit.
  while ((n = read(out[0], buffer, sizeof buffer)) > 0)
    result.output.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string Hex(const std::string& bytes) {
  std::string out;
  char buffer[4];
  // The unsigned type keeps a byte such as 0xc3 from being widened as a negative number; Escape
  // and "[" give "1b 5b".
  for (unsigned char c : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02x", c);
    if (!out.empty()) out += ' ';
    out += buffer;
  }
  return out;
}

// The report counts cells from 1, so a press at column 0, row 0 is Escape followed by "[<0;1;1M";
// the release ends in "m" instead.
std::string SgrClick(int column, int row, bool press) {
  return "\x1b[<0;" + std::to_string(column + 1) + ";" + std::to_string(row + 1) +
         (press ? "M" : "m");
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Returns the first line only. A file that does not exist yet gives "", which the callers take as
// "not recorded so far".
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  return text;
}

}  // namespace

bool TmuxSession::Available() { return Run({"tmux", "-V"}).status == 0; }

TmuxSession::TmuxSession(const std::vector<std::string>& argv, const TmuxOptions& options) {
  static std::atomic<int> counter{0};
  // The pid separates test processes running side by side, the counter the sessions within one
  // process.
  socket_ = "kelvo-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  directory_ = dir_.Path().substr(0, dir_.Path().size() - 1);
  // A config of our own: no status line (the pane gets every row), panes
  // stay after their program ends so its last output and status can be read.
  std::ofstream(directory_ + "/tmux.conf") << "set -g status off\n"
                                           << "set -g remain-on-exit on\n"
                                           << "set -g default-terminal " << options.term << "\n"
                                           << "set -g escape-time 0\n"
                                           << "set -g history-limit 2000\n";
  std::vector<std::string> args = {"new-session", "-d",
                                   "-s",          "test",
                                   "-x",          std::to_string(options.columns),
                                   "-y",          std::to_string(options.rows)};
  for (const auto& [name, value] : options.environment) {
    args.push_back("-e");
    args.push_back(name + "=" + value);
  }
  // Ends tmux's own options, so arguments of the program that begin with a dash are left alone.
  args.push_back("--");
  args.push_back(KELVO_RUN_RECORDED);
  args.push_back(directory_);
  args.insert(args.end(), argv.begin(), argv.end());
  Tmux(args);
  // Session "test", its first window and that window's first pane.
  target_ = "test:0.0";
}

TmuxSession::~TmuxSession() {
  int pid = std::atoi(ReadFile(directory_ + "/pid").c_str());
  // Killed only while no status is recorded, since the pid of an ended program may belong to
  // another process. A missing pid file reads as 0, which the first test rejects.
  if (pid > 1 && ReadFile(directory_ + "/status").empty()) kill(pid, SIGKILL);
  // The server may be gone already, and a destructor must not throw, so failure is accepted.
  Tmux({"kill-server"}, false);
}

std::string TmuxSession::Tmux(const std::vector<std::string>& args, bool mustSucceed) {
  // Every call needs the same socket name to reach this session's server; the config is read when
  // the first call starts that server.
  std::vector<std::string> argv = {"tmux", "-u", "-L", socket_, "-f", directory_ + "/tmux.conf"};
  argv.insert(argv.end(), args.begin(), args.end());
  CommandResult result = Run(argv);
  if (mustSucceed && result.status != 0) {
    std::string command;
    for (const auto& a : args) command += " " + a;
    throw std::runtime_error("tmux" + command + " failed");
  }
  return result.output;
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"send-keys", "-t", target_};
  args.insert(args.end(), keys.begin(), keys.end());
  Tmux(args);
}

void TmuxSession::SendText(const std::string& text) {
  // The -l flag makes tmux take the text literally: "Enter" is typed as five letters, not pressed
  // as a key.
  Tmux({"send-keys", "-t", target_, "-l", text});
}

void TmuxSession::SendBytes(const std::string& bytes) {
  // The -H flag takes each argument as one byte in hex, so "1b 5b" is split at the blank into two
  // arguments.
  std::vector<std::string> args = {"send-keys", "-t", target_, "-H"};
  std::string hex = Hex(bytes);
  std::size_t at = 0;
  while (at < hex.size()) {
    std::size_t space = hex.find(' ', at);
    if (space == std::string::npos) space = hex.size();
    args.push_back(hex.substr(at, space - at));
    at = space + 1;
  }
  Tmux(args);
}

void TmuxSession::Click(int column, int row) {
  // Press and release travel in one command, so no other input sent by the test can come between
  // them.
  SendBytes(SgrClick(column, row, true) + SgrClick(column, row, false));
}

void TmuxSession::DoubleClick(int column, int row) {
  // All four reports go in one command: separate tmux runs would widen the gap between the clicks.
  SendBytes(SgrClick(column, row, true) + SgrClick(column, row, false) +
            SgrClick(column, row, true) + SgrClick(column, row, false));
}

std::vector<std::string> TmuxSession::Capture() { return CaptureRows({}); }

std::vector<std::string> TmuxSession::CaptureWithColours() { return CaptureRows({"-e"}); }

std::string TmuxSession::ConsoleText() {
  std::string text;
  // "-S -" starts the capture at the beginning of the history instead of the top of the screen.
  for (const auto& row : CaptureRows({"-S", "-"})) {
    if (row.rfind("Pane is dead", 0) == 0) continue;
    text += row + "\n";
  }
  return text;
}

std::vector<std::string> TmuxSession::CaptureRows(const std::vector<std::string>& flags) {
  std::vector<std::string> args = {"capture-pane", "-p", "-t", target_};
  args.insert(args.end(), flags.begin(), flags.end());
  std::string text = Tmux(args);
  std::vector<std::string> rows;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    // A last row without a newline still counts. Blank rows are kept as empty strings, so a row's
    // index matches its line in the capture.
    if (end == std::string::npos) end = text.size();
    std::string row = text.substr(at, end - at);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    rows.push_back(row);
    at = end + 1;
  }
  return rows;
}

std::string TmuxSession::CaptureText() {
  std::string text;
  for (const auto& row : Capture()) text += row + "\n";
  return text;
}

bool TmuxSession::WaitForText(const std::string& text, int timeoutMs) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // The screen is read before the clock, so even a timeout of 0 gives one look. The text must
    // lie within one row, as the rows are joined by newlines.
    if (CaptureText().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    Sleep(20);
  }
}

std::optional<int> TmuxSession::WaitForExit(int timeoutMs) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // The recorder renames the finished file into place, so a status that can be read is complete.
    std::string status = ReadFile(directory_ + "/status");
    if (!status.empty()) {
      // The program's end is recorded; let tmux take in its last output.
      Sleep(50);
      return std::atoi(status.c_str());
    }
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    Sleep(20);
  }
}

std::string TmuxSession::Query(const std::string& format) {
  // A failed query gives an empty string rather than an exception.
  std::string out = Tmux({"display-message", "-p", "-t", target_, format}, false);
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

int TmuxSession::ProgramPid() {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    std::string pid = ReadFile(directory_ + "/pid");
    // The recorder writes the pid shortly after the start, hence the wait. After five seconds
    // without one the result is 0.
    if (!pid.empty() || std::chrono::steady_clock::now() >= until) return std::atoi(pid.c_str());
    Sleep(10);
  }
}

void TmuxSession::Signal(int sig) {
  int pid = ProgramPid();
  // Never 0 or -1: kill() would reach the test's own process group.
  if (pid <= 1) throw std::runtime_error("no program in the pane to signal");
  // Reaches the program itself and not the recorder, which lives on to write down the status.
  kill(pid, sig);
}

void TmuxSession::Resize(int columns, int rows) {
  Tmux(
      {"resize-window", "-t", "test:0", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

}  // namespace kelvo::test
