// What a key does in the terminal: a key with a character code sends it,
// the Alt-letters and F1 are the terminal's commands, other keys do nothing.
#pragma once

#include <cstdint>

#include "platform/input.h"

namespace kelvo {

enum class TerminalKey : std::uint8_t {
  None,
  Byte,        // send `byte`
  AutoAnswer,  // Alt-W
  LocalEcho,   // Alt-E
  SendInit,    // Alt-I
  Exit,        // Alt-G, Alt-X
  HangUp,      // Alt-H
  JumpOff,     // Alt-J
  Capture,     // Alt-C
  Help,        // F1
};

struct TerminalKeyAction {
  TerminalKey what = TerminalKey::None;
  std::uint8_t byte = 0;
  bool operator==(const TerminalKeyAction&) const = default;
};

TerminalKeyAction TerminalKeyFor(const KeyInput& key);

// A key as the answer to a question box: its character upper-cased, 0 for
// a key without a character code.
std::uint8_t PromptAnswer(const KeyInput& key);

}  // namespace kelvo
