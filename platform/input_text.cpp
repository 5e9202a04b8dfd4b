/*
 * Turns input events into short text. DescribeInput picks the form by event kind and hands keys to
 * DescribeKey, which puts the modifiers in front in a fixed order and takes the rest from a name
 * table or, for characters, from CharName. Nothing is kept between calls, so equal events give
 * equal text.
 */
#include "platform/input_text.h"

#include <cstdio>

#include "platform/cp437.h"

namespace kelvo {

namespace {

// Indexed by the numeric value of KeyCode, so the order must follow that enum exactly; a code
// inserted there without a name here shifts all later names.
constexpr const char* kKeyNames[] = {"None", "Char", "Enter", "Tab",  "Backspace", "Esc",  "Up",
                                     "Down", "Left", "Right", "Home", "End",       "PgUp", "PgDn",
                                     "Ins",  "Del",  "F1",    "F2",   "F3",        "F4",   "F5",
                                     "F6",   "F7",   "F8",    "F9",   "F10",       "F11",  "F12"};

// Same rule for MouseInput::Kind.
constexpr const char* kMouseKinds[] = {"Down", "Up", "Move", "WheelUp", "WheelDown"};

std::string CharName(std::uint8_t ch, std::uint8_t mods) {
  // Ctrl-letters arrive as control codes: 3 with kModCtrl gives 'A' + 3 - 1, "C". Without the
  // modifier, 3 falls through to "0x03".
  if ((mods & kModCtrl) && ch >= 1 && ch <= 26) {
    return std::string(1, static_cast<char>('A' + ch - 1));
  }
  if (ch == ' ') return "Space";
  if (ch >= 0x21) {
    std::string text;
    AppendUtf8(text, Cp437ToUnicode(ch));
    if (mods & kModAlt) {
      // Alt-letters carry lower case but read as "Alt-X"; an ASCII letter is one UTF-8 byte, so
      // changing text[0] is enough.
      if (ch >= 'a' && ch <= 'z') text[0] = static_cast<char>(ch - 0x20);
    }
    return text;
  }
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "0x%02X", ch);
  return buffer;
}

}  // namespace

std::string DescribeKey(const KeyInput& key) {
  std::uint8_t mods = key.mods;
  std::string text;
  if (mods & kModCtrl) text += "Ctrl-";
  if (mods & kModAlt) text += "Alt-";
  if (mods & kModShift) text += "Shift-";
  auto index = static_cast<std::size_t>(key.code);
  if (key.code == KeyCode::Char) {
    text += CharName(key.ch, mods);
  } else if (index < std::size(kKeyNames)) {
    text += kKeyNames[index];
  } else {
    // A value past the table still gets a distinct text, such as "Key28", instead of a read beyond
    // its end.
    text += "Key" + std::to_string(index);
  }
  return text;
}

std::string DescribeInput(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Key:
      return DescribeKey(event.key);
    case InputEvent::Kind::Mouse: {
      const MouseInput& m = event.mouse;
      auto kind = static_cast<std::size_t>(m.kind);
      std::string text = "Mouse ";
      text += kind < std::size(kMouseKinds) ? kMouseKinds[kind] : "?";
      text += " " + std::to_string(m.x) + "," + std::to_string(m.y);
      if (m.buttons & kButtonLeft) text += " left";
      if (m.buttons & kButtonMiddle) text += " middle";
      if (m.buttons & kButtonRight) text += " right";
      if (m.doubleClick) text += " double";
      return text;
    }
    case InputEvent::Kind::Resize:
      return "Resize";
    case InputEvent::Kind::Close:
      return "Close";
  }
  return "?";
}

}  // namespace kelvo
