// Reading what a program sent to a test's end of a line (a pseudo-terminal
// master, a socket), up to a marker.
#pragma once

#include <string>

namespace kelvo::test {

// Appends what arrives on fd within timeoutMs; false when nothing came (or
// the line ended).
bool ReadSome(int fd, std::string& received, int timeoutMs);

// Waits until `received` (filled from fd) contains `text`, then returns it
// up to the end of `text` and keeps the rest; when the time runs out or the
// line ends first, returns and forgets everything received.
std::string TakeUntil(int fd, std::string& received, const std::string& text, int timeoutMs);

}  // namespace kelvo::test
