/*
 * Maps a key press to a terminal action. TerminalKeyFor tries the Alt letters first, then F1, then
 * the character code; PromptAnswer uses the same CharacterCode, so sending and answering agree on
 * which keys have a character.
 */
#include "terminal/terminal_keys.h"

namespace kelvo {

namespace {

TerminalKeyAction Send(std::uint8_t byte) { return {TerminalKey::Byte, byte}; }

TerminalKeyAction AltLetter(std::uint8_t letter) {
  switch (letter) {
    case 'w':
      return {TerminalKey::AutoAnswer};
    case 'e':
      return {TerminalKey::LocalEcho};
    case 'i':
      return {TerminalKey::SendInit};
    case 'g':
    case 'x':
      return {TerminalKey::Exit};
    case 'h':
      return {TerminalKey::HangUp};
    case 'j':
      return {TerminalKey::JumpOff};
    case 'c':
      return {TerminalKey::Capture};
    default:
      return {};
  }
}

// The character code a key has on the PC keyboard, 0 for an extended key.
std::uint8_t CharacterCode(const KeyInput& key) {
  // An Alt combination has no character here, so Alt-Y does not answer a question with 'Y'.
  if (key.mods & kModAlt) return 0;
  switch (key.code) {
    case KeyCode::Char:
      return key.ch;
    case KeyCode::Enter:
      return '\r';
    case KeyCode::Tab:
      return (key.mods & kModShift) ? 0 : '\t';
    case KeyCode::Backspace:
      return '\b';
    case KeyCode::Esc:
      return 0x1b;
    default:
      return 0;
  }
}

}  // namespace

TerminalKeyAction TerminalKeyFor(const KeyInput& key) {
  if (key.code == KeyCode::Char && (key.mods & kModAlt)) return AltLetter(key.ch);
  if (key.code == KeyCode::F1 && key.mods == 0) return {TerminalKey::Help};
  std::uint8_t code = CharacterCode(key);
  // Code 0 stands for "no character", so a zero byte is not sent; F1 with a modifier ends here too
  // and does nothing.
  return code != 0 ? Send(code) : TerminalKeyAction{};
}

std::uint8_t PromptAnswer(const KeyInput& key) {
  std::uint8_t code = CharacterCode(key);
  return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 'a' + 'A') : code;
}

}  // namespace kelvo
