// Events that travel through the view tree: keys and commands along the
// focused chain (with pre- and post-processing views), mouse events to the
// view under the pointer, broadcasts to every subview.
#pragma once

#include <cstdint>

#include "platform/input.h"
#include "tui/commands.h"
#include "tui/geometry.h"

namespace kelvo::tui {

enum class EventKind : std::uint8_t {
  Nothing,
  KeyDown,
  MouseDown,
  MouseUp,
  MouseMove,
  MouseAuto,  // repeated while a button is held
  MouseWheel,
  Command,
  Broadcast,
};

struct Event {
  EventKind what = EventKind::Nothing;
  KeyInput key;
  struct Mouse {
    Point where;  // screen coordinates
    std::uint8_t buttons = 0;
    bool doubleClick = false;
    int wheel = 0;  // -1 up, +1 down
  } mouse;
  struct Message {
    Command command = 0;
    void* info = nullptr;
  } message;

  bool IsKey(KeyCode code, std::uint8_t mods = 0) const {
    return what == EventKind::KeyDown && key.code == code && key.mods == mods;
  }
  bool IsChar(std::uint8_t ch) const {
    return what == EventKind::KeyDown && key.code == KeyCode::Char && key.ch == ch && key.mods == 0;
  }
  bool IsAlt(char letter) const {
    return what == EventKind::KeyDown && key.code == KeyCode::Char && (key.mods & kModAlt) &&
           key.ch == static_cast<std::uint8_t>(letter | 0x20);
  }
  bool IsCtrl(char letter) const {
    return what == EventKind::KeyDown && key.code == KeyCode::Char && key.mods == kModCtrl &&
           key.ch == static_cast<std::uint8_t>((letter | 0x20) - 'a' + 1);
  }
  bool IsCommand(Command c) const { return what == EventKind::Command && message.command == c; }
  bool IsBroadcast(Command c) const { return what == EventKind::Broadcast && message.command == c; }
  bool IsMouse() const {
    return what == EventKind::MouseDown || what == EventKind::MouseUp ||
           what == EventKind::MouseMove || what == EventKind::MouseAuto ||
           what == EventKind::MouseWheel;
  }
  void Clear() { what = EventKind::Nothing; }

  static Event MakeCommand(Command c, void* info = nullptr) {
    Event e;
    e.what = EventKind::Command;
    e.message = {c, info};
    return e;
  }
  static Event MakeBroadcast(Command c, void* info = nullptr) {
    Event e;
    e.what = EventKind::Broadcast;
    e.message = {c, info};
    return e;
  }
  static Event MakeKey(KeyInput k) {
    Event e;
    e.what = EventKind::KeyDown;
    e.key = k;
    return e;
  }
};

// The framework's translation of control keys to movement keys, which
// editing views apply first: Ctrl+S left, Ctrl+D right, Ctrl+E up, Ctrl+X
// down, Ctrl+A home, Ctrl+F end, Ctrl+G delete, Ctrl+V insert, Ctrl+H
// backspace, Ctrl+R page up, Ctrl+C page down.
KeyInput CtrlToArrow(KeyInput k);

}  // namespace kelvo::tui
