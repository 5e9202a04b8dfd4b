#include "platform/file_steps.h"

#include <signal.h>
#include <unistd.h>

namespace kelvo {

namespace {
// One thread changes files; no lock is needed.
std::int64_t stepsTaken = 0;
std::int64_t killAt = 0;
}  // namespace

void KillAtFileStep(std::int64_t step) {
  killAt = step;
  stepsTaken = 0;
}

std::int64_t FileStepsTaken() { return stepsTaken; }

void FileStep() {
  ++stepsTaken;
  if (killAt > 0 && stepsTaken == killAt) kill(getpid(), SIGKILL);
}

}  // namespace kelvo
