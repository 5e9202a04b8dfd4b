// DX spots through the running terminal with everything real: its screen
// and input on one pseudo-terminal (the operator's, read away as a
// terminal would), its line on another (the cluster's end, written by this
// program), the shipped country list and a logbook's statistics.
//
//   flood     10,000 spot lines written as fast as the line takes them: the
//             lines the terminal classified as they ended, per second, and
//             the lines the reader put into the spot list (all of them,
//             whatever the receive buffer dropped while the screen drew)
//   paced     the same at 25,000 lines a second: every line is classified
//   classify  the same lines parsed and classified alone, per second
//   note      a needed spot's line end written to the line until row 24
//             shows its note, handed to the operator's terminal
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_ptys.h"
#include "bench/bench_report.h"
#include "lists/country_list.h"
#include "platform/files.h"
#include "platform/serial_device.h"
#include "platform/terminal_input.h"
#include "platform/terminal_screen.h"
#include "setup/band_mode_tables.h"
#include "spots/spot_list.h"
#include "spots/spot_status.h"
#include "spots/views/terminal_spots.h"
#include "terminal/terminal_state.h"
#include "terminal/views/terminal_window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLines = 10000;
constexpr int kNotes = 300;

void WriteAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t count = bytes.size();
  while (count > 0) {
    ssize_t n = write(fd, p, count);
    if (n <= 0) return;
    p += n;
    count -= static_cast<std::size_t>(n);
  }
}

// A cluster's lines: calls of many countries (and some unknown prefixes),
// frequencies across 20 m, comments with and without a mode.
std::string SpotLineText(int i) {
  static const char* const kPrefixes[] = {"JA", "DL", "K", "VK", "ZS", "PY", "G", "UA", "QZ"};
  static const char* const kComments[] = {"CW 599", "tnx QSO", "FT8 -12 dB", "up 5", "RTTY"};
  char line[128];
  std::snprintf(line, sizeof line, "DX de W3LPL:     %5d.%d  %s%d%c%cX       %-30s %04dZ",
                14000 + i % 350, i % 10, kPrefixes[i % 9], i % 10, 'A' + i % 26, 'A' + i / 26 % 26,
                kComments[i % 5], i % 2400);
  return line;
}

// The screen of the terminal, timing when row 24 first shows a text.
class TimingScreen : public kelvo::Screen {
 public:
  explicit TimingScreen(kelvo::Screen& real) : real_(real) {}
  void Show(const kelvo::ScreenImage& image) override {
    real_.Show(image);
    std::string note;
    for (int x = 0; x < 80; ++x) note += static_cast<char>(image.At(x, 23).ch);
    std::lock_guard lock(m_);
    if (!awaited_.empty() && note.compare(0, awaited_.size(), awaited_) == 0) {
      shownAt_ = Clock::now();
      awaited_.clear();
    }
  }
  void Suspend() override { real_.Suspend(); }
  void Resume() override { real_.Resume(); }
  void Await(const std::string& text) {
    std::lock_guard lock(m_);
    awaited_ = text;
  }
  bool Shown(Clock::time_point& at) {
    std::lock_guard lock(m_);
    if (!awaited_.empty()) return false;
    at = shownAt_;
    return true;
  }

 private:
  kelvo::Screen& real_;
  std::mutex m_;
  std::string awaited_;
  Clock::time_point shownAt_;
};

}  // namespace

int main() {
  auto bytes = kelvo::ReadWholeFile(KELVO_DATA_OUT "/DXCC.LST");
  if (!bytes) return kelvo::bench::CannotRun("spots_bench", "no country list in " KELVO_DATA_OUT);
  std::printf("spots_bench: DX cluster lines classified, in the terminal and alone\n");
  kelvo::bench::Report report("spots_bench");
  const kelvo::CountryList countries = kelvo::DecodeCountryList(*bytes);
  kelvo::BandTable bands;
  kelvo::ModeTable modes;
  kelvo::SetDefaultBands(bands);
  kelvo::SetDefaultModes(modes);
  // A logbook that has worked most of these countries somewhere.
  kelvo::LogSummary summary;
  for (const char* name : {"Fed. Rep. of Germany", "U.S.A.", "Australia", "Brazil"}) {
    kelvo::CountryCounts& node = summary.FindOrAddCountryCounts(name, "");
    node.counts.At(2, 5).worked = 3;  // 20 m CW
    node.counts.At(1, 3).worked = 1;  // 40 m SSB
    node.counts.At(1, 3).confirmed = 1;
  }
  const kelvo::SpotContext context{countries, bands, modes, summary};

  std::vector<std::string> lines;
  for (int i = 0; i < kLines; ++i) lines.push_back(SpotLineText(i));

  // Classification alone.
  {
    auto start = Clock::now();
    std::size_t needed = 0;
    for (int round = 0; round < 10; ++round)
      for (const std::string& line : lines)
        if (auto spot = kelvo::ParseSpotLine(line))
          needed += kelvo::IsNeeded(kelvo::ClassifySpot(*spot, context).status);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("  classify alone: %d lines, %zu needed\n", 10 * kLines, needed / 10);
    report.Above("classify alone", 10.0 * kLines / seconds, 20000, "lines/s");
  }

  BenchPtys ptys;
  if (!ptys.Open()) return kelvo::bench::CannotRun("spots_bench", "openpty failed");
  const int opMaster = ptys.opMaster, opSlave = ptys.opSlave, lineMaster = ptys.lineMaster;
  const char* lineName = ptys.lineName;

  kelvo::TerminalScreen realScreen(kelvo::TerminalOptions{opSlave, "xterm-256color", false});
  TimingScreen screen(realScreen);
  kelvo::TerminalInput input(realScreen);
  kelvo::TerminalState state([&](int, std::string& name) {
    name = lineName;
    return kelvo::OpenSerialDevice(name);
  });
  state.InitFileSent = true;
  kelvo::SpotList list;
  state.driver.SetReceivedLineHook([&](std::string_view line) { list.AddLine(line, 0); });
  kelvo::TerminalSetup setup;
  kelvo::SteadyTimer timer;
  std::atomic<kelvo::spots_views::TerminalSpotMarks*> marksOf{nullptr};
  std::thread terminal([&] {
    kelvo::terminal_views::TerminalWindow window(
        screen, input, kelvo::TerminalContext{state, setup, "./", timer, {}});
    kelvo::spots_views::TerminalSpotMarks marks(context, window);
    marks.Attach();
    marksOf = &marks;
    window.Run();
    marksOf = nullptr;
  });
  while (!state.driver.DriverInstalled() || !marksOf)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  kelvo::spots_views::TerminalSpotMarks& marks = *marksOf;

  // The stream, as fast as the line takes it and paced; `linesPerSecond`
  // 0 is as fast as it goes.
  std::string stream;
  for (const std::string& line : lines) stream += line + "\r\n";
  auto measure = [&](const char* name, double linesPerSecond) {
    // From the start of a line: a flood before may have dropped the end of
    // its last one.
    WriteAll(lineMaster, "\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::uint64_t classifiedBefore = marks.Classified();
    const std::uint64_t listBefore = list.Generation();
    const std::uint64_t droppedBefore = state.driver.BytesDropped();
    const std::uint64_t receivedBefore = state.driver.BytesReceived();
    const double bytesPerSecond = linesPerSecond * static_cast<double>(stream.size()) / kLines;
    auto start = Clock::now();
    std::thread writer([&] {
      constexpr std::size_t kChunk = 4096;
      for (std::size_t done = 0; done < stream.size(); done += kChunk) {
        if (bytesPerSecond > 0)
          std::this_thread::sleep_until(start +
                                        std::chrono::duration<double>(done / bytesPerSecond));
        WriteAll(lineMaster, stream.substr(done, kChunk));
      }
    });
    while (state.driver.BytesReceived() - receivedBefore < stream.size() ||
           state.driver.ReceivedWaiting() > 0)
      std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the last pass
    writer.join();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count() - 0.020;
    std::uint64_t classified = marks.Classified() - classifiedBefore;
    std::printf(
        "  %s: %llu of %d lines classified in %.3f s; %llu bytes the screen dropped; %llu lines in "
        "the spot list\n",
        name, static_cast<unsigned long long>(classified), kLines, seconds,
        static_cast<unsigned long long>(state.driver.BytesDropped() - droppedBefore),
        static_cast<unsigned long long>(list.Generation() - listBefore));
    report.Above(std::string(name) + ", classified in the terminal",
                 static_cast<double>(classified) / seconds, 20000, "lines/s");
  };
  measure("flood", 0);
  measure("paced at 25,000 lines/s", 25000);

  // Line end to note, one needed spot at a time.
  std::vector<double> micros;
  bool shown = true;
  for (int i = 0; i < kNotes && shown; ++i) {
    char call[16];
    std::snprintf(call, sizeof call, "JA%d%c%cZ", i % 10, 'A' + i % 26, 'A' + i / 26 % 26);
    char line[128];
    std::snprintf(line, sizeof line,
                  "DX de W3LPL:     14025.0  %-12s CW 599                         1200Z", call);
    WriteAll(lineMaster, line);
    std::this_thread::sleep_for(std::chrono::milliseconds(3));  // shown up to its end
    screen.Await(std::string("NEW COUNTRY  14025.0  ") + call + "  Japan");
    auto t0 = Clock::now();
    WriteAll(lineMaster, "\r\n");
    Clock::time_point t1;
    while (shown && !screen.Shown(t1)) {
      shown = Clock::now() - t0 <= std::chrono::seconds(2);
      std::this_thread::yield();
    }
    if (shown) micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  report.Require("every needed spot's note was shown", shown);
  std::sort(micros.begin(), micros.end());
  report.Below("line end to the note on row 24, median", kelvo::bench::Median(micros), 5000, "us");
  if (!micros.empty()) {
    report.Figure("line end to the note on row 24, p99", micros[micros.size() * 99 / 100], "us");
    report.Figure("line end to the note on row 24, worst", micros.back(), "us");
  }

  WriteAll(opMaster, "\x1bg");  // Alt-G
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  WriteAll(opMaster, "y");
  terminal.join();
  ptys.Close();
  return report.Finish();
}
