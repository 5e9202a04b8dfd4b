// Runs the operator's command interpreter ($SHELL, else /bin/sh) with the
// terminal as it is, and waits for it to end.
#pragma once

namespace kelvo {

// The shell's exit status, or -1 when it could not be started.
int RunInteractiveShell();

}  // namespace kelvo
