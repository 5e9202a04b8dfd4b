// Owns a modeless window and keeps it on the desktop for as long as the
// guard lives: the window is put there (and the screen drawn) when the
// guard is made, and taken off again (and the screen drawn) when the guard
// goes, also on an exception or an early return, or earlier by Close. The
// desktop only borrows the window, so nothing else destroys it, and it is
// taken off once. For the windows that long operations show while they
// work without the event loop.
//
// When the application goes first, the window is simply destroyed with
// the guard.
#pragma once

#include <memory>

#include "tui/window.h"

namespace kelvo::tui {

class Application;

class WindowGuardBase {
 public:
  WindowGuardBase(const WindowGuardBase&) = delete;
  WindowGuardBase& operator=(const WindowGuardBase&) = delete;
  WindowGuardBase(WindowGuardBase&& other) noexcept;
  WindowGuardBase& operator=(WindowGuardBase&& other) noexcept;
  ~WindowGuardBase() { Close(); }

  // Takes the window off the desktop and destroys it; nothing when closed.
  void Close();
  // True while the window stands on the desktop.
  bool Shown() const { return window_ && window_->Owner(); }

 protected:
  WindowGuardBase() = default;
  WindowGuardBase(Application& app, std::unique_ptr<Window> window);
  Window* Get() const { return window_.get(); }

 private:
  Application* app_ = nullptr;
  std::unique_ptr<Window> window_;
};

template <class W>
class WindowGuard : public WindowGuardBase {
 public:
  WindowGuard() = default;
  WindowGuard(Application& app, std::unique_ptr<W> window)
      : WindowGuardBase(app, std::move(window)) {}

  // The window; null once closed.
  W* get() const { return static_cast<W*>(Get()); }
  W* operator->() const { return get(); }
  W& operator*() const { return *get(); }
};

}  // namespace kelvo::tui
