// kelvo-log's start: `--version` and `stats` on a logbook of real shape,
// each as the median of many whole runs, beside the floor measured in the
// same run (a program that prints a line with the same C++ runtime), and
// their peak memory. The shared libraries kelvo-log loads are counted.
//   startup_bench [records]   (100,000 by default)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_logbook.h"
#include "bench/bench_report.h"
#include "bench/real_log.h"
#include "bench/tool_run.h"

namespace kelvo::bench {
namespace {

constexpr int kRuns = 40;

struct Runs {
  double medianMs = 0;
  double peakMb = 0;
  int status = 0;
};

// The median wall time of kRuns runs, after one to warm the cache, the
// highest peak memory and the last status.
Runs Measure(const char* program, const std::vector<std::string>& args) {
  Runs r;
  RunProgram(program, args, "/dev/null", "/dev/null");
  std::vector<double> ms;
  for (int i = 0; i < kRuns; ++i) {
    const Measured m = RunProgram(program, args, "/dev/null", "/dev/null");
    ms.push_back(m.seconds * 1000);
    r.peakMb = std::max(r.peakMb, m.peakMb);
    r.status = m.status;
  }
  r.medianMs = Median(ms);
  return r;
}

// The shared objects the dynamic loader maps for `program`.
int SharedLibraries(const char* program) {
  const std::string command = std::string("LD_TRACE_LOADED_OBJECTS=1 ") + program + " 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return -1;
  int lines = 0;
  for (int c; (c = std::fgetc(p)) != EOF;) lines += c == '\n';
  pclose(p);
  return lines;
}

}  // namespace
}  // namespace kelvo::bench

int main(int argc, char** argv) {
  using namespace kelvo::bench;
  const long records = argc > 1 ? std::atol(argv[1]) : 100'000;
  setenv("KELVO_DATA_DIR", KELVO_DATA_OUT, 1);
  if (MasterScpCalls().empty())
    return CannotRun("startup_bench", std::string("no calls in ") + kMasterScp);
  BenchDir temp;
  const std::string dir = temp.Path();
  setenv("KELVO_HOME", (dir + "home").c_str(), 1);
  const std::string adi = dir + "REAL.ADI", log = dir + "LOG.KLV";
  RealLogShape shape;
  shape.records = records;
  if (!WriteRealLog(adi, shape)) return CannotRun("startup_bench", "cannot write " + adi);
  // Rejected records make the import's status 1; the logbook is made either way.
  RunProgram(KELVO_LOG_PROGRAM, {"import", log, adi}, "/dev/null", "/dev/null");

  const Runs floor = Measure(KELVO_STARTUP_FLOOR, {});
  const Runs version = Measure(KELVO_LOG_PROGRAM, {"--version"});
  const Runs stats = Measure(KELVO_LOG_PROGRAM, {"stats", log});
  Report report("startup_bench");
  std::printf("kelvo-log's start (median of %d runs), %ld records\n", kRuns, records);
  std::printf("  %-10s %7.2f ms  peak RSS %5.1f MB\n", "floor", floor.medianMs, floor.peakMb);
  std::printf("  %-10s %7.2f ms  peak RSS %5.1f MB\n", "--version", version.medianMs,
              version.peakMb);
  std::printf("  %-10s %7.2f ms  peak RSS %5.1f MB\n", "stats", stats.medianMs, stats.peakMb);
  report.Require("--version and stats exit 0", version.status == 0 && stats.status == 0);
  report.Require("peak memory measured", floor.peakMb > 0 && stats.peakMb > 0);
  report.Figure("shared objects kelvo-log loads", SharedLibraries(KELVO_LOG_PROGRAM), "");
  report.Below("--version beyond the floor", version.medianMs - floor.medianMs, 3, "ms");
  report.Figure("stats beyond the floor", stats.medianMs - floor.medianMs, "ms");
  report.Below("stats peak RSS", stats.peakMb, 8, "MB");
  return report.Finish();
}
