/*
 * Draws the row of top menus and turns keys, clicks and commands into a menu session. HandleEvent
 * only decides whether to start one; Run then loops, feeding events to the HandleSession methods
 * until Finish sets done_. The open path is held in barSel_ and in boxes_, a stack whose last box
 * takes the keys, and a box is opened from the selection of the box before it. A choice is stored
 * in chosen_ and posted only after the boxes are gone and the bar is no longer modal.
 */
#include "tui/menu_bar.h"

#include <memory>

#include "tui/application.h"

namespace kelvo::tui {

MenuBar::MenuBar(const Rect& bounds, std::vector<MenuItem> menus)
    : View(bounds), menus_(std::move(menus)) {
  AddOptions(ofPreProcess | ofPostProcess);
  SetGrowMode(gfGrowHiX);
}

MenuBar::~MenuBar() { CloseBoxesFrom(0); }

// Each title takes its marked length plus a blank on either side, and the row starts at column 1.
// With marked lengths 4 and 4 the highlights begin at local columns 1 and 7. The result is in
// screen coordinates, so Draw has to subtract the bar's origin.
int MenuBar::TopItemX(int i) const {
  int x = 1;
  for (int k = 0; k < i && k < static_cast<int>(menus_.size()); ++k)
    x += MarkedLength(menus_[static_cast<std::size_t>(k)].text) + 2;
  return MakeGlobal({x, 0}).x;
}

// The ranges are half open and touch each other, so a column belongs to at most one title. Column
// 0 and the space after the last title give -1.
int MenuBar::TopItemAt(Point global) const {
  if (!MouseInView(global)) return -1;
  for (int i = 0; i < static_cast<int>(menus_.size()); ++i) {
    int x = TopItemX(i);
    int w = MarkedLength(menus_[static_cast<std::size_t>(i)].text) + 2;
    if (global.x >= x && global.x < x + w) return i;
  }
  return -1;
}

void MenuBar::Draw(Canvas& c) {
  c.Fill(Extent(), ' ', attr::kMenuNormal);
  Point origin = MakeGlobal({0, 0});
  for (int i = 0; i < static_cast<int>(menus_.size()); ++i) {
    const MenuItem& m = menus_[static_cast<std::size_t>(i)];
    bool sel = running_ && i == barSel_;
    bool enabled = MenuItemEnabled(*this, m);
    std::uint8_t normal = sel ? (enabled ? attr::kMenuSelected : attr::kMenuSelectedDisabled)
                              : (enabled ? attr::kMenuNormal : attr::kMenuDisabled);
    // A disabled title shows its hot letter in the same colour as the rest of the text.
    std::uint8_t hot = enabled ? (sel ? attr::kMenuSelectedShortcut : attr::kMenuShortcut) : normal;
    int x = TopItemX(i) - origin.x;
    int w = MarkedLength(m.text) + 2;
    c.Fill(Rect(x, 0, x + w, 1), ' ', normal);
    c.HotText(x + 1, 0, m.text, normal, hot);
  }
}

// While the bar is open the innermost box's highlighted item supplies the context. The top item is
// used when no box is open or the box has nothing selected, and the plain view context when the
// bar is closed.
HelpContext MenuBar::GetHelpCtx() const {
  if (!running_) return View::GetHelpCtx();
  if (!boxes_.empty()) {
    const MenuBox* box = boxes_.back();
    if (box->Selected() >= 0)
      return box->Items()[static_cast<std::size_t>(box->Selected())].helpCtx;
  }
  if (barSel_ >= 0 && barSel_ < static_cast<int>(menus_.size()))
    return menus_[static_cast<std::size_t>(barSel_)].helpCtx;
  return View::GetHelpCtx();
}

void MenuBar::HandleEvent(Event& event) {
  // During a session Run fetches the events itself, so whatever is still routed here is ignored.
  if (running_) return;
  Application* app = App();
  Phase phase = Owner() ? Owner()->CurrentPhase() : Phase::Focused;
  switch (event.what) {
    case EventKind::KeyDown: {
      // F10 and Alt letters are taken before the focused view sees them, shortcuts only after it
      // has left the key alone. In the focused phase both blocks run, with the Alt letter tested
      // first.
      if (phase != Phase::PostProcess) {
        if (event.IsKey(KeyCode::F10)) {
          // The event is cleared before Run, because Run returns only when the whole session is
          // over.
          ClearEvent(event);
          Run(0, false);
          return;
        }
        if ((event.key.mods & kModAlt) && event.key.code == KeyCode::Char) {
          int i = FindHotLetter(menus_, static_cast<char>(event.key.ch));
          if (i >= 0) {
            ClearEvent(event);
            Run(i, true);
            return;
          }
        }
      }
      if (phase != Phase::PreProcess) {
        const MenuItem* m = FindShortcut(menus_, event.key);
        // A disabled item's key is left uncleared.
        if (m && MenuItemEnabled(*this, *m)) {
          ClearEvent(event);
          if (app) app->PutEvent(Event::MakeCommand(m->command));
        }
      }
      return;
    }
    case EventKind::Command:
      if (event.message.command == cmMenu) {
        ClearEvent(event);
        Run(0, false);
      }
      return;
    case EventKind::MouseDown: {
      int i = TopItemAt(event.mouse.where);
      ClearEvent(event);
      if (i >= 0) Run(i, true);
      return;
    }
    case EventKind::Broadcast:
      // Items are greyed from the current command set, so a change to it needs a redraw.
      if (event.message.command == cmCommandSetChanged) DrawView();
      return;
    default:
      return;
  }
}

// Returns 0 at once when there is no application, no menus or a session already running. An
// out-of-range top is clamped: with three menus, 5 becomes 2 and -1 becomes 0.
Command MenuBar::Run(int top, bool drop) {
  Application* app = App();
  if (!app || menus_.empty() || running_) return 0;
  running_ = true;
  done_ = false;
  chosen_ = 0;
  hasForwarded_ = false;
  barSel_ = std::max(0, std::min(top, static_cast<int>(menus_.size()) - 1));
  if (drop) DropTop();
  DrawView();
  app->PushModal(this);
  while (!done_) {
    Event e;
    app->GetEvent(e);
    HandleSessionEvent(e);
  }
  app->PopModal(this);
  CloseBoxesFrom(0);
  // Must be reset before the redraw, since Draw highlights barSel_ as long as running_ is set.
  running_ = false;
  DrawView();
  // Posting comes last, so the command is queued when the boxes are destroyed and the bar is
  // closed. Choosing and forwarding each end the loop, so one session posts at most one of the two
  // events.
  if (chosen_) app->PutEvent(Event::MakeCommand(chosen_));
  if (hasForwarded_) app->PutEvent(forwarded_);
  return chosen_;
}

void MenuBar::HandleSessionEvent(Event& event) {
  switch (event.what) {
    case EventKind::KeyDown:
      HandleSessionKey(event);
      return;
    case EventKind::Command:
      // Close (cancel) and the menu command close the menu; any other command
      // (a status line key) closes it too and goes on to the application.
      if (event.message.command != cmCancel && event.message.command != cmMenu) {
        forwarded_ = event;
        hasForwarded_ = true;
      }
      Finish();
      return;
    default:
      if (event.IsMouse()) HandleSessionMouse(event);
      return;
  }
}

// Navigation works on the key after CtrlToArrow, while the final shortcut search uses the key as
// it arrived. Unmodified keys go to the innermost box if one is open, otherwise to the bar.
void MenuBar::HandleSessionKey(const Event& event) {
  KeyInput k = CtrlToArrow(event.key);
  MenuBox* box = boxes_.empty() ? nullptr : boxes_.back();
  if (k.mods == 0) {
    switch (k.code) {
      case KeyCode::Esc:
        // Esc backs out one level at a time: each press closes the innermost box, and with none
        // left it ends the session.
        if (box)
          CloseBoxesFrom(boxes_.size() - 1);
        else
          Finish();
        return;
      case KeyCode::Left:
      case KeyCode::Right:
        // Left and Right move along the bar even from a nested box, and the new menu drops only if
        // a box was open. A result of -1 is ignored by SelectTop.
        SelectTop(NextSelectable(menus_, barSel_, k.code == KeyCode::Left ? -1 : 1),
                  box != nullptr);
        return;
      case KeyCode::Up:
      case KeyCode::Down:
        if (!box) {
          DropTop();
        } else {
          int step = k.code == KeyCode::Up ? -1 : 1;
          int next = NextSelectable(box->Items(), box->Selected(), step);
          if (next >= 0) box->SetSelected(next);
        }
        return;
      case KeyCode::Home:
      case KeyCode::End:
        if (box) {
          int n = static_cast<int>(box->Items().size());
          // Starting one place outside the list makes the search begin at the first or last item,
          // skipping separators there.
          int next = k.code == KeyCode::Home ? NextSelectable(box->Items(), -1, 1)
                                             : NextSelectable(box->Items(), n, -1);
          if (next >= 0) box->SetSelected(next);
        }
        return;
      case KeyCode::Enter:
        if (box) {
          if (box->Selected() >= 0)
            Activate(box->Items()[static_cast<std::size_t>(box->Selected())], box);
        } else {
          Activate(menus_[static_cast<std::size_t>(barSel_)], nullptr);
        }
        return;
      case KeyCode::Char: {
        const std::vector<MenuItem>& items = box ? box->Items() : menus_;
        int i = FindHotLetter(items, static_cast<char>(k.ch));
        // A letter that matches nothing here may still be a shortcut, so it goes on to the search
        // at the end.
        if (i < 0) break;
        if (box) {
          // The selection must be set before Activate, because OpenSubmenu places the new box
          // level with the parent's selected row.
          box->SetSelected(i);
          Activate(items[static_cast<std::size_t>(i)], box);
        } else {
          SelectTop(i, false);
          Activate(menus_[static_cast<std::size_t>(i)], nullptr);
        }
        return;
      }
      default:
        break;
    }
  }
  if ((k.mods & kModAlt) && k.code == KeyCode::Char) {
    int i = FindHotLetter(menus_, static_cast<char>(k.ch));
    if (i >= 0) {
      SelectTop(i, true);
      return;
    }
  }
  const MenuItem* m = FindShortcut(menus_, event.key);
  if (m && MenuItemEnabled(*this, *m)) Choose(m->command);
}

// Pressing or dragging only moves the highlight and opens top menus; items in a box are activated
// on release. Boxes are tried from the innermost outwards, so where two overlap the inner one gets
// the event.
void MenuBar::HandleSessionMouse(const Event& event) {
  bool pressing = event.what == EventKind::MouseDown ||
                  ((event.what == EventKind::MouseMove || event.what == EventKind::MouseAuto) &&
                   event.mouse.buttons);
  Point where = event.mouse.where;
  // The innermost box under the pointer.
  for (std::size_t level = boxes_.size(); level-- > 0;) {
    MenuBox* box = boxes_[level];
    if (!box->MouseInView(where)) continue;
    int i = box->ItemAt(where);
    if (pressing) {
      // Deeper boxes belong to the former selection of this one, so they close before the
      // highlight moves.
      CloseBoxesFrom(level + 1);
      if (i >= 0) box->SetSelected(i);
    } else if (event.what == EventKind::MouseUp && i >= 0 && i == box->Selected()) {
      CloseBoxesFrom(level + 1);
      Activate(box->Items()[static_cast<std::size_t>(i)], box);
    }
    return;
  }
  if (MouseInView(where)) {
    int i = TopItemAt(where);
    // Holding the button on the title whose box is already open does nothing; otherwise each
    // repeated event would close and reopen it.
    if (pressing && i >= 0 && (i != barSel_ || boxes_.empty())) SelectTop(i, true);
    return;
  }
  // Only a new press outside closes the menu. Releasing or dragging there leaves it open.
  if (event.what == EventKind::MouseDown) Finish();
}

// Closes every box before barSel_ changes, because the boxes hang from the old top item. A
// negative index leaves everything as it is.
void MenuBar::SelectTop(int index, bool drop) {
  if (index < 0) return;
  CloseBoxesFrom(0);
  barSel_ = index;
  DrawView();
  if (drop) DropTop();
}

// Does nothing if a box is already open or the top item has no submenu, so callers need not check.
void MenuBar::DropTop() {
  if (!boxes_.empty()) return;
  const MenuItem& top = menus_[static_cast<std::size_t>(barSel_)];
  if (!top.IsSubmenu()) return;
  Application* app = App();
  if (!app) return;
  // One column left of the highlight lines up the texts. With the highlight at 7 the title's text
  // starts at 8; the box starts at 6 and draws its text at its own column 2, also 8.
  Point corner{std::max(0, TopItemX(barSel_) - 1), MakeGlobal({0, 1}).y};
  // The limit starts just below the bar and leaves the bottom screen row uncovered.
  Rect limit(0, corner.y, kScreenWidth, kScreenHeight - 1);
  Rect r = MenuBox::Place(top.submenu, corner, limit);
  // The application owns the box and boxes_ keeps a plain pointer. The box refers to the submenu
  // inside menus_, so that vector must not change while a box is open.
  boxes_.push_back(app->Insert(std::make_unique<MenuBox>(r, top.submenu)));
}

void MenuBar::OpenSubmenu(const MenuItem& item, const MenuBox& parent) {
  Application* app = App();
  if (!app) return;
  Rect pb = parent.Bounds();
  // The submenu's first item stands level with the item that opened it.
  Point corner{pb.b.x, parent.RowOf(parent.Selected()) - 1};
  Rect limit(0, MakeGlobal({0, 1}).y, kScreenWidth, kScreenHeight - 1);
  Rect r = MenuBox::Place(item.submenu, corner, limit);
  boxes_.push_back(app->Insert(std::make_unique<MenuBox>(r, item.submenu)));
}

// Destroys from the innermost box outwards and removes each pointer before its box goes, so boxes_
// never holds a destroyed one. Level 0 closes all of them.
void MenuBar::CloseBoxesFrom(std::size_t level) {
  Application* app = App();
  while (boxes_.size() > level) {
    MenuBox* box = boxes_.back();
    boxes_.pop_back();
    if (app) app->Destroy(box);
  }
}

// The item lives in menus_, not in a box, so it stays valid when boxes close. A disabled item does
// nothing and the menu stays open.
void MenuBar::Activate(const MenuItem& item, const MenuBox* from) {
  if (item.IsSubmenu()) {
    if (!from)
      DropTop();
    else
      OpenSubmenu(item, *from);
    return;
  }
  if (MenuItemEnabled(*this, item)) Choose(item.command);
}

void MenuBar::Choose(Command command) {
  chosen_ = command;
  Finish();
}

}  // namespace kelvo::tui
