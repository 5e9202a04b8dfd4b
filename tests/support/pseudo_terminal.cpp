/*
 * Holds both ends of a pseudo-terminal and drains the master on a thread that the constructor
 * starts. The thread appends to output_ and stamps lastWriteMs_ under mutex_, and TakeOutput
 * watches the stamp until the line has been quiet long enough. A byte on stopPipe_ ends the
 * thread, which is joined before the master is closed.
 */
#include "tests/support/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace kelvo::test {

namespace {

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

PseudoTerminal::PseudoTerminal(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error("openpty failed");
  }
  if (pipe2(stopPipe_, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // Set before the thread exists, so no lock is needed here.
  lastWriteMs_ = NowMs();
  reader_ = std::thread([this] { Collect(); });
}

PseudoTerminal::~PseudoTerminal() {
  StopReader();
  close(stopPipe_[0]);
  close(stopPipe_[1]);
  close(slave_);
  if (master_ >= 0) close(master_);
}

void PseudoTerminal::StopReader() {
  // After HangUp the thread is already joined, and the destructor's call ends here.
  if (!reader_.joinable()) return;
  [[maybe_unused]] ssize_t n = write(stopPipe_[1], "x", 1);
  reader_.join();
}

void PseudoTerminal::HangUp() {
  // The reader polls and reads master_ without a lock, so it must be gone before the descriptor is
  // closed.
  StopReader();
  close(master_);
  master_ = -1;
}

void PseudoTerminal::Resize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ioctl(master_, TIOCSWINSZ, &size);
}

void PseudoTerminal::Type(const std::string& bytes) {
  [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size());
}

void PseudoTerminal::Collect() {
  char buffer[8192];
  for (;;) {
    pollfd fds[2] = {{master_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    // The stop goes before output: what is still unread in the master at that moment is not
    // collected.
    if (fds[1].revents != 0) return;
    if (fds[0].revents & POLLIN) {
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) {
        std::lock_guard lock(mutex_);
        output_.append(buffer, static_cast<std::size_t>(n));
        lastWriteMs_ = NowMs();
      }
    } else if (fds[0].revents != 0) {
      // Every slave closed for now (a child that died): wait for the stop.
      poll(&fds[1], 1, 20);
      // A hung-up master makes the first poll return at once, so the 20 ms wait keeps this loop
      // from spinning. Without a stop it goes round again and picks up a slave opened anew.
      if (fds[1].revents != 0) return;
    }
  }
}

std::string PseudoTerminal::TakeOutput(int quietMs) {
  // Bytes just written may not have reached the reader yet: the quiet time
  // counts from this call at the earliest.
  long long since = NowMs();
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      // With quietMs 50, a call at 1000 and a last write at 1030, this holds from 1080 on.
      if (NowMs() - std::max(since, lastWriteMs_) >= quietMs) {
        std::string out;
        out.swap(output_);
        return out;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace kelvo::test
