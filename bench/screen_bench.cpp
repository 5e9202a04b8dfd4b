// How long the terminal screen takes to show an image: a full redraw (every
// cell changed), one changed row, and an unchanged image, drawn through
// ncursesw into a pseudo-terminal (xterm-256color) whose output a thread
// reads away as a terminal would.
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "bench/bench_report.h"
#include "platform/terminal_screen.h"

namespace {

using kelvo::bench::Clock;

std::atomic<long long> g_bytes{0};

void Drain(int master, const std::atomic<bool>& stop) {
  char buffer[65536];
  while (!stop) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 10) > 0) {
      ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) g_bytes += n;
    }
  }
}

// Frame n of changing content: every cell differs from frame n - 1.
void FillFrame(kelvo::ScreenImage& image, int n) {
  for (int y = 0; y < kelvo::kScreenHeight; ++y) {
    for (int x = 0; x < kelvo::kScreenWidth; ++x) {
      int v = x + y * 7 + n;
      image.At(x, y) = {static_cast<std::uint8_t>(0x20 + (v % 0xDF)),
                        static_cast<std::uint8_t>((n % 2 ? 0x1F : 0x70) ^ ((x / 10) & 7))};
    }
  }
}

// Microseconds per Show.
template <typename Step>
double Measure(const char* name, kelvo::TerminalScreen& screen, kelvo::ScreenImage& image,
               int frames, Step step) {
  long long bytesBefore = g_bytes;
  auto start = Clock::now();
  for (int n = 0; n < frames; ++n) {
    step(image, n);
    screen.Show(image);
  }
  auto elapsed = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the reader catch up
  std::printf("  %-14s %8.1f us per Show  (%d frames, %.0f bytes per frame)\n", name,
              elapsed / frames, frames, static_cast<double>(g_bytes - bytesBefore) / frames);
  return elapsed / frames;
}

}  // namespace

int main() {
  int master, slave;
  winsize size{};
  size.ws_col = kelvo::kScreenWidth;
  size.ws_row = kelvo::kScreenHeight;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0)
    return kelvo::bench::CannotRun("screen_bench", "openpty failed");
  std::atomic<bool> stop{false};
  std::thread reader(Drain, master, std::cref(stop));
  double fullRedrawUs = 0;
  long long fullRedrawBytes = 0;
  std::printf("screen_bench: an 80 x 25 image through ncursesw into a pseudo-terminal\n");
  {
    kelvo::TerminalScreen screen(kelvo::TerminalOptions{slave, "xterm-256color", false});
    kelvo::ScreenImage image;
    const long long before = g_bytes;
    fullRedrawUs = Measure("full-redraw", screen, image, 2000, FillFrame);
    fullRedrawBytes = (g_bytes - before) / 2000;
    Measure("one-row", screen, image, 5000, [](kelvo::ScreenImage& im, int n) {
      for (int x = 0; x < kelvo::kScreenWidth; ++x) {
        im.At(x, 12) = {static_cast<std::uint8_t>('A' + (x + n) % 26), 0x1E};
      }
    });
    Measure("unchanged", screen, image, 20000, [](kelvo::ScreenImage&, int) {});
  }
  // The floor: the bytes of one full redraw written to the same terminal in
  // one write, as often.
  const long long before = g_bytes;
  double floorUs = 0;
  {
    std::string frame(static_cast<std::size_t>(fullRedrawBytes), 'x');
    auto start = Clock::now();
    for (int n = 0; n < 2000; ++n) {
      if (write(slave, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size()))
        return kelvo::bench::CannotRun("screen_bench", "the terminal took less than a frame");
    }
    floorUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count() / 2000;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::printf("  %-14s %8.1f us per write (%lld bytes in all)\n", "floor", floorUs,
              g_bytes - before);
  stop = true;
  reader.join();
  kelvo::bench::Report report("screen_bench");
  report.Below("full redraw", fullRedrawUs, 200, "us");
  report.Figure("full redraw / one write of its bytes", fullRedrawUs / floorUs, "x");
  return report.Finish();
}
