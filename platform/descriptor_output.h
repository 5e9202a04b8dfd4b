// Output on a non-blocking descriptor of a serial line or socket, shared by
// the serial port backends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvo {

// Writes all bytes in order, waiting for room at most timeoutMs in all;
// false when not all could be written. A socket is sent to without SIGPIPE.
bool WriteWithin(int fd, const std::uint8_t* bytes, std::size_t count, int timeoutMs, bool socket);

// Waits until the descriptor's output queue is empty, at most timeoutMs.
void WaitUntilSent(int fd, int timeoutMs);

// Writes all bytes in order and waits until the output queue is empty, for
// as long as the line keeps moving (a write goes through or the queue
// shrinks); false with the reason when nothing moved for stallMs or the
// descriptor failed.
bool SendWhileMoving(int fd, const std::uint8_t* bytes, std::size_t count, int stallMs, bool socket,
                     std::string& reason);

}  // namespace kelvo
