// The least of the telnet protocol that a cluster or serial server expects
// from a plain terminal: every option the peer offers or asks for is
// refused, once: each option stays off on both sides, so after the first
// refusal a WILL or DO of it again would change no state and is not answered
// (the loop rule of RFC 1143: an option flood gets at most one reply per
// option and direction, 512 in all; WONT and DONT are never answered), the protocol's commands and
// sub-negotiations are taken out of the received stream, a doubled 0xFF is one data byte (and a
// 0xFF sent is doubled), and the CR NUL that stands for a bare carriage return arrives as CR. Pure:
// bytes in, data and answers out; the state spans reads, so a command cut between two reads is
// still recognised.
#pragma once

#include <bitset>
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
  std::uint8_t verb_ = 0;         // WILL, WONT, DO or DONT awaiting its option byte
  std::bitset<256> refusedWill_;  // options whose WILL got our DONT
  std::bitset<256> refusedDo_;    // options whose DO got our WONT
};

}  // namespace kelvo
