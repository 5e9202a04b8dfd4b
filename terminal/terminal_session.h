// One run of the terminal, free of views: installs the port, configures the
// line, sends the initialisation file, acts on keys, shows what arrives in
// the text area (and the capture file). The boxes it needs (a question, a
// message, an input, the help screen) are asked of a TerminalOperator,
// which the full-screen terminal provides.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"
#include "setup/setup_data.h"
#include "terminal/terminal_state.h"
#include "terminal/terminal_timer.h"
#include "terminal/text_area.h"

namespace kelvo {

class TerminalOperator {
 public:
  virtual ~TerminalOperator() = default;
  // The answer to a question: the next key, upper-cased (0 for none).
  virtual std::uint8_t Prompt(const std::string& question) = 0;
  // Shows the text for two seconds.
  virtual void Message(const std::string& text) = 0;
  // What the operator typed (empty when escaped).
  virtual std::string Input(const std::string& prompt, int maxLength) = 0;
  virtual void HelpScreen() = 0;
};

struct TerminalContext {
  TerminalState& state;
  // The terminal settings; Alt-E changes LocalEcho here (in memory only).
  TerminalSetup& setup;
  std::string programDirectory;  // ends in "/"
  TerminalTimer& timer;
  // The files of the logbook that was open when the terminal started (the
  // logbook and its companions): a capture never empties one of them.
  std::vector<std::string> logBookFiles;
};

class TerminalSession {
 public:
  TerminalSession(const TerminalContext& context, TextArea& text, TerminalOperator& op);

  // The port number of the settings, ComPort + 1.
  int Port() const { return context_.setup.ComPort + 1; }
  // Installs the port (success without change after a jump-off); an error
  // ends the run before anything is shown.
  InstallError Install();
  // After the status line is shown: the line settings, and the
  // initialisation file unless it was sent before.
  void Begin();

  void HandleKey(const KeyInput& key);
  // Keys typed together (read at once): the bytes of those that send one
  // go to the line in one write, before any of them is echoed; a command
  // among them acts after the bytes before it have gone.
  void HandleKeys(std::span<const KeyInput> keys);
  // Shows (and captures) everything that waits in the receive buffer.
  void ReceivePump();
  // The end of a pass: captured bytes are written out, and a failed write
  // or a lost line is told to the operator.
  void AfterPass();
  // Leaves for good without asking (the program is ending).
  void EndForGood();

  bool Running() const { return running_; }
  // The error of a re-installation after a hang-up, reported once the
  // terminal has been left.
  const InstallError& RunError() const { return runError_; }

  // False when the line held the byte back (for a second) and refused it.
  bool SendByte(std::uint8_t byte) { return SendBytes(&byte, 1); }
  // In one write, then the local echo of each; false when the line held
  // them back for a second and refused (some of) them.
  bool SendBytes(const std::uint8_t* bytes, std::size_t count);
  // Stops at the first byte the line refuses; false then.
  bool SendText(std::string_view text);
  void SendInitFile();
  void ToggleCapture();
  void HangUp();

 private:
  bool Confirmed(const char* question) { return op_.Prompt(question) == 'Y'; }

  TerminalContext context_;
  TerminalState& state_;
  PortDriver& driver_;
  TextArea& text_;
  TerminalOperator& op_;
  bool running_ = true;
  InstallError runError_;
};

}  // namespace kelvo
