// Output on a non-blocking descriptor of a serial line or socket, shared by
// the serial port backends.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvo {

// Writes all bytes in order, waiting for room at most timeoutMs in all;
// false when not all could be written. A socket is sent to without SIGPIPE.
bool WriteWithin(int fd, const std::uint8_t* bytes, std::size_t count, int timeoutMs, bool socket);

// Waits until the descriptor's output queue is empty, at most timeoutMs.
void WaitUntilSent(int fd, int timeoutMs);

}  // namespace kelvo
