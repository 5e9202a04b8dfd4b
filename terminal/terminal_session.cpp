#include "terminal/terminal_session.h"

#include "platform/files.h"
#include "terminal/init_file.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_texts.h"

namespace kelvo {

namespace {
constexpr int kHangUpDrainMs = 2000;
constexpr int kBeforeRemoveMs = 100;
constexpr int kDtrDownMs = 1000;
// How long a byte waits for a line that takes nothing (the port's own wait
// for one byte).
constexpr int kSendStallMs = 1000;
}  // namespace

TerminalSession::TerminalSession(const TerminalContext& context, TextArea& text,
                                 TerminalOperator& op)
    : context_(context),
      state_(context.state),
      driver_(context.state.driver),
      text_(text),
      op_(op) {}

InstallError TerminalSession::Install() { return driver_.InstallPort(Port()); }

void TerminalSession::Begin() {
  driver_.ConfigureLine(context_.setup);
  if (state_.InitFileSent) return;
  // A network port gets a file only when one was written for it.
  if (driver_.NetworkPort() &&
      !FileExists(ResolvePath(context_.programDirectory, NetworkInitFileName(Port()))))
    return;
  SendInitFile();
}

void TerminalSession::HandleKey(const KeyInput& key) {
  TerminalKeyAction action = TerminalKeyFor(key);
  TerminalSetup& setup = context_.setup;
  switch (action.what) {
    case TerminalKey::None:
      break;
    case TerminalKey::Byte:
      SendByte(action.byte);
      if (action.byte == '\r' && setup.AddLineFeed == 1) SendByte('\n');
      break;
    case TerminalKey::AutoAnswer:
      SendText(kAutoAnswer);
      break;
    case TerminalKey::LocalEcho:
      // The message is made from the old value, before the switch: LocalEcho 1 reports OFF and
      // then becomes 0.
      op_.Message(LocalEchoMessage(setup.LocalEcho != 0));
      setup.LocalEcho = setup.LocalEcho == 0 ? 1 : 0;
      break;
    case TerminalKey::SendInit:
      SendInitFile();
      break;
    case TerminalKey::Exit:
      if (Confirmed(kExitQuestion)) EndForGood();
      break;
    case TerminalKey::HangUp:
      HangUp();
      break;
    case TerminalKey::JumpOff:
      // Only the run ends: the port stays installed and InitFileSent stays set, so the next Begin
      // does not send the file again.
      if (Confirmed(kJumpOffQuestion)) running_ = false;
      break;
    case TerminalKey::Capture:
      ToggleCapture();
      break;
    case TerminalKey::Help:
      op_.HelpScreen();
      break;
  }
}

void TerminalSession::EndForGood() {
  running_ = false;
  // Cleared along with the port's removal, so the next run sends the initialisation file to the
  // newly opened port.
  state_.InitFileSent = false;
  driver_.RemovePort();
}

void TerminalSession::HandleKeys(std::span<const KeyInput> keys) {
  std::vector<std::uint8_t> bytes;
  auto send = [&] {
    if (!bytes.empty()) SendBytes(bytes.data(), bytes.size());
    bytes.clear();
  };
  for (const KeyInput& key : keys) {
    TerminalKeyAction action = TerminalKeyFor(key);
    if (action.what == TerminalKey::None) continue;
    if (action.what != TerminalKey::Byte) {
      send();
      HandleKey(key);
      continue;
    }
    bytes.push_back(action.byte);
    if (action.byte == '\r' && context_.setup.AddLineFeed == 1) bytes.push_back('\n');
  }
  send();
}

bool TerminalSession::SendBytes(const std::uint8_t* bytes, std::size_t count) {
  if (!driver_.DriverInstalled()) return true;  // without a driver sending does nothing
  // Several bytes wait for the line as long as it moves, as each of them
  // alone would wait for room.
  const bool sent =
      count == 1 ? driver_.Send(bytes, 1) : driver_.SendWhileMoving(bytes, count, kSendStallMs);
  if (context_.setup.LocalEcho == 1) {
    for (std::size_t i = 0; i < count; ++i) {
      text_.Put(bytes[i]);
      state_.capture.Append(bytes[i]);
    }
  }
  ReceivePump();
  return sent;
}

bool TerminalSession::SendText(std::string_view text) {
  // A line that held one byte back for a second takes no more for now:
  // the rest would wait a second each.
  for (char c : text)
    if (!SendByte(static_cast<std::uint8_t>(c))) return false;
  return true;
}

void TerminalSession::ReceivePump() {
  // What the reader took is in the capture file already.
  std::uint8_t buffer[ReceiveRing::kCapacity];
  for (;;) {
    std::size_t n = driver_.TakeReceived(buffer, sizeof buffer);
    text_.Write(buffer, n);
    std::uint64_t lost = driver_.TakeLoss();
    if (lost > 0) {
      // On a line of its own: at the start of a row it needs no line end
      // before it.
      std::string note = LostBytesNote(lost);
      if (text_.CursorX() == 0) note.erase(0, 2);
      text_.Write(reinterpret_cast<const std::uint8_t*>(note.data()), note.size());
    }
    if (lost == 0 || n == sizeof buffer) break;
  }
}

void TerminalSession::AfterPass() {
  std::string reason;
  state_.capture.Flush(reason);
  if (state_.capture.TakeFailed()) op_.Message(CaptureWriteFailedMessage(state_.CaptureFileName));
  if (auto lost = driver_.TakeLineLost()) op_.Message(LineLostMessage(Port(), *lost));
}

void TerminalSession::SendInitFile() {
  const std::string name =
      driver_.NetworkPort() ? NetworkInitFileName(Port()) : InitFileName(context_.setup.TncType);
  auto commands = ReadInitCommands(ResolvePath(context_.programDirectory, name));
  if (!commands) {
    op_.Message(InitFileMissingMessage(name));
    return;
  }
  for (const std::string& command : *commands) {
    if (!SendText(command + "\r\n")) {
      // Not sent whole: the next run of the terminal sends it again.
      op_.Message(LineLostMessage(Port(), kLineRefusesReason));
      return;
    }
  }
  state_.InitFileSent = true;
}

void TerminalSession::ToggleCapture() {
  if (state_.CaptureOn()) {
    bool written = state_.capture.Close();
    op_.Message(written ? CaptureClosedMessage(state_.CaptureFileName)
                        : CaptureWriteFailedMessage(state_.CaptureFileName));
    return;
  }
  // The name is kept in the state because the messages about closing or a failed write may come in
  // a later run.
  state_.CaptureFileName = op_.Input(kCapturePrompt, kCaptureNameLength);
  if (state_.CaptureFileName.empty()) return;
  // Opening the capture empties the file: never one of the logbook's (by
  // name in any case, or the same file by another name).
  for (const std::string& own : context_.logBookFiles) {
    if (NamesSameFile(own, state_.CaptureFileName)) {
      op_.Message(CaptureRefusedMessage(state_.CaptureFileName));
      return;
    }
  }
  std::string reason;
  if (!state_.capture.Open(state_.CaptureFileName, reason))
    op_.Message(CaptureNotCreatedMessage(state_.CaptureFileName));
}

void TerminalSession::HangUp() {
  if (!Confirmed(kHangUpQuestion)) return;
  // The results are ignored: a refused command is cut short, but the steps below still hang up by
  // dropping DTR.
  for (const char* command : kHangUpCommands) SendText(command);
  driver_.DrainOutput(kHangUpDrainMs);
  context_.timer.Sleep(kBeforeRemoveMs);
  // DTR must drop before RemovePort, because DropDtr does nothing once the port is gone.
  driver_.DropDtr();
  driver_.RemovePort();
  context_.timer.Sleep(kDtrDownMs);
  // After a second with the port closed, it is opened afresh and ConfigureLine raises DTR again;
  // if the installation fails, ConfigureLine does nothing and runError_ keeps the reason.
  runError_ = driver_.InstallPort(Port());
  driver_.ConfigureLine(context_.setup);
}

}  // namespace kelvo
