/*
 * Runs TQSL as a child process, collects what it prints, and turns its end into a result the
 * caller can act on. RunTqsl finds the program, starts it with its output on a pipe, reads until
 * the pipe closes or the time is up, then collects the exit status. One deadline covers both the
 * reading and the waiting. MarksSent and Text later judge the stored outcome, exit code and
 * output, and both search that output for signs that nothing was signed.
 */
#include "qsl_services/tqsl_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace kelvo {

namespace {

// Checked before each append, so the kept text can pass this by up to one read of 4096 bytes.
constexpr std::size_t kMostOutputKept = 64 * 1024;

// The last "Final Status:" line wins wherever it stands; without one, the last line that is not
// blank is used.
std::string LastStatusLine(const std::string& output) {
  std::string last, status;
  std::size_t at = 0;
  while (at < output.size()) {
    std::size_t end = output.find('\n', at);
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) continue;
    // Only printable characters reach the operator's terminal.
    for (char& c : line)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    last = line;
    if (line.rfind("Final Status:", 0) == 0) status = line;
  }
  return status.empty() ? last : status;
}

// Only the text is lowered, so `what` must be given in lower case.
bool Mentions(const std::string& text, std::string_view what) {
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find(what) != std::string::npos;
}

// The line of TQSL's output that says it signed nothing, empty when none.
std::string SignedNothing(const std::string& output) {
  std::size_t at = 0;
  while (at < output.size()) {
    std::size_t end = output.find('\n', at);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(at, end - at);
    at = end + 1;
    // LastStatusLine gets a single line here, just to trim it and blank its control characters.
    if (Mentions(line, "no valid callsign certificate") || Mentions(line, "signing aborted"))
      return LastStatusLine(line);
  }
  return {};
}

// The full path of `program` on PATH (or the program itself when it holds
// a slash), empty when there is none.
std::string OnPath(const std::string& program) {
  if (program.find('/') != std::string::npos)
    return access(program.c_str(), X_OK) == 0 ? program : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t at = 0;
  // The test is <= so that an empty entry at the end is seen too: "/usr/bin:" gives /usr/bin and
  // then an empty entry, which stands for the current directory.
  while (at <= dirs.size()) {
    std::size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(at, end - at);
    at = end + 1;
    const std::string full = (dir.empty() ? "." : dir) + "/" + program;
    if (access(full.c_str(), X_OK) == 0) return full;
  }
  return {};
}

}  // namespace

bool TqslResult::MarksSent() const {
  // TQSL also ends with 8 ("No QSOs written") when it had no certificate
  // to sign with: then nothing reached LoTW.
  if (outcome != Outcome::Exited) return false;
  // Code 8 alone is ambiguous, so the output decides: duplicates count as sent, a missing
  // certificate does not.
  if (exitCode == 8) return SignedNothing(output).empty();
  return exitCode == 0 || exitCode == 9;
}

std::string TqslResult::Text() const {
  switch (outcome) {
    case Outcome::NotInstalled:
      return "TQSL is not installed: install the Debian package trustedqsl (apt-get install "
             "trustedqsl)";
    case Outcome::TimedOut:
      return "TQSL did not finish in time and was stopped; nothing was marked as sent";
    case Outcome::CannotRun:
      return "TQSL could not be started" + (finalStatus.empty() ? "" : ": " + finalStatus);
    case Outcome::Exited:
      break;
  }
  std::string text = "TQSL ended with code " + std::to_string(exitCode);
  // For code 8 without a certificate this adds the line that tells why, which the final status
  // alone may not show.
  if (const std::string nothing = SignedNothing(output); !nothing.empty()) text += ": " + nothing;
  if (!finalStatus.empty()) text += ": " + finalStatus;
  return text;
}

TqslResult RunTqsl(const std::string& program, const std::string& location, const std::string& file,
                   std::chrono::seconds limit) {
  TqslResult result;
  const std::string found = OnPath(program);
  if (found.empty()) {
    result.outcome = TqslResult::Outcome::NotInstalled;
    return result;
  }
  std::vector<std::string> args = {found,       "-q", "-l", location, "-a",
                                   "compliant", "-u", "-d", file};
  // TQSL needs a display even when it asks nothing: without one it gets a
  // virtual one, when xvfb-run is there.
  const char* display = std::getenv("DISPLAY");
  if ((display == nullptr || *display == '\0') && !OnPath("xvfb-run").empty())
    args.insert(args.begin(), {"xvfb-run", "-a"});
  int pipeFds[2];
  // The result still holds its defaults here, so a failed pipe is reported as CannotRun. O_CLOEXEC
  // keeps the original descriptors out of the child, which gets only the copies made as 1 and 2.
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // A group of its own, so a hung TQSL goes with whatever it started.
  posix_spawnattr_setpgroup(&attr, 0);
  sigset_t none;
  // A child inherits the caller's blocked signals, so it is given an empty mask.
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change between here and the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  // The parent must drop its own write end, or read would never report the end of the output.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    result.outcome =
        spawned == ENOENT ? TqslResult::Outcome::NotInstalled : TqslResult::Outcome::CannotRun;
    result.finalStatus = spawned == ENOENT ? "" : std::strerror(spawned);
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool open = true, timedOut = false;
  char buf[4096];
  while (open) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timedOut = true;
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    // The wait is cut into steps of at most a second, and the time left is worked out anew on each
    // turn, also after a signal interrupts poll.
    const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    const ssize_t n = read(pipeFds[0], buf, sizeof buf);
    if (n <= 0) {
      // Zero bytes mean that every holder of the write end has closed it; an interrupted read is
      // tried again.
      open = n < 0 && errno == EINTR;
      continue;
    }
    // Output past the limit is still read and dropped, since a full pipe would block the child.
    if (result.output.size() < kMostOutputKept)
      result.output.append(buf, static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  int status = 0;
  if (timedOut) {
    // The negative number reaches the whole process group, which includes xvfb-run and what it
    // started; the second call names the child itself.
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
  } else {
    // The output closed; the program itself still has until the deadline.
    for (;;) {
      // WNOHANG keeps the deadline in force for a program that closed its output but goes on
      // running. It is asked about every 20 ms.
      const pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid) break;
      if (std::chrono::steady_clock::now() >= deadline) {
        timedOut = true;
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
        break;
      }
      usleep(20000);
    }
  }
  if (timedOut) {
    // After SIGKILL this wait can block without a limit of its own; it collects the child so that
    // no zombie stays behind.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.outcome = TqslResult::Outcome::TimedOut;
  } else if (WIFEXITED(status)) {
    result.outcome = TqslResult::Outcome::Exited;
    result.exitCode = WEXITSTATUS(status);
  } else {
    result.outcome = TqslResult::Outcome::CannotRun;
    result.finalStatus = "killed by signal " + std::to_string(WTERMSIG(status));
  }
  // The signal text set above is kept, because only an empty status is filled from the output.
  if (result.finalStatus.empty()) result.finalStatus = LastStatusLine(result.output);
  return result;
}

}  // namespace kelvo
