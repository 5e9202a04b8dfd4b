// The blocked-signal masks of this process's threads, read from /proc: for
// tests that a worker thread leaves the program's signals to the main one.
#pragma once

#include <dirent.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace kelvo::test {

// The SigBlk mask of every thread but the caller (bit n-1 for signal n),
// by thread id.
inline std::map<long, unsigned long long> OtherThreadsBlocked() {
  std::map<long, unsigned long long> masks;
  const long self = syscall(SYS_gettid);
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return masks;
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.' || std::stol(entry->d_name) == self) continue;
    std::ifstream status(std::string("/proc/self/task/") + entry->d_name + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("SigBlk:", 0) == 0)
        masks[std::stol(entry->d_name)] = std::stoull(line.substr(7), nullptr, 16);
  }
  closedir(tasks);
  return masks;
}

// The masks of the threads that are not in `before`.
inline std::vector<unsigned long long> NewThreadsBlocked(
    const std::map<long, unsigned long long>& before) {
  std::vector<unsigned long long> masks;
  for (const auto& [tid, mask] : OtherThreadsBlocked())
    if (!before.count(tid)) masks.push_back(mask);
  return masks;
}

inline bool Blocks(unsigned long long mask, int sig) { return (mask >> (sig - 1)) & 1u; }

}  // namespace kelvo::test
