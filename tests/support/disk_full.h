// A full disk for one test: while a DiskFull lives, no file the test
// process writes may grow past `bytes` (the file-size limit of the process,
// so it holds for every file and every thread). A write that would pass it
// fails with EFBIG, as a write to a full disk fails with ENOSPC: short or
// refused, never a signal.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace kelvo::test {

class DiskFull {
 public:
  explicit DiskFull(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    savedSignal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit lim = saved_;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~DiskFull() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, savedSignal_);
  }
  DiskFull(const DiskFull&) = delete;
  DiskFull& operator=(const DiskFull&) = delete;

 private:
  rlimit saved_{};
  sighandler_t savedSignal_ = SIG_DFL;
};

}  // namespace kelvo::test
