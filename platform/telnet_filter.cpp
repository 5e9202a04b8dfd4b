/*
 * Splits a received telnet stream into data and replies, one byte at a time through a state
 * machine, and doubles the 255 bytes in what is sent. The position, the pending verb and the
 * refusals already given are kept between calls, so one filter serves one connection and must see
 * its bytes in order.
 */
#include "platform/telnet_filter.h"

namespace kelvo {

namespace {
constexpr std::uint8_t kIac = 255;
constexpr std::uint8_t kDont = 254;
constexpr std::uint8_t kDo = 253;
constexpr std::uint8_t kWont = 252;
constexpr std::uint8_t kWill = 251;
constexpr std::uint8_t kSb = 250;
constexpr std::uint8_t kSe = 240;
constexpr std::uint8_t kCr = 13;
}  // namespace

void TelnetFilter::Receive(const std::uint8_t* in, std::size_t count, std::string& data,
                           std::string& replies) {
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t b = in[i];
    switch (state_) {
      case State::CarriageReturn:
        state_ = State::Data;
        // The CR is already in data; any other byte goes through the Data rules, so CR LF keeps
        // both.
        if (b == 0) break;  // CR NUL: the CR alone
        [[fallthrough]];
      case State::Data:
        if (b == kIac) {
          state_ = State::Command;
        } else {
          data += static_cast<char>(b);
          if (b == kCr) state_ = State::CarriageReturn;
        }
        break;
      case State::Command:
        if (b == kIac) {
          data += static_cast<char>(kIac);
          state_ = State::Data;
        } else if (b >= kWill) {
          verb_ = b;
          state_ = State::Option;
        } else {
          state_ = b == kSb ? State::Sub : State::Data;  // other commands carry no data
        }
        break;
      case State::Option:
        // Refuse what is offered or asked, once per option; a refusal
        // needs no answer.
        if (verb_ == kWill || verb_ == kDo) {
          std::bitset<256>& refused = verb_ == kWill ? refusedWill_ : refusedDo_;
          if (!refused.test(b)) {
            refused.set(b);
            // 255 251 1 is answered with 255 254 1; the same again gets nothing.
            replies += static_cast<char>(kIac);
            replies += static_cast<char>(verb_ == kWill ? kDont : kWont);
            replies += static_cast<char>(b);
          }
        }
        state_ = State::Data;
        break;
      case State::Sub:
        if (b == kIac) state_ = State::SubCommand;
        break;
      case State::SubCommand:
        // A doubled 255 in here is skipped with the rest.
        state_ = b == kSe ? State::Data : State::Sub;
        break;
    }
  }
}

void TelnetFilter::Escape(const std::uint8_t* in, std::size_t count, std::string& out) {
  for (std::size_t i = 0; i < count; ++i) {
    out += static_cast<char>(in[i]);
    if (in[i] == kIac) out += static_cast<char>(kIac);
  }
}

}  // namespace kelvo
