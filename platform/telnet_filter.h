// The least of the telnet protocol that a cluster or serial server expects
// from a plain terminal: every option the peer offers or asks for is
// refused, the protocol's commands and sub-negotiations are taken out of the
// received stream, a doubled 0xFF is one data byte (and a 0xFF sent is
// doubled), and the CR NUL that stands for a bare carriage return arrives as
// CR. Pure: bytes in, data and answers out; the state spans reads, so a
// command cut between two reads is still recognised.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvo {

class TelnetFilter {
 public:
  // Appends the data bytes of `in` to `data` and what the peer must be
  // answered to `replies`.
  void Receive(const std::uint8_t* in, std::size_t count, std::string& data, std::string& replies);
  // The bytes to send for `count` data bytes.
  static void Escape(const std::uint8_t* in, std::size_t count, std::string& out);

 private:
  enum class State : std::uint8_t { Data, CarriageReturn, Command, Option, Sub, SubCommand };
  State state_ = State::Data;
  std::uint8_t verb_ = 0;  // WILL, WONT, DO or DONT awaiting its option byte
};

}  // namespace kelvo
