/*
 * Feeds every modal loop with events and keeps the screen current between them. GetEvent takes
 * queued events first, then a standing request to end, and only then waits for input, running the
 * idle work and any needed redraw before each wait. The stack of modal views decides whether a
 * request to end cancels the view on top or quits the program. Changes to the command set are only
 * flagged when made; the next idle pass announces them to the views.
 */
#include "tui/application.h"

#include <algorithm>

#include "tui/dialog.h"
#include "tui/window.h"

namespace kelvo::tui {

Application::Application(Screen& screen, EventSource& input, const Clock& clock)
    : Group(Rect(0, 0, kScreenWidth, kScreenHeight)),
      screen_(screen),
      input_(input),
      clock_(clock) {
  SetState(sfSelected | sfFocused | sfActive, true);
  auto desktop = std::make_unique<Desktop>(Rect(0, 1, kScreenWidth, kScreenHeight - 1));
  desktop->SetOptions(desktop->Options() | ofSelectable);
  desktop_ = Insert(std::move(desktop));
  SetCurrent(desktop_);
}

Application::~Application() = default;

void Application::SetMenuBar(std::unique_ptr<View> menuBar) {
  // The old bar is destroyed before the new one goes in, so a pointer to it kept elsewhere dangles
  // after this call.
  if (menuBar_) Destroy(menuBar_);
  menuBar_ = InsertView(std::move(menuBar));
}

void Application::SetStatusLine(std::unique_ptr<StatusLineView> statusLine) {
  if (statusLine_) Destroy(statusLine_);
  statusLine_ = Insert(std::move(statusLine));
}

Command Application::Run() {
  SetState(sfModal, true);
  // With the application itself at the bottom of the stack, TopView returns it when no dialog
  // runs, which is how a request to end becomes cmQuit and not cmCancel.
  PushModal(this);
  Command c = Execute();
  PopModal(this);
  SetState(sfModal, false);
  return c;
}

// Returns false when the input gives the views nothing to handle: a resize only marks the screen
// for redrawing, and the caller goes on to the next input.
bool Application::Translate(const InputEvent& in, Event& out) {
  out = Event();
  switch (in.kind) {
    case InputEvent::Kind::Key:
      out.what = EventKind::KeyDown;
      out.key = in.key;
      return true;
    case InputEvent::Kind::Mouse: {
      const MouseInput& m = in.mouse;
      out.mouse.where = {m.x, m.y};
      out.mouse.buttons = m.buttons;
      out.mouse.doubleClick = m.doubleClick;
      lastMouse_ = out.mouse.where;
      switch (m.kind) {
        case MouseInput::Kind::Down:
          out.what = EventKind::MouseDown;
          // Kept together with lastMouse_ so that GetEvent can make MouseAuto events while a
          // button stays down without moving.
          buttonsHeld_ = m.buttons;
          break;
        case MouseInput::Kind::Up:
          out.what = EventKind::MouseUp;
          buttonsHeld_ = 0;
          break;
        case MouseInput::Kind::Move:
          out.what = EventKind::MouseMove;
          break;
        case MouseInput::Kind::WheelUp:
          out.what = EventKind::MouseWheel;
          out.mouse.wheel = -1;
          break;
        case MouseInput::Kind::WheelDown:
          out.what = EventKind::MouseWheel;
          out.mouse.wheel = 1;
          break;
      }
      return true;
    }
    case InputEvent::Kind::Resize:
      Invalidate();
      return false;
    case InputEvent::Kind::Close: {
      // Never reset, so GetEvent goes on producing cancel or quit commands until the nested loops
      // have all ended.
      closeRequested_ = true;
      View* top = TopView();
      out = Event::MakeCommand(top && top != this ? cmCancel : cmQuit);
      return true;
    }
  }
  return false;
}

void Application::GetEvent(Event& event) {
  // Windows closed while handling the last event are not running any more.
  DropRetired();
  // Queued events keep their order and go ahead of new input, so a command put by a button is
  // handled before the next key.
  if (!pending_.empty()) {
    event = pending_.front();
    pending_.pop_front();
  } else if (closeRequested_) {
    // Once asked to end, every dialog is cancelled and then the loop quits.
    View* top = TopView();
    event = Event::MakeCommand(top && top != this ? cmCancel : cmQuit);
  } else {
    for (;;) {
      Idle();
      if (dirty_) Refresh();
      auto in = input_.Wait(idleIntervalMs_);
      if (!in) {
        // A wait that times out with a button held becomes a MouseAuto event, by default about
        // every 100 ms; with no button held the loop just idles again.
        if (buttonsHeld_) {
          event = Event();
          event.what = EventKind::MouseAuto;
          event.mouse.where = lastMouse_;
          event.mouse.buttons = buttonsHeld_;
          break;
        }
        continue;
      }
      if (Translate(*in, event)) break;
    }
  }
  // The status line gets the event by reference, before the caller does, and may change or clear
  // it. Queued events pass through here too.
  if (statusLine_ &&
      (event.what == EventKind::KeyDown ||
       (event.what == EventKind::MouseDown && statusLine_->MouseInView(event.mouse.where))))
    statusLine_->HandleEvent(event);
}

void Application::PutEvent(const Event& event) { pending_.push_back(event); }

// Drains the input without waiting. Esc keys are swallowed and only reported, other events join
// the end of the queue, and a request to end is reported on each later call as well, since
// closeRequested_ stays set.
bool Application::EscapePressed() {
  bool escape = closeRequested_;
  while (auto in = input_.Wait(0)) {
    if (in->kind == InputEvent::Kind::Key && in->key == Key(KeyCode::Esc)) {
      escape = true;
      continue;
    }
    Event event;
    if (!Translate(*in, event)) continue;
    // A request to end stops the operation; the loop then sees it anyway.
    if (closeRequested_)
      escape = true;
    else
      pending_.push_back(event);
  }
  return escape;
}

void Application::Idle() {
  if (statusLine_) statusLine_->Update();
  if (commandSetChanged_) {
    // Reset before the broadcast, so a command switched by a handler during it raises the flag
    // again and is announced at the next idle pass.
    commandSetChanged_ = false;
    Event e = Event::MakeBroadcast(cmCommandSetChanged);
    Group::HandleEvent(e);
  }
  // A task may remove itself (or another) while it runs.
  std::vector<int> ids;
  // Running from a list of numbers keeps the loop valid while tasks change the map. A task removed
  // meanwhile is skipped by the lookup below, and one added meanwhile waits for the next pass.
  for (const auto& task : idleTasks_) ids.push_back(task.first);
  for (int id : ids) {
    auto it = idleTasks_.find(id);
    if (it == idleTasks_.end()) continue;
    // Run from a copy: a task that removes itself would otherwise destroy the function it is still
    // executing.
    std::function<void()> task = it->second;
    task();
  }
}

int Application::AddIdleTask(std::function<void()> task) {
  int id = nextIdleTask_++;
  idleTasks_[id] = std::move(task);
  return id;
}

void Application::RemoveIdleTask(int id) { idleTasks_.erase(id); }

void Application::EventError(Event&) {}

void Application::HandleEvent(Event& event) {
  // The views get the event first; the loop ends only if cmQuit comes back uncleared.
  Group::HandleEvent(event);
  if (event.IsCommand(cmQuit)) {
    EndModalWith(cmQuit);
    ClearEvent(event);
  }
}

void Application::PushModal(View* view) { modal_.push_back(view); }

void Application::PopModal(View* view) {
  auto it = std::find(modal_.rbegin(), modal_.rend(), view);
  // Removes only the innermost entry for the view; an unknown view is ignored. A reverse
  // iterator's base() lies one past its element, so stepping on once before base() gives the
  // element itself.
  if (it != modal_.rend()) modal_.erase(std::next(it).base());
}

View* Application::TopView() const { return modal_.empty() ? nullptr : modal_.back(); }

HelpContext Application::CurrentHelpCtx() const {
  const View* top = TopView();
  if (!top) top = this;
  return top->GetHelpCtx();
}

Command Application::ExecDialog(Dialog& dialog) {
  if (!ValidView(&dialog)) return cmCancel;
  return desktop_->ExecView(&dialog);
}

Window* Application::InsertWindow(std::unique_ptr<Window> window) {
  return desktop_->Insert(std::move(window));
}

void Application::EnableCommand(Command command) {
  // Only a real change raises the flag, so enabling an enabled command causes no broadcast.
  if (disabled_[command]) {
    disabled_[command] = false;
    commandSetChanged_ = true;
  }
}

void Application::DisableCommand(Command command) {
  if (!disabled_[command]) {
    disabled_[command] = true;
    commandSetChanged_ = true;
  }
}

void Application::Render(ScreenImage& image) {
  image = ScreenImage();
  Canvas canvas(image, {0, 0}, Rect(0, 0, kScreenWidth, kScreenHeight));
  Draw(canvas);
  // The cursor is that of the focused view at the end of the current chain.
  View* v = this;
  // Follows Current() down through nested groups and stops at the first view that is not a group,
  // or at a group with no current view.
  while (auto* g = dynamic_cast<Group*>(v)) {
    if (!g->Current()) break;
    v = g->Current();
  }
  if (v != this && v->GetState(sfCursorVis | sfFocused)) {
    Point p = v->MakeGlobal(v->Cursor());
    // A cursor position outside the view's visible part is left out, so the image keeps its
    // default cursor.
    if (v->MouseInView(p)) image.cursor = CursorState{p.x, p.y, true, v->GetState(sfCursorIns)};
  }
}

void Application::Refresh() {
  // Cleared first: a view that changes while it is drawn asks again.
  dirty_ = false;
  ScreenImage image;
  Render(image);
  screen_.Show(image);
}

void Application::Suspend() { screen_.Suspend(); }

void Application::Resume() {
  screen_.Resume();
  Invalidate();
  Refresh();
}

}  // namespace kelvo::tui
