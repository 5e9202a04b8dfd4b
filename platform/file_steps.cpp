#include "platform/file_steps.h"

#include <signal.h>
#include <unistd.h>

#include <mutex>

namespace kelvo {

namespace {
// An import changes the logbook on one thread and its kept fields on
// another: the count is kept under a lock (one the watcher's own steps may
// take again).
std::recursive_mutex stepsLock;
std::int64_t stepsTaken = 0;
std::int64_t killAt = 0;
std::function<void(std::int64_t)> watcher;
bool watching = false;  // the watcher is running
}  // namespace

void KillAtFileStep(std::int64_t step) {
  std::lock_guard lock(stepsLock);
  killAt = step;
  stepsTaken = 0;
}

std::int64_t FileStepsTaken() {
  std::lock_guard lock(stepsLock);
  return stepsTaken;
}

void WatchFileSteps(std::function<void(std::int64_t step)> w) {
  std::lock_guard lock(stepsLock);
  watcher = std::move(w);
  stepsTaken = 0;
}

void FileStep() {
  std::lock_guard lock(stepsLock);
  if (watching) return;
  ++stepsTaken;
  if (killAt > 0 && stepsTaken == killAt) kill(getpid(), SIGKILL);
  if (watcher) {
    watching = true;
    watcher(stepsTaken);
    watching = false;
  }
}

}  // namespace kelvo
