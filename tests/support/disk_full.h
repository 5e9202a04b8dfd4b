// Files may not grow past a given size while a DiskFull lives: the disk is
// "full" for every file the test process writes.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace kelvo::test {

class DiskFull {
 public:
  explicit DiskFull(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim = saved_;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~DiskFull() { setrlimit(RLIMIT_FSIZE, &saved_); }
  DiskFull(const DiskFull&) = delete;
  DiskFull& operator=(const DiskFull&) = delete;

 private:
  rlimit saved_{};
};

}  // namespace kelvo::test
