/*
 * Keeps a list of child views, routes events to them, draws them and runs modal loops. The order
 * of children_ governs drawing, Tab movement, mouse hits and the layout of data records, so moving
 * a view to the front affects all four. children_ holds plain pointers to owned and borrowed views
 * alike, while owned_ holds just those the group must destroy. Keys and commands go around
 * current_, mouse events go to the topmost view hit, and broadcasts go through the list. ExecView
 * brackets a view's Execute with the modal setup and restores the earlier current view afterwards.
 */
#include "tui/group.h"

#include <algorithm>

#include "tui/application.h"
#include "tui/data_record.h"

namespace kelvo::tui {

Group::Group(const Rect& bounds) : View(bounds) {}

Group::~Group() {
  // Borrowed views outlive the group's list; owned ones die with it.
  for (View* v : children_) v->owner_ = nullptr;
}

// Centring uses the group's size at this moment: a view 30 wide in a group 80 wide starts at
// column 25. The view joins children_ before SetCurrent, because BringToFront has to find it
// there.
void Group::Attach(View* view) {
  view->owner_ = this;
  if (view->Options() & ofCenterX) {
    int w = view->Bounds().Width();
    int x = (Size().x - w) / 2;
    view->bounds_ = Rect(x, view->Bounds().a.y, x + w, view->Bounds().b.y);
  }
  if (view->Options() & ofCenterY) {
    int h = view->Bounds().Height();
    int y = (Size().y - h) / 2;
    view->bounds_ = Rect(view->Bounds().a.x, y, view->Bounds().b.x, y + h);
  }
  children_.push_back(view);
  if (view->Selectable() && (!current_ || (view->Options() & ofTopSelect))) SetCurrent(view);
  DrawView();
}

View* Group::InsertView(std::unique_ptr<View> view) {
  View* raw = view.get();
  owned_.push_back(std::move(view));
  Attach(raw);
  return raw;
}

View* Group::InsertBorrowed(View* view) {
  Attach(view);
  return view;
}

// Returns null both for a view that is not a child and for a borrowed one, which is merely
// detached.
std::unique_ptr<View> Group::Remove(View* view) {
  auto it = std::find(children_.begin(), children_.end(), view);
  if (it == children_.end()) return nullptr;
  // The view gives up focus and selection while it still has its owner. Clearing current_ here
  // also keeps the later SetCurrent from touching the removed view.
  if (current_ == view) {
    view->SetState(sfFocused, false);
    view->SetState(sfSelected, false);
    current_ = nullptr;
  }
  children_.erase(it);
  view->owner_ = nullptr;
  DrawView();
  if (!current_) {
    // The front-most selectable view takes over.
    for (auto r = children_.rbegin(); r != children_.rend(); ++r) {
      if ((*r)->Selectable()) {
        SetCurrent(*r);
        break;
      }
    }
  }
  auto o = std::find_if(owned_.begin(), owned_.end(), [&](auto& p) { return p.get() == view; });
  if (o == owned_.end()) return nullptr;
  std::unique_ptr<View> out = std::move(*o);
  owned_.erase(o);
  return out;
}

// An owned view dies when the returned pointer is dropped; a borrowed one is detached and stays
// alive.
void Group::Destroy(View* view) { Remove(view); }

void Group::Retire(std::unique_ptr<View> view) {
  if (view) retired_.push_back(std::move(view));
}

void Group::BringToFront(View* view) {
  auto it = std::find(children_.begin(), children_.end(), view);
  // A view already in front needs neither a move nor a redraw.
  if (it == children_.end() || it + 1 == children_.end()) return;
  children_.erase(it);
  children_.push_back(view);
  DrawView();
}

// The old view loses focus before selection, and the new one gains selection before focus. Focus
// is passed on only while the group itself has it. Null leaves the group without a current view.
void Group::SetCurrent(View* view) {
  if (current_ == view) return;
  View* old = current_;
  if (old) {
    if (GetState(sfFocused)) old->SetState(sfFocused, false);
    old->SetState(sfSelected, false);
  }
  current_ = view;
  if (view) {
    if (view->Options() & ofTopSelect) BringToFront(view);
    view->SetState(sfSelected, true);
    if (GetState(sfFocused)) view->SetState(sfFocused, true);
  }
}

// Goes round the list once and ends at the starting view, so a lone selectable current view yields
// true. Without a current view the search starts from index 0, which is then tried last.
bool Group::FocusNext(bool backward) {
  if (children_.empty()) return false;
  int n = static_cast<int>(children_.size());
  int start = 0;
  auto it = std::find(children_.begin(), children_.end(), current_);
  if (it != children_.end()) start = static_cast<int>(it - children_.begin());
  for (int step = 1; step <= n; ++step) {
    // Adding n * 2 keeps the dividend from going negative: with four views, going back from index
    // 0 gives (0 - 1 + 8) % 4 = 3.
    int i = backward ? (start - step + n * 2) % n : (start + step) % n;
    View* v = children_[static_cast<std::size_t>(i)];
    if (v->Selectable()) {
      if (v == current_) return true;
      return v->Focus();
    }
  }
  return false;
}

void Group::SelectNext(bool backward) { FocusNext(backward); }

// Iterates over a copy, so fn may insert or remove children; it must not destroy a view that is
// still to be visited.
void Group::ForEach(const std::function<void(View&)>& fn) const {
  for (View* v : std::vector<View*>(children_)) fn(*v);
}

// Walks the live list, so pred must not change the children.
View* Group::FirstThat(const std::function<bool(View&)>& pred) const {
  for (View* v : children_)
    if (pred(*v)) return v;
  return nullptr;
}

Command Group::ExecView(View* view) {
  if (!view) return cmCancel;
  Application* app = App();
  bool inserted = false;
  // Saved before the insertion, which may itself change the current view.
  View* saveCurrent = current_;
  if (!view->Owner()) {
    InsertBorrowed(view);
    inserted = true;
  }
  if (view->Owner() == this && view->Selectable()) SetCurrent(view);
  view->SetState(sfModal, true);
  // Controls built before the view had an owner follow the command set now
  // (a greyed button then gives up the focus).
  Event sync = Event::MakeBroadcast(cmCommandSetChanged);
  view->HandleEvent(sync);
  if (app) app->PushModal(view);
  Command result = view->Execute();
  if (app) app->PopModal(view);
  view->SetState(sfModal, false);
  if (inserted) Remove(view);
  // The saved view may have been removed during the modal run, so it is looked up before it is
  // selected again.
  if (saveCurrent && std::find(children_.begin(), children_.end(), saveCurrent) != children_.end())
    SetCurrent(saveCurrent);
  return result;
}

// Runs until a handler sets a nonzero endState_ and Valid accepts it. A refusal resets the state
// and the loop goes on, so a child can keep a dialog open. Without an application there are no
// events to wait for, and the result is cmCancel.
Command Group::Execute() {
  Application* app = App();
  if (!app) return cmCancel;
  do {
    endState_ = 0;
    do {
      Event e;
      app->GetEvent(e);
      HandleEvent(e);
      if (e.what != EventKind::Nothing) app->EventError(e);
    } while (endState_ == 0);
  } while (!Valid(endState_));
  return endState_;
}

void Group::Draw(Canvas& canvas) { DrawChildren(canvas); }

void Group::DrawChildren(Canvas& canvas) {
  for (View* v : children_) {
    if (!v->Visible()) continue;
    Canvas sub = canvas.Sub(v->Bounds());
    v->Draw(sub);
    if (v->GetState(sfShadow)) {
      // A shadow two columns to the right and one row below darkens what lies there.
      const Rect& b = v->Bounds();
      Canvas shade = canvas.Sub(Rect(0, 0, Size().x, Size().y));
      for (int y = b.a.y + 1; y <= b.b.y; ++y)
        for (int x = b.a.x + 2; x < b.b.x + 2; ++x) {
          // Skip the cells under the view itself. For a view from (10,5) to (20,8) this leaves
          // columns 20 and 21 in rows 6 and 7, and columns 12 to 21 in row 8. Later children are
          // drawn over the shadow.
          if (y < b.b.y && x < b.b.x) continue;
          shade.PutAttr(x, y, attr::kShadow);
        }
    }
  }
}

void Group::Broadcast(Event& event) {
  std::vector<View*> snapshot = children_;
  for (View* v : snapshot) {
    if (event.what == EventKind::Nothing) break;
    // A handler may have removed this view since the copy was made, so it is called only if it is
    // still a child.
    if (std::find(children_.begin(), children_.end(), v) == children_.end()) continue;
    v->HandleEvent(event);
  }
}

// Offers the event in three passes until one clears it. The current view is left out of the outer
// passes so that it isn't served twice, and phase_ lets a handler ask which pass it is in.
void Group::RouteFocused(Event& event) {
  std::vector<View*> snapshot = children_;
  phase_ = Phase::PreProcess;
  for (View* v : snapshot) {
    if (event.what == EventKind::Nothing) break;
    if ((v->Options() & ofPreProcess) && v != current_ && v->Visible()) v->HandleEvent(event);
  }
  phase_ = Phase::Focused;
  if (event.what != EventKind::Nothing && current_ && !current_->GetState(sfDisabled))
    current_->HandleEvent(event);
  phase_ = Phase::PostProcess;
  for (View* v : snapshot) {
    if (event.what == EventKind::Nothing) break;
    if ((v->Options() & ofPostProcess) && v != current_ && v->Visible()) v->HandleEvent(event);
  }
  phase_ = Phase::Focused;
}

// Searches from the front. Hidden and disabled views are passed over, so a click there can reach a
// view beneath.
void Group::RoutePositional(Event& event) {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    View* v = *it;
    if (!v->Visible() || v->GetState(sfDisabled)) continue;
    if (v->MouseInView(event.mouse.where)) {
      v->HandleEvent(event);
      // Leave at once: the handler may have reordered children_ and invalidated the iterator.
      // Views beneath don't get the event even if it was not used.
      return;
    }
  }
}

void Group::HandleEvent(Event& event) {
  View::HandleEvent(event);
  switch (event.what) {
    case EventKind::Nothing:
      return;
    case EventKind::KeyDown:
    case EventKind::Command:
      RouteFocused(event);
      return;
    case EventKind::Broadcast:
      Broadcast(event);
      return;
    default:
      if (event.IsMouse()) RoutePositional(event);
      return;
  }
}

void Group::SetState(std::uint16_t flag, bool enable) {
  View::SetState(flag, enable);
  // Focus follows the current child alone, while the active state goes to all children.
  if ((flag & sfFocused) && current_) current_->SetState(sfFocused, enable);
  if (flag & sfActive)
    for (View* v : children_) v->SetState(sfActive, enable);
}

void Group::ChangeBounds(const Rect& bounds) {
  // The differences must be taken before View::ChangeBounds replaces the old bounds. A plain move
  // gives 0 for both and leaves the children alone.
  int dx = bounds.Width() - Bounds().Width();
  int dy = bounds.Height() - Bounds().Height();
  View::ChangeBounds(bounds);
  if (dx || dy)
    for (View* v : children_) v->CalcBounds(dx, dy);
}

HelpContext Group::GetHelpCtx() const {
  HelpContext h = current_ ? current_->GetHelpCtx() : hcNoContext;
  return h != hcNoContext ? h : View::GetHelpCtx();
}

bool Group::Valid(Command command) {
  for (View* v : children_)
    if (!v->Valid(command)) return false;
  return true;
}

std::size_t Group::DataSize() const {
  std::size_t n = 0;
  for (View* v : children_) n += v->DataSize();
  return n;
}

void Group::GetData(ByteSpan record) {
  CheckRecordSize("group data", record.size(), DataSize());
  std::size_t at = 0;
  // Slices follow the child order: sizes 2, 0 and 4 give offset 0, no slice, and offset 2. SetData
  // walks the same way, so the order must not change between the two calls.
  for (View* v : children_) {
    std::size_t n = v->DataSize();
    if (n == 0) continue;
    v->GetData(record.subspan(at, n));
    at += n;
  }
}

void Group::SetData(ConstByteSpan record) {
  CheckRecordSize("group data", record.size(), DataSize());
  std::size_t at = 0;
  for (View* v : children_) {
    std::size_t n = v->DataSize();
    if (n == 0) continue;
    v->SetData(record.subspan(at, n));
    at += n;
  }
}

}  // namespace kelvo::tui
