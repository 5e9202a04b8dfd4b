#include "platform/line_restore.h"

#include <signal.h>

namespace kelvo {

namespace {

struct Slot {
  volatile sig_atomic_t fd = -1;
  termios modes{};
};
Slot g_slots[4];

}  // namespace

void RememberLineSettings(int fd, const termios& modes) {
  for (Slot& slot : g_slots) {
    if (slot.fd >= 0) continue;
    slot.modes = modes;
    slot.fd = fd;  // last: a handler reads the modes only once fd is set
    return;
  }
}

void ForgetLineSettings(int fd) {
  for (Slot& slot : g_slots)
    if (slot.fd == fd) slot.fd = -1;
}

void RestoreLinesNow() {
  for (Slot& slot : g_slots) {
    int fd = slot.fd;
    if (fd < 0) continue;
    tcsetattr(fd, TCSANOW, &slot.modes);
    slot.fd = -1;
  }
}

}  // namespace kelvo
