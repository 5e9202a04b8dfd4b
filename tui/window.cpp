/*
 * Draws a framed window and turns mouse, command and key events into moving, resizing, zooming,
 * closing and selecting. HandleEvent settles clicks on the title row and the grow corner itself,
 * hands the rest to Group::HandleEvent, and then acts on commands, Tab and number broadcasts as
 * that call left them. The icon columns painted by DrawFrame appear again as hit tests in
 * HandleEvent, so the two have to change together. zoomRect_ carries the earlier bounds from one
 * Zoom to the next.
 */
#include "tui/window.h"

#include <string>

#include "tui/application.h"

namespace kelvo::tui {

Window::Window(const Rect& bounds, std::string title, int number)
    : Group(bounds), title_(std::move(title)), number_(number), zoomRect_(bounds) {
  SetOptions(Options() | ofSelectable | ofTopSelect);
  SetState(sfShadow, true);
  SetGrowMode(0);
}

void Window::SizeLimits(Point& min, Point& max) const {
  Group::SizeLimits(min, max);
  // Only the minimum is replaced; the maximum stays as Group set it. DragGrow clamps to both.
  min = {16, 6};
}

void Window::DrawFrame(Canvas& c) {
  int w = Size().x, h = Size().y;
  // While the window is dragged, active is false: the frame turns to single lines and drops its
  // icons, but the dragging flag keeps it in the active colour.
  bool active = GetState(sfSelected) && !GetState(sfDragging);
  bool dragging = GetState(sfDragging);
  std::uint8_t fa = Color(active || dragging ? Role::FrameActive : Role::FramePassive);
  std::uint8_t icon = Color(Role::FrameIcon);
  // Double lines when active, single otherwise.
  std::uint8_t tl = active ? 0xC9 : 0xDA, tr = active ? 0xBB : 0xBF, bl = active ? 0xC8 : 0xC0,
               br = active ? 0xBC : 0xD9, hz = active ? 0xCD : 0xC4, vt = active ? 0xBA : 0xB3;
  c.Put(0, 0, tl, fa);
  c.Put(w - 1, 0, tr, fa);
  c.Put(0, h - 1, bl, fa);
  c.Put(w - 1, h - 1, br, fa);
  for (int x = 1; x < w - 1; ++x) {
    c.Put(x, 0, hz, fa);
    c.Put(x, h - 1, hz, fa);
  }
  for (int y = 1; y < h - 1; ++y) {
    c.Put(0, y, vt, fa);
    c.Put(w - 1, y, vt, fa);
  }
  if (!title_.empty()) {
    // With w = 30 a long title is cut to 20 characters, 22 with its two blanks, and covers columns
    // 4 to 25. The close and zoom brackets drawn later land on those blanks, not on letters.
    int maxLen = w - 10;
    if (maxLen < 0) maxLen = 0;
    std::string t = " " + title_.substr(0, static_cast<std::size_t>(maxLen)) + " ";
    int x = (w - static_cast<int>(t.size())) / 2;
    if (x < 1) x = 1;
    c.Text(x, 0, t, fa);
  }
  if (number_ > 0 && number_ < 10)
    c.Put(w - 4 - ((flags_ & wfZoom) ? 4 : 0), 0, static_cast<std::uint8_t>('0' + number_), fa);
  if (active) {
    if (flags_ & wfClose) {
      c.Put(2, 0, '[', fa);
      c.Put(3, 0, 0xFE, icon);
      c.Put(4, 0, ']', fa);
    }
    if (flags_ & wfZoom) {
      // The zoomed state is not stored; it is the same comparison of bounds that Zoom makes.
      bool zoomed = Owner() && Bounds() == Owner()->Extent();
      c.Put(w - 5, 0, '[', fa);
      c.Put(w - 4, 0, zoomed ? 0x12 : 0x18, icon);
      c.Put(w - 3, 0, ']', fa);
    }
    if (flags_ & wfGrow) {
      c.Put(w - 2, h - 1, 0xC4, icon);
      c.Put(w - 1, h - 1, 0xD9, icon);
    }
  }
}

void Window::Draw(Canvas& canvas) {
  canvas.Fill(Extent(), ' ', Color(Role::FramePassive));
  DrawFrame(canvas);
  DrawChildren(canvas);
}

void Window::Close() {
  // A modal window is only told to end: it is not removed here, and the Valid check below is not
  // made.
  if (GetState(sfModal)) {
    EndModal(cmCancel);
    return;
  }
  if (!Valid(cmClose)) return;
  Group* owner = Owner();
  if (!owner) return;  // closed already
  // The window's own handler is still running: the top of the tree keeps it
  // until the event has been handled.
  Group* root = owner;
  while (root->Owner()) root = root->Owner();
  root->Retire(owner->Remove(this));
}

void Window::Zoom() {
  if (!Owner()) return;
  Rect full = Owner()->Extent();
  // A window moved or resized after zooming no longer fills its owner, so the next Zoom saves the
  // new bounds and enlarges it again instead of restoring.
  if (Bounds() != full) {
    zoomRect_ = Bounds();
    ChangeBounds(full);
  } else {
    ChangeBounds(zoomRect_);
  }
}

void Window::DragMove(Event& event) {
  // The offset of the click inside the window is kept, so the same cell stays under the mouse
  // during the move.
  Point grab = MakeLocal(event.mouse.where);
  SetState(sfDragging, true);
  Event e;
  while (NextDragEvent(e)) {
    Point p = Owner()->MakeLocal(e.mouse.where) - grab;
    // With an extent of 0 to 80, a window 40 wide can go from x = -38 to x = 78, which leaves two
    // of its columns inside.
    Rect limit = Owner()->Extent();
    // Keep the title bar inside the owner.
    p.x = std::max(limit.a.x - Size().x + 2, std::min(p.x, limit.b.x - 2));
    p.y = std::max(limit.a.y, std::min(p.y, limit.b.y - 1));
    MoveTo(p.x, p.y);
  }
  SetState(sfDragging, false);
}

void Window::DragGrow(Event&) {
  SetState(sfDragging, true);
  Event e;
  Point min, max;
  SizeLimits(min, max);
  while (NextDragEvent(e)) {
    Point p = Owner()->MakeLocal(e.mouse.where);
    // The cell under the mouse becomes the last column: with the left edge at 10 and the mouse at
    // 49 the width is 40. The minimum is applied last, so it wins over the maximum.
    int w = std::max(min.x, std::min(max.x, p.x - Bounds().a.x + 1));
    int h = std::max(min.y, std::min(max.y, p.y - Bounds().a.y + 1));
    ChangeBounds(Rect(Bounds().a.x, Bounds().a.y, Bounds().a.x + w, Bounds().a.y + h));
  }
  SetState(sfDragging, false);
}

void Window::HandleEvent(Event& event) {
  if (event.what == EventKind::MouseDown) {
    // A modal window also sees the clicks beside it; they are not its own.
    if (!MouseInView(event.mouse.where)) {
      ClearEvent(event);
      return;
    }
    Point local = MakeLocal(event.mouse.where);
    // A passive window shows no icons: the click that selects it only selects.
    bool wasActive = GetState(sfSelected);
    if (!wasActive) Select();
    if (local.y == 0) {
      if (wasActive && (flags_ & wfClose) && local.x >= 2 && local.x <= 4) {
        ClearEvent(event);
        Close();
        return;
      }
      if (wasActive && (flags_ & wfZoom) && local.x >= Size().x - 5 && local.x <= Size().x - 3) {
        ClearEvent(event);
        Zoom();
        return;
      }
      // Unlike the icons, a double click on the title row also zooms a window that was passive.
      if (event.mouse.doubleClick && (flags_ & wfZoom)) {
        ClearEvent(event);
        Zoom();
        return;
      }
      if (flags_ & wfMove) DragMove(event);
      ClearEvent(event);
      return;
    }
    if (wasActive && (flags_ & wfGrow) && local.y == Size().y - 1 && local.x >= Size().x - 2) {
      DragGrow(event);
      ClearEvent(event);
      return;
    }
  }
  // The children come first; the tests below read the event again and see what they left of it.
  Group::HandleEvent(event);
  if (event.what == EventKind::Command) {
    switch (event.message.command) {
      case cmClose:
        // A null info addresses whichever window receives the command; a command that names
        // another window is left uncleared.
        if ((flags_ & wfClose) && (event.message.info == nullptr || event.message.info == this)) {
          ClearEvent(event);
          Close();
        }
        return;
      case cmZoom:
        if ((flags_ & wfZoom) && (event.message.info == nullptr || event.message.info == this)) {
          ClearEvent(event);
          Zoom();
        }
        return;
      default:
        break;
    }
  } else if (event.what == EventKind::KeyDown) {
    if (event.IsKey(KeyCode::Tab)) {
      SelectNext(false);
      ClearEvent(event);
    } else if (event.IsKey(KeyCode::Tab, kModShift)) {
      SelectNext(true);
      ClearEvent(event);
    }
  } else if (event.what == EventKind::Broadcast && event.message.command == cmSelectWindowNum &&
             event.message.info == reinterpret_cast<void*>(static_cast<std::intptr_t>(number_)) &&
             number_ > 0) {
    // The number travels as the info pointer's own value, with no object behind it. The test for
    // number_ > 0 keeps unnumbered windows from answering a null info.
    Select();
    ClearEvent(event);
  }
}

}  // namespace kelvo::tui
