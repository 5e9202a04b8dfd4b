// The serial terminal with everything real: its screen and input on one
// pseudo-terminal (the operator's, whose output a thread reads away as a
// terminal would), its line on another (the far end, written and read by
// this program).
//
//   flood       the far end writes 1 MB as fast as it can, sixteen times
//               over for a steady figure: far faster than any screen, so the
//               receive buffer fills and the reader waits for room, holding
//               the far end back (nothing is dropped); the figure is the
//               bytes shown per second, the terminal's capacity
//   paced       the far end writes 1 MB at 1 MB/s and at 2 MB/s (87 and 174
//               times a 115,200-baud line): the terminal keeps up and drops
//               nothing
//   key         a key typed on the operator's terminal until its byte
//               arrives at the far end
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_ptys.h"
#include "bench/bench_report.h"
#include "platform/serial_device.h"
#include "platform/terminal_input.h"
#include "platform/terminal_screen.h"
#include "terminal/terminal_state.h"
#include "terminal/views/terminal_window.h"

namespace {

using kelvo::bench::Clock;

constexpr std::size_t kBurst = 1 << 20;
constexpr int kKeys = 2000;

void WriteAll(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t n = write(fd, bytes, count);
    if (n <= 0) return;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
}

// A cluster's stream: 80-character spot lines.
std::string Stream() {
  std::string s;
  for (int i = 0; s.size() < kBurst; ++i) {
    char line[96];
    std::snprintf(line, sizeof line, "DX de QX%dAB:%10d.0  QY%dCD       cw 599 %-24d %04dZ\r\n",
                  i % 10, 14000 + i % 1000, i % 9, i, i % 2400);
    s += line;
  }
  s.resize(kBurst);
  return s;
}

}  // namespace

int main() {
  BenchPtys ptys;
  if (!ptys.Open()) return kelvo::bench::CannotRun("terminal_bench", "openpty failed");
  const int opMaster = ptys.opMaster, opSlave = ptys.opSlave, lineMaster = ptys.lineMaster;
  const char* lineName = ptys.lineName;
  kelvo::bench::Report report("terminal_bench");
  std::printf("terminal_bench: the serial terminal between two pseudo-terminals\n");

  kelvo::TerminalScreen screen(kelvo::TerminalOptions{opSlave, "xterm-256color", false});
  kelvo::TerminalInput input(screen);
  kelvo::TerminalState state([&](int, std::string& name) {
    name = lineName;
    return kelvo::OpenSerialDevice(name);
  });
  state.InitFileSent = true;
  kelvo::TerminalSetup setup;
  kelvo::SteadyTimer timer;
  std::thread terminal([&] {
    kelvo::terminal_views::TerminalWindow window(
        screen, input, kelvo::TerminalContext{state, setup, "./", timer, {}});
    window.Run();
  });
  while (!state.driver.DriverInstalled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // Bytes shown per second and bytes dropped for the 1 MB stream written
  // `times` over at `rate` bytes per second (0: as fast as the line takes
  // them).
  std::string stream = Stream();
  auto measure = [&](const char* name, double rate, int times) {
    std::uint64_t receivedBefore = state.driver.BytesReceived();
    std::uint64_t droppedBefore = state.driver.BytesDropped();
    const std::uint64_t total = kBurst * static_cast<std::uint64_t>(times);
    auto start = Clock::now();
    std::thread writer([&] {
      constexpr std::size_t kChunk = 4096;
      for (std::uint64_t done = 0; done < total; done += kChunk) {
        if (rate > 0)
          std::this_thread::sleep_until(start + std::chrono::duration<double>(done / rate));
        std::size_t at = static_cast<std::size_t>(done % kBurst);
        WriteAll(lineMaster, stream.data() + at, std::min(kChunk, kBurst - at));
      }
    });
    while (state.driver.BytesReceived() - receivedBefore < total ||
           state.driver.ReceivedWaiting() > 0)
      std::this_thread::yield();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    writer.join();
    std::uint64_t dropped = state.driver.BytesDropped() - droppedBefore;
    std::printf("  %s: %d MB written in %.3f s, %llu bytes dropped\n", name, times, seconds,
                static_cast<unsigned long long>(dropped));
    const double shown = static_cast<double>(total - dropped) / seconds / 1e6;
    // Flooded, the terminal shows what it can and holds the rest back;
    // paced, it must keep up (and shows the pace). Nothing is dropped.
    report.Require(std::string(name) + ": nothing dropped", dropped == 0);
    if (rate > 0)
      report.Figure(std::string(name) + ", shown", shown, "MB/s");
    else
      report.Above(std::string(name) + ", shown", shown, 1, "MB/s");
  };
  measure("flood", 0, 16);
  measure("paced at 1 MB/s", 1e6, 1);
  measure("paced at 2 MB/s", 2e6, 1);

  // Key to wire.
  std::vector<double> micros;
  for (int i = 0; i < kKeys; ++i) {
    char key = static_cast<char>('a' + i % 26), got = 0;
    auto t0 = Clock::now();
    WriteAll(opMaster, &key, 1);
    pollfd p{lineMaster, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0 || read(lineMaster, &got, 1) != 1 || got != key) break;
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  report.Require("every key arrived at the far end",
                 micros.size() == static_cast<std::size_t>(kKeys));
  std::sort(micros.begin(), micros.end());
  report.Below("key to wire, median", kelvo::bench::Median(micros), 1000, "us");
  if (!micros.empty()) {
    report.Figure("key to wire, p99", micros[micros.size() * 99 / 100], "us");
    report.Figure("key to wire, worst", micros.back(), "us");
  }

  WriteAll(opMaster, "\x1bg", 2);  // Alt-G
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  WriteAll(opMaster, "y", 1);
  terminal.join();
  ptys.Close();
  return report.Finish();
}
