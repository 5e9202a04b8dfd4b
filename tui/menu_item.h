// The menu tree as plain data: items with a ~hot~ letter, an optional
// shortcut (the key and the text shown at the right), a command and a help
// context; an item with a submenu opens it instead of sending a command; a
// separator is a line between items. Whether an item can be chosen follows
// the application's command set and is decided when it is drawn or chosen.
#pragma once

#include <string>
#include <vector>

#include "platform/input.h"
#include "tui/commands.h"

namespace kelvo::tui {

struct MenuItem {
  std::string text;          // "E~x~it"; empty for a separator
  std::string shortcutText;  // "Alt-X", shown at the right
  KeyInput key;              // KeyCode::None: no shortcut key
  Command command = 0;
  HelpContext helpCtx = hcNoContext;
  std::vector<MenuItem> submenu;
  bool separator = false;

  bool IsSeparator() const { return separator; }
  bool IsSubmenu() const { return !separator && !submenu.empty(); }
  bool HasKey() const { return key.code != KeyCode::None; }
};

MenuItem MenuCommand(std::string text, Command command, HelpContext helpCtx = hcNoContext,
                     KeyInput key = {}, std::string shortcutText = {});
MenuItem SubMenu(std::string text, HelpContext helpCtx, std::vector<MenuItem> items);
MenuItem MenuSeparator();

// The first item of the tree (depth first) whose shortcut key is `key`.
const MenuItem* FindShortcut(const std::vector<MenuItem>& items, KeyInput key);
// Index of the first non-separator item whose hot letter is `letter` (any
// case), or -1.
int FindHotLetter(const std::vector<MenuItem>& items, char letter);
// The next item that can be highlighted from `from` in direction `step`
// (+1/-1), wrapping round; `from` itself when there is no other; -1 when
// the list holds only separators.
int NextSelectable(const std::vector<MenuItem>& items, int from, int step);

}  // namespace kelvo::tui
