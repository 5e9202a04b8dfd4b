// The application: the root group of 80 x 25 cells holding the menu bar, the
// desktop and the status line; the event loop with its idle hook and pending
// events; the program-wide set of enabled commands; and the screen.
#pragma once

#include <bitset>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "tui/desktop.h"
#include "tui/group.h"
#include "tui/history.h"

namespace kelvo::tui {

class Dialog;
class Window;

// The status line sees every key and every click on its row before the
// views do, and follows the help context of the view on top.
class StatusLineView : public View {
 public:
  using View::View;
  virtual void Update() = 0;
};

class Application : public Group {
 public:
  Application(Screen& screen, EventSource& input, const Clock& clock);
  ~Application() override;

  Desktop* GetDesktop() const { return desktop_; }
  View* MenuBar() const { return menuBar_; }
  StatusLineView* StatusLine() const { return statusLine_; }
  void SetMenuBar(std::unique_ptr<View> menuBar);
  void SetStatusLine(std::unique_ptr<StatusLineView> statusLine);
  const Clock& GetClock() const { return clock_; }
  // The history lists of the input lines, kept for the whole run.
  HistoryStore& Histories() { return histories_; }
  Screen& GetScreen() { return screen_; }

  // The event loop.
  Command Run();
  virtual void GetEvent(Event& event);
  void PutEvent(const Event& event);
  // The idle hook: the status line, the command set, then the idle tasks.
  virtual void Idle();
  // Work a view does at every idle moment while it is open (a window that
  // follows data arriving meanwhile). The number removes it again.
  int AddIdleTask(std::function<void()> task);
  void RemoveIdleTask(int id);
  virtual void EventError(Event& event);
  void HandleEvent(Event& event) override;

  // Modal views, innermost last.
  void PushModal(View* view);
  void PopModal(View* view);
  View* TopView() const;
  HelpContext CurrentHelpCtx() const;

  // Runs a dialog modally on the desktop and returns the command that ended
  // it (cancel when the memory check refuses it).
  Command ExecDialog(Dialog& dialog);
  // Puts a window on the desktop, modeless.
  Window* InsertWindow(std::unique_ptr<Window> window);
  // The memory check before a dialog is built; there is always room here.
  bool ValidView(const View* view) const { return view != nullptr; }

  // Commands: all are enabled until disabled.
  bool CommandEnabled(Command command) const { return !disabled_[command]; }
  void EnableCommand(Command command);
  void DisableCommand(Command command);

  // Screen: views ask for a redraw with Invalidate; the loop draws before it
  // waits. Refresh draws at once (for long operations that do not return to
  // the loop).
  void Invalidate() { dirty_ = true; }
  void Refresh();
  void Render(ScreenImage& image);
  void Suspend();
  void Resume();

  // For long operations that do not return to the loop: true when the
  // operator pressed Esc (or the program was asked to end) since the last
  // look. Never waits; any other input that came meanwhile is kept, in
  // order, for the loop.
  bool EscapePressed();

  // True once the input asked the program to end (hang-up, termination, the
  // end of a test script): loops that would show a dialog again stop.
  bool CloseRequested() const { return closeRequested_; }

  // How long the loop waits for input before it runs the idle hook again.
  void SetIdleIntervalMs(int ms) { idleIntervalMs_ = ms; }

 private:
  bool Translate(const InputEvent& in, Event& out);

  Screen& screen_;
  EventSource& input_;
  const Clock& clock_;
  Desktop* desktop_ = nullptr;
  View* menuBar_ = nullptr;
  StatusLineView* statusLine_ = nullptr;
  HistoryStore histories_;
  std::deque<Event> pending_;
  std::map<int, std::function<void()>> idleTasks_;
  int nextIdleTask_ = 1;
  std::vector<View*> modal_;
  std::bitset<65536> disabled_;
  bool commandSetChanged_ = false;
  bool dirty_ = true;
  bool closeRequested_ = false;
  int idleIntervalMs_ = 100;
  std::uint8_t buttonsHeld_ = 0;
  Point lastMouse_;
};

}  // namespace kelvo::tui
