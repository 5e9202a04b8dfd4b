// Serial lines whose settings the program changed, kept where a dying
// process can still put them back: the terminal guard calls
// RestoreLinesNow when a fatal signal ends the program, and at exit().
// The orderly way back is the port's own destructor; this is the last one.
#pragma once

#include <termios.h>

namespace kelvo {

// Remembers the settings to put back on fd; up to four lines at a time
// (one per COM port), a fifth is not remembered.
void RememberLineSettings(int fd, const termios& modes);
// The line was given back in order (call before closing fd).
void ForgetLineSettings(int fd);
// Puts back every remembered line. Async-signal-safe.
void RestoreLinesNow();

}  // namespace kelvo
