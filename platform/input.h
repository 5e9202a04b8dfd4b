// Input as the program receives it, whatever the source: keys and mouse
// events of the real terminal (decoded from its bytes) or of a test script.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelvo {

enum class KeyCode : std::uint8_t {
  None,
  Char,  // a character: ch holds its CP437 code (1..26 with Ctrl for Ctrl-letters)
  Enter,
  Tab,
  Backspace,
  Esc,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PgUp,
  PgDn,
  Ins,
  Del,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

enum KeyMod : std::uint8_t { kModShift = 1, kModCtrl = 2, kModAlt = 4 };

struct KeyInput {
  KeyCode code = KeyCode::None;
  std::uint8_t ch = 0;    // for Char: the character; Alt-letters carry the lower-case letter
  std::uint8_t mods = 0;  // KeyMod bits
  bool operator==(const KeyInput&) const = default;
};

enum MouseButton : std::uint8_t { kButtonLeft = 1, kButtonRight = 2, kButtonMiddle = 4 };

struct MouseInput {
  enum class Kind : std::uint8_t { Down, Up, Move, WheelUp, WheelDown };
  Kind kind = Kind::Down;
  int x = 0;  // screen column 0..79 of the program's 80 x 25 screen
  int y = 0;
  std::uint8_t buttons = 0;  // buttons held (for Down: including the one pressed)
  bool doubleClick = false;
  bool operator==(const MouseInput&) const = default;
};

struct InputEvent {
  enum class Kind : std::uint8_t { Key, Mouse, Resize, Close };
  Kind kind = Kind::Key;
  KeyInput key;
  MouseInput mouse;
  bool operator==(const InputEvent&) const = default;
};

// Close asks the program to end (hang-up, SIGTERM, the end of a test
// script); the application turns it into cancel for the open dialog or quit.
class EventSource {
 public:
  virtual ~EventSource() = default;
  // Waits up to timeoutMs (negative: forever) for the next event.
  virtual std::optional<InputEvent> Wait(int timeoutMs) = 0;
  // The next event already taken in (read with those Wait returned), without
  // looking for more; nullopt when none waits. A source that keeps none
  // looks without waiting.
  virtual std::optional<InputEvent> Queued() { return Wait(0); }
  // Makes the Wait in progress, or the next one, return at once without an
  // event, as if its time had run out; any thread may call it. A source
  // that cannot be woken (a test script) ignores it.
  virtual void Wake() {}
  // While passed, Ctrl-C arrives as the key Ctrl-C (for a program on a
  // serial line) instead of asking the program to end.
  virtual void PassInterruptKey(bool) {}
};

// Helpers to build keys.
inline KeyInput Key(KeyCode code, std::uint8_t mods = 0) { return KeyInput{code, 0, mods}; }
inline KeyInput CharKey(std::uint8_t ch) { return KeyInput{KeyCode::Char, ch, 0}; }
inline KeyInput AltKey(char letter) {
  return KeyInput{KeyCode::Char, static_cast<std::uint8_t>(letter | 0x20), kModAlt};
}
inline KeyInput CtrlKey(char letter) {
  return KeyInput{KeyCode::Char, static_cast<std::uint8_t>((letter | 0x20) - 'a' + 1), kModCtrl};
}

}  // namespace kelvo
