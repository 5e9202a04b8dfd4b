// The terminal's own texts: the status line, the questions and messages of
// its boxes, and the notices of the install errors.
#pragma once

#include <string>

#include "platform/notifier.h"
#include "setup/setup_data.h"
#include "terminal/port_driver.h"

namespace kelvo {

inline constexpr const char* kExitQuestion = "EXIT - Are You Sure? (Y/N) ";
inline constexpr const char* kHangUpQuestion = "Hang-Up? (Y/N) ";
inline constexpr const char* kJumpOffQuestion = "Temporary Jump Off? - (Y/N) ";
inline constexpr const char* kCapturePrompt = "Capture File Name: ";
inline constexpr int kCaptureNameLength = 30;
inline constexpr const char* kAutoAnswer = "ATS0=1S1=0\r\n";
inline constexpr const char* kHangUpCommands[] = {"ATS0=0\r\n", "ATH0\r\n", "    \r\n"};

// The status line of row 25 for the settings and port n, cut to 79
// characters.
std::string TerminalStatusText(const TerminalSetup& setup, int port);

std::string LocalEchoMessage(bool echoWasOn);
std::string InitFileMissingMessage(std::uint16_t tncType);
std::string CaptureClosedMessage(const std::string& name);
// A capture that could not be created, and one whose write failed (which
// closes it); both name the file.
std::string CaptureNotCreatedMessage(const std::string& name);
std::string CaptureWriteFailedMessage(const std::string& name);
// A capture name that is a file of the logbook: not opened.
std::string CaptureRefusedMessage(const std::string& name);
// The line was lost (a connection closed, a device unplugged).
std::string LineLostMessage(int port, const std::string& reason);
// The reason when the line holds back what is sent (flow control, a far end
// that reads nothing).
inline constexpr const char* kLineRefusesReason = "the line does not take what is sent";

// The notice shown after the terminal was left (title "Error", the text and
// its help context); port is the port number shown, ComPort + 1. Error 2
// names the device and the system's reason on a second line.
Notice InstallErrorNotice(const InstallError& error, int port);

}  // namespace kelvo
