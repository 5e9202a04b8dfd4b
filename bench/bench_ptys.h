// The two pseudo-terminals of a benchmark of the running terminal: the
// operator's (80 x 25, its output read away by a thread as a terminal
// would) and the serial line's (raw), whose far end the benchmark writes.
#pragma once

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

struct BenchPtys {
  int opMaster = -1, opSlave = -1, lineMaster = -1, lineSlave = -1;
  char lineName[256] = {};

  // False, with the reason on stderr, when the system gives none.
  bool Open() {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    if (openpty(&opMaster, &opSlave, nullptr, nullptr, &size) != 0 ||
        openpty(&lineMaster, &lineSlave, lineName, nullptr, nullptr) != 0) {
      std::perror("openpty");
      return false;
    }
    termios raw{};
    tcgetattr(lineSlave, &raw);
    cfmakeraw(&raw);
    tcsetattr(lineSlave, TCSANOW, &raw);
    drain_ = std::thread([this] {
      char buffer[65536];
      while (!stop_) {
        pollfd p{opMaster, POLLIN, 0};
        if (poll(&p, 1, 10) > 0 && read(opMaster, buffer, sizeof buffer) <= 0) break;
      }
    });
    return true;
  }
  // Stops reading the operator's side.
  void Close() {
    stop_ = true;
    if (drain_.joinable()) drain_.join();
  }
  ~BenchPtys() { Close(); }

 private:
  std::atomic<bool> stop_{false};
  std::thread drain_;
};
