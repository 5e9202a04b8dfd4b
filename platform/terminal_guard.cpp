#include "platform/terminal_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/line_restore.h"

namespace kelvo {

namespace {

// Everything the handlers touch; written before the handlers go in. The
// flags are lock-free atomics, so a handler on any thread sees them whole,
// and the restore bytes are published by `holding` (a release store after
// the copy, an acquire load before a handler reads them).
struct GuardState {
  bool installed = false;
  int ttyFd = -1;
  termios shellModes{};
  char restore[256] = {};
  std::size_t restoreLength = 0;
  std::atomic<int> holding{0};
  std::atomic<int> closeRequests{0};
  int pipe[2] = {-1, -1};
};
static_assert(std::atomic<int>::is_always_lock_free, "handlers need lock-free flags");
GuardState g_state;

constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kCloseSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
// The ones in neither list above are resize notices.
constexpr int kAllSignals[] = {SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,   SIGILL, SIGTERM,
                               SIGHUP,  SIGINT,  SIGQUIT, SIGWINCH, SIGCONT};
struct sigaction g_previous[std::size(kAllSignals)];

// Async-signal-safe: write() and tcsetattr() only.
void RestoreNow() {
  if (g_state.holding.exchange(0, std::memory_order_acquire) == 0) return;
  std::size_t done = 0;
  while (done < g_state.restoreLength) {
    ssize_t n = write(g_state.ttyFd, g_state.restore + done, g_state.restoreLength - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  tcsetattr(g_state.ttyFd, TCSANOW, &g_state.shellModes);
}

void Notify(char what) {
  int saved = errno;
  [[maybe_unused]] ssize_t n = write(g_state.pipe[1], &what, 1);
  errno = saved;
}

void DieOf(int sig) {
  RestoreNow();
  RestoreLinesNow();
  signal(sig, SIG_DFL);
  raise(sig);
}

void OnCrash(int sig) { DieOf(sig); }

void OnClose(int sig) {
  // While the terminal is handed over, Ctrl-C and Ctrl-\ typed there reach
  // our process group too; they are meant for the program that runs there.
  if ((sig == SIGINT || sig == SIGQUIT) && !g_state.holding) return;
  // The program closes in order when it reads the notice; a third request
  // that it has not read means it is stuck, and the default action follows.
  if (g_state.closeRequests.fetch_add(1) + 1 >= 3) {
    DieOf(sig);
    return;
  }
  Notify('C');
}

void OnResize(int) { Notify('W'); }

void RestoreAtExit() {
  if (g_state.installed) RestoreNow();
  RestoreLinesNow();
}

void Install(int sig, void (*handler)(int), int flags, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, previous);
}

}  // namespace

TerminalGuard::TerminalGuard(int ttyFd, const termios& shellModes) {
  if (g_state.installed) throw std::logic_error("only one terminal guard at a time");
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot create a pipe");
  g_state.ttyFd = ttyFd;
  g_state.shellModes = shellModes;
  g_state.restoreLength = 0;
  g_state.holding = 0;
  g_state.closeRequests = 0;
  g_state.pipe[0] = fds[0];
  g_state.pipe[1] = fds[1];
  g_state.installed = true;
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    std::atexit(RestoreAtExit);
    atExitRegistered = true;
  }
  std::size_t i = 0;
  for (int sig : kAllSignals) {
    void (*handler)(int) = OnResize;
    int flags = SA_RESTART;
    for (int s : kCrashSignals) {
      if (s == sig) handler = OnCrash, flags = SA_RESETHAND | SA_NODEFER;
    }
    for (int s : kCloseSignals) {
      if (s == sig) handler = OnClose;
    }
    Install(sig, handler, flags, &g_previous[i++]);
  }
}

TerminalGuard::~TerminalGuard() {
  std::size_t i = 0;
  for (int sig : kAllSignals) sigaction(sig, &g_previous[i++], nullptr);
  close(g_state.pipe[0]);
  close(g_state.pipe[1]);
  g_state.pipe[0] = g_state.pipe[1] = -1;
  g_state.holding = 0;
  g_state.installed = false;
}

void TerminalGuard::SetRestoreBytes(const std::string& bytes) {
  // Not while a handler might read it: holding is off during the copy and
  // published again after it.
  int wasHolding = g_state.holding.exchange(0, std::memory_order_acq_rel);
  g_state.restoreLength = std::min(bytes.size(), sizeof g_state.restore);
  std::memcpy(g_state.restore, bytes.data(), g_state.restoreLength);
  g_state.holding.store(wasHolding, std::memory_order_release);
}

void TerminalGuard::SetHolding(bool holding) {
  g_state.holding.store(holding ? 1 : 0, std::memory_order_release);
}

int TerminalGuard::NoticeFd() const { return g_state.pipe[0]; }

TerminalNotices TerminalGuard::TakeNotices() {
  TerminalNotices notices;
  char buffer[64];
  ssize_t n;
  while ((n = read(g_state.pipe[0], buffer, sizeof buffer)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == 'W') notices.resize = true;
      if (buffer[i] == 'C') notices.close = true;
    }
  }
  g_state.closeRequests = 0;
  return notices;
}

}  // namespace kelvo
