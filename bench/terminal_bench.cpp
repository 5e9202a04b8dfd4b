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
//               arrives at the far end, beside the same through a plain
//               relay (its floor): a thread that waits in poll on a pair of
//               pseudo-terminals set as the terminal's are, reads what the
//               operator's side delivers and writes it to the line. Every
//               key goes through the kernel twice (the operator's side to
//               the program, the program to the line): the relay's figure
//               is that cost alone, the ratio what the terminal adds. The
//               two take turns, key by key, their threads on one processor
//               and the benchmark's on another, so that what else the
//               machine does falls on both alike. Where the benchmark may
//               (root), both run again with the processors held out of
//               deep idle states (/dev/cpu_dma_latency, as latency tests
//               do): the 50 us target is checked on that run, the ratio on
//               both
//   paste       a line of 64 keys written at once (pasted, or typed ahead
//               over a slow link) until its last byte arrives, beside the
//               relay
//   flooded     a key to the wire while the far end floods the screen
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <stdexcept>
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
constexpr std::size_t kKeys = 2000;  // through each of the terminal and the relay
constexpr std::size_t kPastes = 200;
constexpr std::size_t kFloodedKeys = 500;
constexpr const char* kPastedLine =
    "the quick brown fox jumps over the lazy dog 0123456789 ABCDEFGH\r";
// The median key to wire, and at most how many times the relay's the
// terminal's may take (a key and a pasted line).
constexpr double kKeyTargetUs = 50;
constexpr double kRatioTarget = 1.25;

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

// Keys written at once on the operator's side (`master`) until the last of
// them is read at the far end of the line (`lineMaster`), in microseconds;
// negative when they did not arrive within a second, or not as written.
double TextToWire(int master, int lineMaster, const std::string& text) {
  std::string got;
  auto t0 = Clock::now();
  WriteAll(master, text.data(), text.size());
  char buffer[256];
  while (got.size() < text.size()) {
    pollfd p{lineMaster, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) return -1;
    ssize_t n = read(lineMaster, buffer, sizeof buffer);
    if (n <= 0) return -1;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  if (got != text) return -1;
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// Two processors of those the benchmark may use (the last two): its own
// thread goes on the first, the terminal's and the relay's on the second,
// so that both are timed from the same place whatever else runs on the
// machine. -1 when there are fewer than two.
struct Placement {
  int bench = -1, typed = -1;
};

Placement ChoosePlacement() {
  cpu_set_t set;
  CPU_ZERO(&set);
  Placement placement;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return placement;
  for (int cpu = CPU_SETSIZE - 1; cpu >= 0 && placement.bench < 0; --cpu) {
    if (!CPU_ISSET(cpu, &set)) continue;
    if (placement.typed < 0)
      placement.typed = cpu;
    else
      placement.bench = cpu;
  }
  if (placement.bench < 0) placement.typed = -1;
  return placement;
}

void Pin(pthread_t thread, int cpu) {
  if (cpu < 0) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  pthread_setaffinity_np(thread, sizeof set, &set);
}

// The floor of key to wire: what the operator's side delivers is written to
// the line as soon as it is read, by a thread that waits in poll for it and
// for its stop, as the terminal waits for keys and for its wake.
class Relay {
 public:
  Relay(int from, int to, int cpu) : from_(from), to_(to) {
    if (pipe2(stop_, O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
    thread_ = std::thread([this] { Loop(); });
    Pin(thread_.native_handle(), cpu);
  }
  ~Relay() {
    [[maybe_unused]] ssize_t n = write(stop_[1], "s", 1);
    thread_.join();
    close(stop_[0]);
    close(stop_[1]);
  }

 private:
  void Loop() {
    char buffer[4096];
    for (;;) {
      pollfd fds[2] = {{stop_[0], POLLIN, 0}, {from_, POLLIN, 0}};
      if (poll(fds, 2, 100) < 0) return;
      if (fds[0].revents != 0) return;
      if (fds[1].revents == 0) continue;
      ssize_t n = read(from_, buffer, sizeof buffer);
      if (n <= 0) return;
      WriteAll(to_, buffer, static_cast<std::size_t>(n));
    }
  }

  int from_, to_;
  int stop_[2] = {-1, -1};
  std::thread thread_;
};

// Sorted timings of the terminal and of the relay, taken in turns.
struct Timings {
  std::vector<double> terminal, relay;
  void Sort() {
    std::sort(terminal.begin(), terminal.end());
    std::sort(relay.begin(), relay.end());
  }
};

double At(const std::vector<double>& sorted, std::size_t percent) {
  return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, sorted.size() * percent / 100)];
}

double Ratio(double value, double floor) { return floor > 0 ? value / floor : 0; }

// While it lives, the processors are asked not to sleep deeper than they
// can leave at once (a latency of 0 written to /dev/cpu_dma_latency, as
// latency tests such as cyclictest do): a processor waking from idle for
// each of a key's kernel hops is most of its time on a virtual machine.
// Only root may ask; Held() says whether it could.
class ProcessorsAwake {
 public:
  ProcessorsAwake() {
    fd_ = open("/dev/cpu_dma_latency", O_WRONLY | O_CLOEXEC);
    const std::int32_t none = 0;
    if (fd_ >= 0 && write(fd_, &none, sizeof none) != sizeof none) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~ProcessorsAwake() {
    if (fd_ >= 0) close(fd_);  // the request ends with its descriptor
  }
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace

int main() {
  BenchPtys ptys;
  BenchPtys relayPtys;  // the floor's: the same again, with a plain relay between them
  if (!ptys.Open() || !relayPtys.Open())
    return kelvo::bench::CannotRun("terminal_bench", "openpty failed");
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

  // Key to wire, beside the relay between a pair of pseudo-terminals set
  // as the terminal's are (the operator's side in the screen's raw modes,
  // the line in the serial device's).
  termios modes{};
  tcgetattr(opSlave, &modes);
  tcsetattr(relayPtys.opSlave, TCSANOW, &modes);
  tcgetattr(ptys.lineSlave, &modes);
  tcsetattr(relayPtys.lineSlave, TCSANOW, &modes);
  const Placement placement = ChoosePlacement();
  Pin(pthread_self(), placement.bench);
  Pin(terminal.native_handle(), placement.typed);
  // Keys and pasted lines through the terminal and the relay in turns.
  auto run = [&](Timings& keys, Timings& pastes) {
    Relay relay(relayPtys.opSlave, relayPtys.lineSlave, placement.typed);
    auto both = [&](Timings& into, const std::string& text) {
      double us = TextToWire(opMaster, lineMaster, text);
      if (us >= 0) into.terminal.push_back(us);
      us = TextToWire(relayPtys.opMaster, relayPtys.lineMaster, text);
      if (us >= 0) into.relay.push_back(us);
    };
    for (std::size_t i = 0; i < kKeys; ++i)
      both(keys, std::string(1, static_cast<char>('a' + i % 26)));
    for (std::size_t i = 0; i < kPastes; ++i) both(pastes, kPastedLine);
    keys.Sort();
    pastes.Sort();
  };
  // The figures of one run; `absolute`: the run the target in
  // microseconds is checked on (else only when the relay alone meets it).
  auto show = [&](const char* when, Timings& keys, Timings& pastes, bool absolute) {
    const std::string w = when;
    report.Require("every key arrived at the far end" + w,
                   keys.terminal.size() == kKeys && pastes.terminal.size() == kPastes);
    report.Require("every key went through the relay" + w,
                   keys.relay.size() == kKeys && pastes.relay.size() == kPastes);
    const double median = At(keys.terminal, 50), floor = At(keys.relay, 50);
    if (absolute || floor < kKeyTargetUs) {
      report.Below("key to wire, median" + w, median, kKeyTargetUs, "us");
    } else {
      // Where the kernel alone takes longer than the target, no program
      // meets it: the ratio to the relay is the verdict then.
      report.Figure("key to wire, median" + w, median, "us");
      std::printf("    (target < %g us out of reach here: the relay alone takes %.3f us)\n",
                  kKeyTargetUs, floor);
    }
    report.Figure("key to wire, p99" + w, At(keys.terminal, 99), "us");
    report.Figure("key to wire, worst" + w, keys.terminal.empty() ? 0 : keys.terminal.back(), "us");
    report.Figure("relay alone (the floor), median" + w, floor, "us");
    report.Figure("relay alone (the floor), p99" + w, At(keys.relay, 99), "us");
    report.Below("key to wire / relay, median" + w, Ratio(median, floor), kRatioTarget, "x");
    const double pasted = At(pastes.terminal, 50), pastedFloor = At(pastes.relay, 50);
    report.Figure("64 keys at once to wire, median" + w, pasted, "us");
    report.Figure("64 keys at once through the relay, median" + w, pastedFloor, "us");
    report.Below("64 keys at once / relay, median" + w, Ratio(pasted, pastedFloor), kRatioTarget,
                 "x");
  };
  Timings keys, pastes;
  run(keys, pastes);
  // Once more with the processors held awake, where the machine allows it:
  // the key's time is then the kernel's hops and the terminal's work, and
  // the target in microseconds is checked there.
  Timings awakeKeys, awakePastes;
  bool awake = false;
  {
    ProcessorsAwake held;
    awake = held.Held();
    if (awake) run(awakeKeys, awakePastes);
  }
  relayPtys.Close();
  show("", keys, pastes, false);
  if (awake)
    show(", processors awake", awakeKeys, awakePastes, true);
  else
    std::printf("  (processors not held awake: /dev/cpu_dma_latency takes requests from root)\n");

  // Keys while the far end floods the screen: a key does not wait behind
  // the drawing of what arrives.
  std::vector<double> flooded;
  {
    std::atomic<bool> stop{false};
    std::thread flood([&] {
      for (std::size_t at = 0; !stop; at = (at + 4096) % kBurst)
        WriteAll(lineMaster, stream.data() + at, 4096);
    });
    for (std::size_t i = 0; i < kFloodedKeys; ++i) {
      double us = TextToWire(opMaster, lineMaster, std::string(1, static_cast<char>('a' + i % 26)));
      if (us >= 0) flooded.push_back(us);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    stop = true;
    flood.join();
  }
  report.Require("every key arrived at the far end while it flooded",
                 flooded.size() == kFloodedKeys);
  std::sort(flooded.begin(), flooded.end());
  report.Figure("key to wire while flooded, median", At(flooded, 50), "us");
  report.Figure("key to wire while flooded, p99", At(flooded, 99), "us");

  WriteAll(opMaster, "\x1bg", 2);  // Alt-G
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  WriteAll(opMaster, "y", 1);
  terminal.join();
  ptys.Close();
  return report.Finish();
}
