/*
 * Builds the menu tree and searches it by shortcut key, by hot letter or for the next item to
 * highlight. The searches skip separators but do not look at whether a command is enabled, so
 * callers must check that.
 */
#include "tui/menu_item.h"

#include <cctype>

#include "tui/canvas.h"

namespace kelvo::tui {

MenuItem MenuCommand(std::string text, Command command, HelpContext helpCtx, KeyInput key,
                     std::string shortcutText) {
  MenuItem m;
  m.text = std::move(text);
  m.command = command;
  m.helpCtx = helpCtx;
  m.key = key;
  m.shortcutText = std::move(shortcutText);
  return m;
}

// With an empty list the result does not count as a submenu and behaves as a plain item with
// command 0.
MenuItem SubMenu(std::string text, HelpContext helpCtx, std::vector<MenuItem> items) {
  MenuItem m;
  m.text = std::move(text);
  m.helpCtx = helpCtx;
  m.submenu = std::move(items);
  return m;
}

MenuItem MenuSeparator() {
  MenuItem m;
  m.separator = true;
  return m;
}

// The pointer leads into the given tree and is valid only while that tree is unchanged. If two
// items share a key, the first one wins even when it is disabled.
const MenuItem* FindShortcut(const std::vector<MenuItem>& items, KeyInput key) {
  if (key.code == KeyCode::None) return nullptr;
  for (const MenuItem& m : items) {
    if (m.IsSeparator()) continue;
    if (m.IsSubmenu()) {
      if (const MenuItem* found = FindShortcut(m.submenu, key)) return found;
    } else if (m.HasKey() && m.key == key) {
      return &m;
    }
  }
  return nullptr;
}

int FindHotLetter(const std::vector<MenuItem>& items, char letter) {
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (up == 0) return -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i].IsSeparator() && HotLetter(items[i].text) == up) return static_cast<int>(i);
  }
  return -1;
}

int NextSelectable(const std::vector<MenuItem>& items, int from, int step) {
  int n = static_cast<int>(items.size());
  if (n == 0) return -1;
  for (int k = 1; k <= n; ++k) {
    // The remainder of a negative number is negative in C++, hence the added n. With three items,
    // going back from 0 gives -1, then 2. At k equal to n the search is back at its start.
    int i = ((from + step * k) % n + n) % n;
    if (!items[static_cast<std::size_t>(i)].IsSeparator()) return i;
  }
  return -1;
}

}  // namespace kelvo::tui
