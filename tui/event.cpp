/*
 * Translates control characters to movement and editing keys in one stateless switch.
 */
#include "tui/event.h"

namespace kelvo::tui {

KeyInput CtrlToArrow(KeyInput k) {
  if (k.code != KeyCode::Char || k.mods != kModCtrl) return k;
  switch (k.ch) {
    // Control characters are the letter's code less 0x40: 'S' is 0x53, so Ctrl+S arrives as 0x13.
    // Ctrl held with another modifier has already been returned unchanged.
    case 'S' - '@':
      return Key(KeyCode::Left);
    case 'D' - '@':
      return Key(KeyCode::Right);
    case 'E' - '@':
      return Key(KeyCode::Up);
    case 'X' - '@':
      return Key(KeyCode::Down);
    case 'A' - '@':
      return Key(KeyCode::Home);
    case 'F' - '@':
      return Key(KeyCode::End);
    case 'G' - '@':
      return Key(KeyCode::Del);
    case 'V' - '@':
      return Key(KeyCode::Ins);
    case 'H' - '@':
      return Key(KeyCode::Backspace);
    case 'R' - '@':
      return Key(KeyCode::PgUp);
    case 'C' - '@':
      return Key(KeyCode::PgDn);
    default:
      return k;
  }
}

}  // namespace kelvo::tui
