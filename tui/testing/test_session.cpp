/*
 * Runs a program on its own thread and feeds it events from the test thread in lockstep.
 * ScriptedInput holds the shared queue: the program blocks in Wait, which tells WaitIdle that the
 * last input has been dealt with. TestSession pushes an event, waits for that moment, and only
 * then lets the test read the screen. Start comes first and Finish last, which closes the script,
 * joins the thread and passes on an exception from the body.
 */
#include "tui/testing/test_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

namespace kelvo::test {

namespace {
constexpr int kIdleTimeoutMs = 10000;
}

std::optional<InputEvent> ScriptedInput::Wait(int timeoutMs) {
  std::unique_lock lk(m_);
  // A look without waiting does not set waiting_, so a program that merely polls does not count as
  // idle.
  if (queue_.empty() && !closed_ && timeoutMs == 0) return std::nullopt;
  if (queue_.empty() && !closed_) {
    waiting_ = true;
    cv_.notify_all();
    cv_.wait(lk, [&] { return !queue_.empty() || closed_; });
    waiting_ = false;
  }
  // Queued events come before Close, so a script closed early is still played to its end.
  if (!queue_.empty()) {
    InputEvent e = queue_.front();
    queue_.pop_front();
    return e;
  }
  InputEvent close;
  close.kind = InputEvent::Kind::Close;
  return close;
}

void ScriptedInput::Push(const InputEvent& e) {
  std::lock_guard lk(m_);
  queue_.push_back(e);
  cv_.notify_all();
}

void ScriptedInput::PushAll(std::initializer_list<InputEvent> events) {
  std::lock_guard lk(m_);
  queue_.insert(queue_.end(), events);
  cv_.notify_all();
}

void ScriptedInput::CloseScript() {
  std::lock_guard lk(m_);
  closed_ = true;
  cv_.notify_all();
}

// done_ is set outside the mutex. Taking the lock here keeps the notification from falling between
// WaitIdle's check and its sleep, where it would be lost.
void ScriptedInput::NotifyDone() {
  std::lock_guard lk(m_);
  cv_.notify_all();
}

// The queue is checked as well because waiting_ stays true after a Push until the program thread
// wakes. done runs with the mutex held, so it must not call back into this object.
bool ScriptedInput::WaitIdle(const std::function<bool()>& done, int timeoutMs) {
  std::unique_lock lk(m_);
  return cv_.wait_for(lk, std::chrono::milliseconds(timeoutMs),
                      [&] { return (waiting_ && queue_.empty()) || done(); });
}

TestSession::TestSession() = default;

TestSession::~TestSession() {
  if (thread_.joinable()) Finish();
}

void TestSession::Start(std::function<void()> body) {
  thread_ = std::thread([this, body = std::move(body)] {
    try {
      body();
    } catch (...) {
      // An exception must not leave the thread function, which would terminate the process; it is
      // kept for Finish. It is stored before done_ is set.
      error_ = std::current_exception();
    }
    done_ = true;
    input_.NotifyDone();
  });
  WaitIdle();
}

void TestSession::WaitIdle() {
  if (!input_.WaitIdle([this] { return done_.load(); }, kIdleTimeoutMs)) {
    ADD_FAILURE() << "the program did not become idle";
  }
}

void TestSession::Press(KeyInput key) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = key;
  input_.Push(e);
  WaitIdle();
}

void TestSession::Press(KeyCode code, std::uint8_t mods) { Press(Key(code, mods)); }

// Each character waits for idle on its own. A "\r\n" pair therefore presses Enter twice.
void TestSession::Type(const std::string& text) {
  for (char c : text) {
    if (c == '\t')
      Press(KeyCode::Tab);
    else if (c == '\r' || c == '\n')
      Press(KeyCode::Enter);
    else
      Press(CharKey(static_cast<std::uint8_t>(c)));
  }
}

void TestSession::MouseDown(int x, int y) {
  InputEvent e;
  e.kind = InputEvent::Kind::Mouse;
  e.mouse = MouseInput{MouseInput::Kind::Down, x, y, kButtonLeft, false};
  input_.Push(e);
  WaitIdle();
}

void TestSession::MouseMove(int x, int y) {
  InputEvent e;
  e.kind = InputEvent::Kind::Mouse;
  e.mouse = MouseInput{MouseInput::Kind::Move, x, y, kButtonLeft, false};
  input_.Push(e);
  WaitIdle();
}

void TestSession::MouseUp(int x, int y) {
  InputEvent e;
  e.kind = InputEvent::Kind::Mouse;
  e.mouse = MouseInput{MouseInput::Kind::Up, x, y, 0, false};
  input_.Push(e);
  WaitIdle();
}

// Both events are queued before the wait, so a loop that tracks the button finds the release.
// MouseDown alone returns with the button still held.
void TestSession::Click(int x, int y, bool doubleClick) {
  InputEvent down;
  down.kind = InputEvent::Kind::Mouse;
  down.mouse = MouseInput{MouseInput::Kind::Down, x, y, kButtonLeft, doubleClick};
  InputEvent up;
  up.kind = InputEvent::Kind::Mouse;
  up.mouse = MouseInput{MouseInput::Kind::Up, x, y, 0, false};
  input_.Push(down);
  input_.Push(up);
  WaitIdle();
}

// Wait ignores its timeout once it blocks, so an event is needed to get the program running again.
void TestSession::Tick() {
  InputEvent e;
  e.kind = InputEvent::Kind::Resize;
  input_.Push(e);
  WaitIdle();
}

std::vector<std::string> TestSession::Rows() {
  std::vector<std::string> rows;
  for (int y = 0; y < kScreenHeight; ++y) rows.push_back(screen_.Image().RowText(y));
  return rows;
}

std::string TestSession::Row(int y) { return screen_.Image().RowText(y); }
std::string TestSession::RowBytes(int y) { return screen_.Image().RowBytes(y); }
std::uint8_t TestSession::AttrAt(int x, int y) { return screen_.Image().At(x, y).attr; }
CursorState TestSession::Cursor() { return screen_.Image().cursor; }

bool TestSession::Shows(const std::string& text) {
  for (const auto& r : Rows())
    if (r.find(text) != std::string::npos) return true;
  return false;
}

void TestSession::Finish() {
  input_.CloseScript();
  if (thread_.joinable()) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kIdleTimeoutMs);
    // std::thread has no join with a time limit, so done_ is polled first. A thread that hangs
    // ends the process, as it still uses this object's members.
    while (!done_ && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!done_) {
      std::cerr << "test program did not end after its script was closed\n";
      std::abort();
    }
    thread_.join();
  }
  if (error_) {
    auto e = error_;
    // Cleared first so that a second Finish does not throw the same exception again.
    error_ = nullptr;
    std::rethrow_exception(e);
  }
}

}  // namespace kelvo::test
