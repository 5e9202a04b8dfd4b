// Puts the terminal back however the program ends, and turns the signals
// that concern the terminal into notices the input loop can wait for.
//
// Signals belong to the whole process, so at most one guard exists at a
// time; its state lives in this file's statics for the handlers' sake.
#pragma once

#include <termios.h>

#include <string>

namespace kelvo {

struct TerminalNotices {
  bool resize = false;  // SIGWINCH, or SIGCONT after a stop
  bool close = false;   // SIGTERM, SIGHUP, or SIGINT and SIGQUIT while holding
};

// Three close signals that the program has not taken as notices end it by
// the signal's default action, after the terminal is put back (and any
// serial line the program holds, see line_restore.h).

class TerminalGuard {
 public:
  // shellModes: the tty modes to put back on ttyFd.
  TerminalGuard(int ttyFd, const termios& shellModes);
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

  // The bytes that undo what the program turned on (mouse reports, cursor
  // shape, the alternate screen); written with the shell modes on a crash,
  // a stuck close or exit() while the program holds the terminal.
  void SetRestoreBytes(const std::string& bytes);
  // Whether the program holds the terminal now (false while suspended).
  void SetHolding(bool holding);

  // Readable when notices wait; TakeNotices reads and clears them.
  int NoticeFd() const;
  TerminalNotices TakeNotices();
};

}  // namespace kelvo
