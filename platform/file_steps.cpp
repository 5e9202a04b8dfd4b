#include "platform/file_steps.h"

#include <signal.h>
#include <unistd.h>

namespace kelvo {

namespace {
// One thread changes files; no lock is needed.
std::int64_t stepsTaken = 0;
std::int64_t killAt = 0;
std::function<void(std::int64_t)> watcher;
bool watching = false;  // the watcher is running
}  // namespace

void KillAtFileStep(std::int64_t step) {
  killAt = step;
  stepsTaken = 0;
}

std::int64_t FileStepsTaken() { return stepsTaken; }

void WatchFileSteps(std::function<void(std::int64_t step)> w) {
  watcher = std::move(w);
  stepsTaken = 0;
}

void FileStep() {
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
