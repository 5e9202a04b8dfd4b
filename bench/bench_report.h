// How every benchmark reports: each figure beside its target, "met" or
// "MISSED", and one exit rule for all of them, which bench/run.sh relies on:
//   0  every target met,
//   1  a target missed (the figures are still printed in full),
//   2  the benchmark could not run (no data, a file that cannot be made,
//      an exception that left it).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace kelvo::bench {

constexpr int kCannotRun = 2;

using Clock = std::chrono::steady_clock;

inline double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The median and the 95th percentile of a set of timings.
inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
inline double Percentile95(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() * 95 / 100];
}

class Report {
 public:
  explicit Report(std::string benchmark) : benchmark_(std::move(benchmark)) {}

  // A figure that must stay below `target`, in `unit`.
  void Below(const std::string& what, double value, double target, const char* unit) {
    const bool met = value < target;
    std::printf("  %-46s %10.3f %-3s (target < %g %s: %s)\n", what.c_str(), value, unit, target,
                unit, met ? "met" : "MISSED");
    if (!met) missed_.push_back(what);
  }
  // A figure that must stay above `target`.
  void Above(const std::string& what, double value, double target, const char* unit) {
    const bool met = value > target;
    std::printf("  %-46s %10.3f %-3s (target > %g %s: %s)\n", what.c_str(), value, unit, target,
                unit, met ? "met" : "MISSED");
    if (!met) missed_.push_back(what);
  }
  // A figure shown without a target.
  void Figure(const std::string& what, double value, const char* unit) {
    std::printf("  %-46s %10.3f %s\n", what.c_str(), value, unit);
  }
  // A result the figures depend on (a count, a scan that must find
  // nothing): when it fails, the figures mean nothing and the run fails.
  void Require(const std::string& what, bool holds) {
    if (holds) return;
    std::printf("  %s: NOT SO\n", what.c_str());
    missed_.push_back(what);
  }

  // The closing line and the exit code.
  int Finish() const {
    if (missed_.empty()) {
      std::printf("%s: all targets met\n", benchmark_.c_str());
      return 0;
    }
    std::printf("%s: TARGET MISSED:", benchmark_.c_str());
    for (const auto& m : missed_) std::printf(" [%s]", m.c_str());
    std::printf("\n");
    return 1;
  }

 private:
  std::string benchmark_;
  std::vector<std::string> missed_;
};

// A directory given on the command line, or `otherwise`; ends in "/".
inline std::string DirectoryArgument(int argc, char** argv, int index,
                                     const std::string& otherwise) {
  std::string dir = argc > index ? argv[index] : otherwise;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// Ends a benchmark that cannot run, with the reason on stderr.
inline int CannotRun(const std::string& benchmark, const std::string& why) {
  std::fprintf(stderr, "%s: cannot run: %s\n", benchmark.c_str(), why.c_str());
  return kCannotRun;
}

// An exception that leaves a benchmark (a directory that cannot be made, a
// daemon that does not start) means it could not run: exit code 2, not an
// abort. Every benchmark includes this header, so every one has it.
inline const bool kExceptionsMeanCannotRun = [] {
  std::set_terminate([] {
    try {
      if (std::exception_ptr e = std::current_exception()) std::rethrow_exception(e);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "cannot run: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "cannot run\n");
    }
    std::_Exit(kCannotRun);
  });
  return true;
}();

}  // namespace kelvo::bench
