/*
 * Supplies the default behaviour of views: geometry, state changes, focus, and the walk up the
 * owner chain that finds the application, the window colours or the modal view. Drawing is
 * indirect: a change calls DrawView, which only invalidates the application's picture. Derived
 * handlers call HandleEvent here first and then look at what is left of the event.
 */
#include "tui/view.h"

#include "tui/application.h"
#include "tui/group.h"
#include "tui/window.h"

namespace kelvo::tui {

View::View(const Rect& bounds) : bounds_(bounds) {}

View::~View() = default;

void View::ChangeBounds(const Rect& bounds) {
  bounds_ = bounds;
  DrawView();
}

void View::MoveTo(int x, int y) {
  ChangeBounds(Rect(x, y, x + bounds_.Width(), y + bounds_.Height()));
}

// For x from 10 to 20 and dx = 5, gfGrowHiX alone stretches the view to 10..25, while both x flags
// move it to 15..25.
void View::CalcBounds(int dx, int dy) {
  Rect r = bounds_;
  if (growMode_ & gfGrowLoX) r.a.x += dx;
  if (growMode_ & gfGrowHiX) r.b.x += dx;
  if (growMode_ & gfGrowLoY) r.a.y += dy;
  if (growMode_ & gfGrowHiY) r.b.y += dy;
  if (r != bounds_) ChangeBounds(r);
}

void View::SizeLimits(Point& min, Point& max) const {
  min = {0, 0};
  max = owner_ ? owner_->Size() : Point{kScreenWidth, kScreenHeight};
}

// A view at (2, 1) in a root group at (10, 5) has its corner at (12, 6).
Point View::MakeGlobal(Point local) const {
  Point p = local + bounds_.a;
  for (const Group* g = owner_; g; g = g->Owner()) p = p + g->Bounds().a;
  return p;
}

Point View::MakeLocal(Point global) const {
  Point origin = MakeGlobal({0, 0});
  return global - origin;
}

bool View::MouseInView(Point global) const { return Extent().Contains(MakeLocal(global)); }

void View::SetState(std::uint16_t flag, bool enable) {
  std::uint16_t before = state_;
  if (enable)
    state_ |= flag;
  else
    state_ = static_cast<std::uint16_t>(state_ & ~flag);
  if (before != state_) DrawView();
  // Sent only on a real change and after state_ is updated, so receivers can query the new state.
  if ((flag & sfFocused) && owner_ && before != state_) {
    Event e = Event::MakeBroadcast(enable ? cmReceivedFocus : cmReleasedFocus, this);
    owner_->HandleEvent(e);
  }
  // A current view that is greyed or hidden hands the focus on.
  if ((flag & (sfDisabled | sfVisible)) && before != state_ && owner_ &&
      owner_->Current() == this && !Selectable())
    owner_->FocusNext(false);
}

HelpContext View::GetHelpCtx() const { return helpCtx_; }

Application* View::App() const {
  const View* v = this;
  while (v->owner_) v = v->owner_;
  return dynamic_cast<Application*>(const_cast<View*>(v));
}

// True means that nobody refused. Without an owner or ofSelectable nothing is selected, yet the
// result is still true.
bool View::Focus() {
  if (!owner_) return true;
  if (owner_->Current() == this) return true;
  if (owner_->Current() && !owner_->Current()->Valid(cmReleasedFocus)) return false;
  Select();
  return true;
}

void View::Select() {
  if (!(options_ & ofSelectable) || !owner_) return;
  owner_->SetCurrent(this);
}

void View::Draw(Canvas&) {}

void View::DrawView() {
  if (Application* app = App()) app->Invalidate();
}

Scheme View::ColorScheme() const {
  for (const Group* g = owner_; g; g = g->Owner()) {
    if (auto* w = dynamic_cast<const Window*>(g)) return w->WindowScheme();
  }
  return Scheme::Gray;
}

std::uint8_t View::Color(Role role) const { return ColorOf(ColorScheme(), role); }

void View::SetCursor(int x, int y) {
  cursor_ = {x, y};
  DrawView();
}

void View::HandleEvent(Event& event) {
  if (event.what == EventKind::MouseDown) {
    if (!GetState(sfSelected) && !GetState(sfDisabled) && (options_ & ofSelectable)) {
      // A click that only selects is used up here, so the derived handler does not act on it
      // unless ofFirstClick is set. A refused focus change also uses it up.
      if (!Focus() || !(options_ & ofFirstClick)) ClearEvent(event);
    }
  }
}

void View::ClearEvent(Event& event) { event.Clear(); }

void View::EndModal(Command command) {
  // The walk starts with this view itself and stops at the first modal one, so outer modal runs go
  // on.
  for (View* v = this; v; v = v->owner_) {
    if (v->GetState(sfModal)) {
      if (auto* g = dynamic_cast<Group*>(v)) g->EndModalWith(command);
      return;
    }
  }
}

Command View::Execute() { return cmCancel; }

bool View::Valid(Command) { return true; }

bool View::NextDragEvent(Event& event) {
  Application* app = App();
  if (!app) return false;
  // Events of other kinds are dropped while the drag lasts. The release stays in event and is not
  // put back.
  for (;;) {
    app->GetEvent(event);
    if (event.what == EventKind::MouseUp) return false;
    if (event.what == EventKind::MouseMove || event.what == EventKind::MouseAuto) return true;
    if (event.what == EventKind::KeyDown || event.what == EventKind::MouseDown) {
      // Any other input ends the drag; put it back for the loop.
      app->PutEvent(event);
      return false;
    }
  }
}

bool View::CommandEnabled(Command command) const {
  Application* app = App();
  // Outside an application every command counts as enabled.
  return !app || app->CommandEnabled(command);
}

void View::GetData(ByteSpan) {}
void View::SetData(ConstByteSpan) {}

bool SendMessage(View* receiver, EventKind what, Command command, void* info) {
  if (!receiver) return false;
  Event e;
  e.what = what;
  e.message = {command, info};
  receiver->HandleEvent(e);
  // Only a cleared event counts as handled; one rewritten into another kind gives false.
  return e.what == EventKind::Nothing;
}

}  // namespace kelvo::tui
