// kelvo-log run as the operator runs it, from a benchmark: its time, CPU
// time and peak resident memory as a process.
#pragma once

#include <stdlib.h>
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
// standard error to `err` when given. It runs under the small program
// KELVO_PEAK_OF: a process's peak counts the pages it inherited from the
// process that forked it (vfork and exec too keep the forking process's
// peak), so the program is forked from that one, which holds almost
// nothing, and its peak comes back in a file. The time and CPU time include
// that small program's start (about a millisecond, against the program).
inline Measured RunProgram(const char* program, const std::vector<std::string>& args,
                           const std::string& out, const std::string& err = {}) {
  Measured m;
  char peakFile[] = "/tmp/kelvo-peak-XXXXXX";
  const int peakFd = mkstemp(peakFile);
  if (peakFd < 0) return m;
  close(peakFd);
  const auto start = std::chrono::steady_clock::now();
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    FILE* f = std::freopen(out.c_str(), "w", stdout);
    if (!err.empty()) f = std::freopen(err.c_str(), "w", stderr);
    (void)f;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(KELVO_PEAK_OF));
    argv.push_back(peakFile);
    argv.push_back(const_cast<char*>(program));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(KELVO_PEAK_OF, argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (FILE* f = std::fopen(peakFile, "r")) {
    long kb = 0;
    if (std::fscanf(f, "%ld", &kb) == 1) m.peakMb = static_cast<double>(kb) / 1024.0;
    std::fclose(f);
  }
  unlink(peakFile);
  auto secondsOf = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  m.cpuSeconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
  return m;
}

}  // namespace kelvo::bench
