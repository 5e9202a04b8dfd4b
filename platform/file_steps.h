// The steps by which the program changes files on disk: every write, sync,
// truncation, creation, rename and removal of the file layer passes through
// FileStep first. Counting them gives a crash test its kill points: armed
// with KillAtFileStep(n), the process kills itself with SIGKILL just before
// its n-th step, so the step and everything after it never happen. Unarmed
// (the program's normal state) a step only adds one to the count.
#pragma once

#include <cstdint>

namespace kelvo {

// Arms the kill before step `step` counted from now (1 = the next step);
// 0 disarms. Resets the count either way.
void KillAtFileStep(std::int64_t step);
// Steps taken since the last KillAtFileStep.
std::int64_t FileStepsTaken();

// Called by the file layer just before it changes a file.
void FileStep();

}  // namespace kelvo
