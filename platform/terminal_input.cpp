/*
 * Merges terminal bytes, signal notices and wakes into one stream of events. Wait loops: it hands
 * out the head of queue_, and when that is empty it polls through WaitOnce, which lets ReadBytes
 * and TakeNotices fill the queue. Decoded keys and mouse events pass through Queue, which filters
 * and places them, while a Resize or a Close from a notice or hang-up goes straight in. Wake ends
 * a blocked Wait through a pipe.
 */
#include "platform/terminal_input.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace kelvo {

TerminalInput::TerminalInput(TerminalScreen& screen) : screen_(screen) {
  // Neither end may block: TakeWake reads until the pipe is empty, and Wake may write when it is
  // full.
  if (pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0)
    throw std::runtime_error("cannot create a pipe");
}

TerminalInput::~TerminalInput() {
  close(wakePipe_[0]);
  close(wakePipe_[1]);
}

void TerminalInput::Wake() {
  // A full pipe already holds a wake.
  [[maybe_unused]] ssize_t n = write(wakePipe_[1], "w", 1);
}

// Empties the pipe, so 100 wakes since the last call count as one.
bool TerminalInput::TakeWake() {
  char buffer[64];
  bool woken = false;
  while (read(wakePipe_[0], buffer, sizeof buffer) > 0) woken = true;
  return woken;
}

std::optional<InputEvent> TerminalInput::Wait(int timeoutMs) {
  std::optional<Clock::time_point> deadline;
  if (timeoutMs >= 0) deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (auto event = Queued()) return event;
    auto now = Clock::now();
    int pollMs = -1;
    if (deadline) {
      // Rounds down, so 0.6 ms left polls with 0; the clock check at the loop's end decides
      // whether the deadline has passed.
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - now).count();
      pollMs = static_cast<int>(std::max<long long>(0, left));
    }
    if (decoder_.HasPending()) {
      auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastBytes_).count();
      int escapeLeft = static_cast<int>(std::max<long long>(0, kEscapeDelayMs - waited));
      // Without a deadline pollMs is -1, which min would keep, and the pending bytes could then
      // wait for ever.
      pollMs = pollMs < 0 ? escapeLeft : std::min(pollMs, escapeLeft);
    }
    bool happened = WaitOnce(pollMs);
    if (!queue_.empty()) continue;
    // Queued events go before a wake: its byte stays in the pipe and ends a later Wait.
    if (TakeWake()) return std::nullopt;
    if (decoder_.HasPending() &&
        Clock::now() - lastBytes_ >= std::chrono::milliseconds(kEscapeDelayMs)) {
      std::vector<InputEvent> decoded;
      decoder_.TimeoutElapsed(decoded);
      Queue(decoded);
      // Back to the top, so that an event decoded here is returned even when the deadline has
      // passed.
      continue;
    }
    if (!happened && deadline && Clock::now() >= *deadline) return std::nullopt;
  }
}

std::optional<InputEvent> TerminalInput::Queued() {
  if (queue_.empty()) return std::nullopt;
  InputEvent event = queue_.front();
  queue_.pop_front();
  return event;
}

bool TerminalInput::WaitOnce(int pollMs) {
  pollfd fds[3];
  nfds_t count = 0;
  fds[count++] = {wakePipe_[0], POLLIN, 0};
  TerminalGuard* guard = screen_.Guard();
  if (guard != nullptr) fds[count++] = {guard->NoticeFd(), POLLIN, 0};
  int ttyIndex = -1;
  // Once hung up, the terminal would make poll return at once every time, and each read would
  // queue another Close.
  if (!hungUp_) {
    ttyIndex = static_cast<int>(count);
    fds[count++] = {screen_.Fd(), POLLIN, 0};
  }
  int ready = poll(fds, count, pollMs);
  if (ready <= 0) return ready < 0 && errno == EINTR;  // a signal: its notice waits
  // Notices come before bytes: HandleResize renews the placement that Queue then uses. The guard,
  // when there is one, is always slot 1.
  if (guard != nullptr && fds[1].revents != 0) TakeNotices();
  if (ttyIndex >= 0 && fds[ttyIndex].revents != 0) ReadBytes();
  return true;
}

void TerminalInput::ReadBytes() {
  char buffer[4096];
  ssize_t n = read(screen_.Fd(), buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    // The terminal is gone: ask the program to end, once.
    hungUp_ = true;
    InputEvent close;
    close.kind = InputEvent::Kind::Close;
    queue_.push_back(close);
    return;
  }
  lastBytes_ = Clock::now();
  std::vector<InputEvent> decoded;
  decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), decoded);
  Queue(decoded);
}

void TerminalInput::TakeNotices() {
  TerminalNotices notices = screen_.Guard()->TakeNotices();
  if (notices.resize) {
    screen_.HandleResize();
    InputEvent resize;
    resize.kind = InputEvent::Kind::Resize;
    queue_.push_back(resize);
  }
  if (notices.close) {
    InputEvent close;
    close.kind = InputEvent::Kind::Close;
    queue_.push_back(close);
  }
}

void TerminalInput::Queue(const std::vector<InputEvent>& decoded) {
  FramePlacement frame = screen_.Placement();
  auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
  for (InputEvent event : decoded) {
    // Ctrl-C typed at the terminal interrupts, as it would with the
    // terminal's own signal keys on: the program is asked to end in order.
    if (event.kind == InputEvent::Kind::Key && event.key == CtrlKey('c') && !passInterrupt_) {
      InputEvent close;
      close.kind = InputEvent::Kind::Close;
      queue_.push_back(close);
      continue;
    }
    // While the terminal is too small the operator cannot see what keys
    // would do, so they are dropped until the frame fits again.
    if (!frame.fits) continue;
    if (event.kind == InputEvent::Kind::Mouse) {
      auto placed = MouseInFrame(event.mouse, frame, pressedInFrame_ != 0);
      // A mouse event that gets no place leaves pressedInFrame_ and the double-click state
      // untouched.
      if (!placed) continue;
      event.mouse = *placed;
      pressedInFrame_ = event.mouse.buttons;
      doubleClicks_.Apply(event.mouse, nowMs);
    }
    queue_.push_back(event);
  }
}

}  // namespace kelvo
