#include "platform/line_restore.h"

#include <atomic>

namespace kelvo {

namespace {

// A handler reads the modes only after an acquire load of fd has seen the
// descriptor that a release store published after the modes were copied.
struct Slot {
  std::atomic<int> fd{-1};
  termios modes{};
};
static_assert(std::atomic<int>::is_always_lock_free, "handlers need lock-free slots");
Slot g_slots[4];

}  // namespace

void RememberLineSettings(int fd, const termios& modes) {
  for (Slot& slot : g_slots) {
    if (slot.fd.load(std::memory_order_acquire) >= 0) continue;
    slot.modes = modes;
    slot.fd.store(fd, std::memory_order_release);  // last: publishes the modes
    return;
  }
}

void ForgetLineSettings(int fd) {
  for (Slot& slot : g_slots)
    if (slot.fd.load(std::memory_order_acquire) == fd) slot.fd.store(-1, std::memory_order_release);
}

void RestoreLinesNow() {
  for (Slot& slot : g_slots) {
    int fd = slot.fd.exchange(-1, std::memory_order_acq_rel);
    if (fd < 0) continue;
    tcsetattr(fd, TCSANOW, &slot.modes);
  }
}

}  // namespace kelvo
