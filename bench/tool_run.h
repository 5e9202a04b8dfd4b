// kelvo-log run as the operator runs it, from a benchmark: its time, CPU
// time and peak resident memory as a process.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace kelvo::bench {

struct Measured {
  int status = -1;
  double seconds = 0;
  double cpuSeconds = 0;  // user + system: steadier than the wall clock on a busy machine
  double peakMb = 0;
};

// Runs the program with the arguments; its standard output to `out`, its
// standard error to `err` when given.
inline Measured RunProgram(const char* program, const std::vector<std::string>& args,
                           const std::string& out, const std::string& err = {}) {
  Measured m;
  const auto start = std::chrono::steady_clock::now();
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    FILE* f = std::freopen(out.c_str(), "w", stdout);
    if (!err.empty()) f = std::freopen(err.c_str(), "w", stderr);
    (void)f;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program, argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  m.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  auto secondsOf = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  m.cpuSeconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
  return m;
}

}  // namespace kelvo::bench
