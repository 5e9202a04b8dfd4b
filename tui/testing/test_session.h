// Drives views or the whole application on the in-memory 80 x 25 screen with
// scripted keys and mouse events, for tests. The program runs on a thread of
// its own; the test feeds input, waits until the program is idle (blocked
// waiting for input) and reads the screen as the operator would see it.
// When the script runs out at the end, the program receives Close, which
// cancels open dialogs and quits the application, so every modal run ends.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/screen.h"

namespace kelvo::tui {
class Application;
}

namespace kelvo::test {

// An event source fed by the test thread. Waiting blocks until the test
// gives input (whatever the timeout, so the program only runs on when the
// test says so), except a look without waiting (timeout 0), which answers
// at once.
class ScriptedInput : public EventSource {
 public:
  std::optional<InputEvent> Wait(int timeoutMs) override;
  void Push(const InputEvent& e);
  // Several events queued at once: the program sees none of them before it
  // can see them all (a key and the Escape that must interrupt what the
  // key starts).
  void PushAll(std::initializer_list<InputEvent> events);
  // From now on an empty queue answers Close instead of blocking.
  void CloseScript();
  // Blocks until the program waits for input with nothing queued (or `done`
  // becomes true); false after a timeout.
  bool WaitIdle(const std::function<bool()>& done, int timeoutMs);
  void NotifyDone();

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<InputEvent> queue_;
  bool waiting_ = false;
  bool closed_ = false;
};

class TestSession {
 public:
  TestSession();
  ~TestSession();

  MemoryScreen& Screen() { return screen_; }
  ScriptedInput& Input() { return input_; }
  ManualClock& Clock() { return clock_; }

  // Runs body on the program thread (it usually executes a dialog or the
  // whole application) and waits until the program is idle.
  void Start(std::function<void()> body);
  // Input; each call waits until the program is idle again.
  void Press(KeyInput key);
  void Press(KeyCode code, std::uint8_t mods = 0);
  void Type(const std::string& cp437Text);
  void Click(int x, int y, bool doubleClick = false);
  void DoubleClick(int x, int y) { Click(x, y, true); }
  void MouseDown(int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(int x, int y);
  // Lets the idle hook run once more (after the clock moved).
  void Tick();
  void WaitIdle();

  // What the operator sees (rows as UTF-8 text; raw CP437 bytes; attributes).
  std::vector<std::string> Rows();
  std::string Row(int y);
  std::string RowBytes(int y);
  std::uint8_t AttrAt(int x, int y);
  CursorState Cursor();
  // True when some row contains the text.
  bool Shows(const std::string& utf8Text);

  // Ends the script (Close from now on) and waits for body to return.
  void Finish();
  bool Finished() const { return done_.load(); }

 private:
  MemoryScreen screen_;
  ScriptedInput input_;
  ManualClock clock_{DateTime{2026, 12, 20, 12, 0, 0}};
  std::thread thread_;
  std::atomic<bool> done_{false};
  std::exception_ptr error_;
};

}  // namespace kelvo::test
