/*
 * Builds the terminal's texts from values handed in: the status line, box messages, row 24 notes,
 * marks in the received text and the notices for a failed installation. The functions share no
 * state and touch neither the screen nor the line; the caller decides where a text goes. Where a
 * device name, a reason or a network address could make a text too long, Cut trims it to the width
 * of the place it is shown in.
 */
#include "terminal/terminal_texts.h"

#include "registry/help_contexts.h"
#include "setup/value_tables.h"
#include "terminal/init_file.h"

namespace kelvo {

namespace {
constexpr char kBar = '\xB3';  // the single vertical line
constexpr std::size_t kStatusLength = 79;
constexpr std::size_t kScreenColumns = 80;
constexpr std::size_t kNoticeLine = 66;  // the widest line a notice box shows
// A message box is nine columns wider than its text and must stay on the
// 80-column screen.
constexpr std::size_t kMessageLength = 70;

std::string Cut(std::string text, std::size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}
}  // namespace

// With a one-digit port 58 characters come before the line part, so 21 remain for it. The eight
// blanks at the end fill the bar to 79 once that part has eight characters or more; Cut takes off
// what is over.
std::string TerminalStatusText(const TerminalSetup& setup, int port,
                               const std::string& networkName) {
  std::string bar(1, kBar);
  std::string line = networkName.empty()
                         ? std::string(NameAt(SpeedNames, setup.SpeedIndex)) + " Baud  " +
                               setup.Parity + setup.DataBits + setup.StopBits
                         : networkName;
  std::string text = "Kelvo V3.01 Packet Mode  " + bar + "  Alt-G GoodBye  " + bar +
                     "  Port: " + std::to_string(port) + "  " + bar + "  " + line + "  " + bar +
                     "  " + std::string(8, ' ');
  return Cut(text, kStatusLength);
}

// Takes the state before the toggle, so true gives the OFF text.
std::string LocalEchoMessage(bool echoWasOn) {
  return echoWasOn ? "Local Echo OFF " : "Local Echo ON ";
}

std::string InitFileMissingMessage(std::uint16_t tncType) {
  return InitFileMissingMessage(InitFileName(tncType));
}

std::string InitFileMissingMessage(const std::string& fileName) {
  return "Error " + fileName + " -- File Not Found!";
}

std::string CaptureClosedMessage(const std::string& name) {
  return "Capture File: " + name + " Closed ";
}

// Not cut: with a name of 30 characters, the most the prompt takes, this comes to 64, within
// kMessageLength.
std::string CaptureNotCreatedMessage(const std::string& name) {
  return "Capture File: " + name + " Can Not Be Created ";
}

std::string CaptureWriteFailedMessage(const std::string& name) {
  return "Capture File: " + name + " Write Error - Closed ";
}

std::string CaptureRefusedMessage(const std::string& name) {
  return Cut("Capture Refused: " + name + " Is a LogBook File ", kMessageLength);
}

std::string LineLostMessage(int port, const std::string& reason) {
  return Cut("Port: " + std::to_string(port) + " -- " + reason + " ", kMessageLength);
}

// Cut from the end, so the seconds are the first to go. With a one-digit port and one-digit
// seconds, a reason of up to 42 characters leaves the note whole.
std::string ReconnectingNote(int port, const std::string& reason, int seconds) {
  return Cut("Port: " + std::to_string(port) + " -- " + reason + " -- connecting again in " +
                 std::to_string(seconds) + " s",
             kScreenColumns);
}

std::string ReconnectedNote(int port) {
  return "Port: " + std::to_string(port) + " -- connected again";
}

std::string LostBytesNote(std::uint64_t count) {
  return "\r\n<<< " + std::to_string(count) + (count == 1 ? " byte" : " bytes") +
         " lost here >>>\r\n";
}

// Each line of the text ends in "~". The device line is cut before its "~" is added, so the mark
// survives however long the reason is. Any code without a case of its own, kInstallOk too, gets
// the unknown error text, so call this for a failed installation only.
Notice InstallErrorNotice(const InstallError& error, int port) {
  std::string n = std::to_string(port);
  switch (error.code) {
    case kInstallInvalidPort:
      return {"Error", "Invalid Port number: " + n + "~", hcInvalidPort};
    case kInstallNoHardware:
      if (error.network)
        return {"Error",
                "No Connection for Port: " + n + "~" +
                    Cut(error.device + ": " + error.reason, kNoticeLine) + "~",
                hcNoHardware};
      return {"Error",
              "No Hardware for Port: " + n + "~" +
                  Cut(error.device + ": " + error.reason, kNoticeLine) + "~",
              hcNoHardware};
    default:
      return {"Error", "UnKnown Communication Install Error: " + std::to_string(error.code) + "~",
              hcUnknownInstallError};
  }
}

}  // namespace kelvo
