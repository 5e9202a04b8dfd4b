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
// characters. A network port shows its address (`networkName`, as the port
// names itself) where a serial line shows its speed and frame.
std::string TerminalStatusText(const TerminalSetup& setup, int port,
                               const std::string& networkName = "");

std::string LocalEchoMessage(bool echoWasOn);
std::string InitFileMissingMessage(std::uint16_t tncType);
// The same for a file named otherwise (a network port's).
std::string InitFileMissingMessage(const std::string& fileName);
std::string CaptureClosedMessage(const std::string& name);
// A capture that could not be created, and one whose write failed (which
// closes it); both name the file.
std::string CaptureNotCreatedMessage(const std::string& name);
std::string CaptureWriteFailedMessage(const std::string& name);
// A capture name that is a file of the logbook: not opened.
std::string CaptureRefusedMessage(const std::string& name);
// The line was lost (a connection closed, a device unplugged).
std::string LineLostMessage(int port, const std::string& reason);
// Row 24 while a network port is down: why, and when it is tried again;
// then that it is up again.
std::string ReconnectingNote(int port, const std::string& reason, int seconds);
std::string ReconnectedNote(int port);
// What the screen and the capture file show where received bytes were lost
// (on a line of its own).
std::string LostBytesNote(std::uint64_t count);

// The reason when the line holds back what is sent (flow control, a far end
// that reads nothing).
inline constexpr const char* kLineRefusesReason = "the line does not take what is sent";

// The notice shown after the terminal was left (title "Error", the text and
// its help context); port is the port number shown, ComPort + 1. Error 2
// names the device and the system's reason on a second line; for a network
// port that could not be reached it says so rather than "No Hardware".
Notice InstallErrorNotice(const InstallError& error, int port);

}  // namespace kelvo
