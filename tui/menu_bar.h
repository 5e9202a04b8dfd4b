// The menu bar: one row at the top with the top menus. F10 and cmMenu open
// it, Alt and the hot letter of a top item drops that menu from anywhere
// (the bar pre-processes keys), and the shortcut keys of its items send
// their commands from anywhere while it is closed (it post-processes them).
//
// While open the bar runs its own loop as the application's top modal view,
// so the help context (and with it the status line) follows the highlighted
// item; the application's Close input (cancel) closes it. The chosen command
// is put as a command event for the application after the menu has closed.
#pragma once

#include <vector>

#include "tui/menu_box.h"
#include "tui/menu_item.h"
#include "tui/view.h"

namespace kelvo::tui {

class MenuBar : public View {
 public:
  MenuBar(const Rect& bounds, std::vector<MenuItem> menus);
  ~MenuBar() override;

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  HelpContext GetHelpCtx() const override;

  // Opens the bar with top menu `top` highlighted, dropped down when `drop`,
  // and returns when the menu has closed: the chosen command, or 0.
  Command Run(int top, bool drop);

  const std::vector<MenuItem>& Menus() const { return menus_; }
  bool IsOpen() const { return running_; }
  // Screen column where top menu i's highlight begins.
  int TopItemX(int i) const;
  int TopItemAt(Point global) const;

 private:
  void HandleSessionEvent(Event& event);
  void HandleSessionKey(const Event& event);
  void HandleSessionMouse(const Event& event);
  void SelectTop(int index, bool drop);
  void DropTop();
  void OpenSubmenu(const MenuItem& item, const MenuBox& parent);
  void CloseBoxesFrom(std::size_t level);
  // Opens a submenu or chooses the command of an item.
  void Activate(const MenuItem& item, const MenuBox* from);
  void Choose(Command command);
  void Finish() { done_ = true; }

  std::vector<MenuItem> menus_;
  std::vector<MenuBox*> boxes_;  // open boxes, outermost first; owned by the application
  int barSel_ = 0;
  bool running_ = false;
  bool done_ = false;
  Command chosen_ = 0;
  bool hasForwarded_ = false;
  Event forwarded_;  // a command that arrived while the menu was open
};

}  // namespace kelvo::tui
