// A real program run in a detached tmux session of its own (own server
// socket, so tests run in parallel), driven by keys and mouse clicks and
// read back from the pane.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kelvo::test {

struct TmuxOptions {
  int columns = 80;
  int rows = 25;
  std::vector<std::pair<std::string, std::string>> environment;  // set in the program's
  std::string term = "xterm-256color";                           // TERM inside the pane
};

class TmuxSession {
 public:
  static bool Available();

  // Starts argv (no shell) in the pane, under a small recorder of its pid and
  // exit status. Throws std::runtime_error on failure.
  explicit TmuxSession(const std::vector<std::string>& argv, const TmuxOptions& options = {});
  ~TmuxSession();  // kills the session and its server
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // tmux key names: "Escape", "F1", "M-x", "Tab", "BTab", "C-a", "Up", ...
  void SendKeys(const std::vector<std::string>& keys);
  // Text typed as it is (UTF-8 allowed).
  void SendText(const std::string& text);
  // Raw bytes written to the program's terminal input.
  void SendBytes(const std::string& bytes);
  // A left click (press and release) at a 0-based pane cell, as the terminal
  // reports it in SGR mouse mode; a double click is two clicks in a row.
  void Click(int column, int row);
  void DoubleClick(int column, int row);

  // Waits until some pane row contains the text; false at the timeout.
  bool WaitForText(const std::string& text, int timeoutMs = 5000);
  std::vector<std::string> Capture();  // the pane's rows, UTF-8, trailing blanks cut
  std::string CaptureText();           // the rows joined with newlines
  // All the pane has shown, its history included, without tmux's own note
  // on a program that ended: what the program printed after it restored the
  // terminal is here.
  std::string ConsoleText();
  // The rows with the colours and attributes as SGR escape sequences.
  std::vector<std::string> CaptureWithColours();

  // Waits for the program to end; its exit status, or nullopt at the
  // timeout. A program killed by a signal reports 128 + the signal.
  std::optional<int> WaitForExit(int timeoutMs = 5000);
  // A tmux format evaluated for the pane, e.g. "#{alternate_on}".
  std::string Query(const std::string& format);
  int ProgramPid();
  void Signal(int sig);  // to the program in the pane
  void Resize(int columns, int rows);

 private:
  std::string Tmux(const std::vector<std::string>& args, bool mustSucceed = true);
  std::vector<std::string> CaptureRows(const std::vector<std::string>& flags);

  std::string socket_;
  TempDir dir_;            // the config, the pid and the exit status
  std::string directory_;  // dir_ without its final "/"
  std::string target_;
};

}  // namespace kelvo::test
