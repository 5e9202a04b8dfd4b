/*
 * Holds a window on the desktop as a borrowed child and, through Close, removes it from its owner
 * before destroying it.
 */
#include "tui/window_guard.h"

#include <utility>

#include "tui/application.h"

namespace kelvo::tui {

WindowGuardBase::WindowGuardBase(Application& app, std::unique_ptr<Window> window)
    : app_(&app), window_(std::move(window)) {
  app.GetDesktop()->InsertBorrowed(window_.get());
  app.Refresh();
}

WindowGuardBase::WindowGuardBase(WindowGuardBase&& other) noexcept
    : app_(other.app_), window_(std::move(other.window_)) {}

WindowGuardBase& WindowGuardBase::operator=(WindowGuardBase&& other) noexcept {
  if (this != &other) {
    // The window held so far must go first, while app_ still names the application that has to be
    // refreshed for it.
    Close();
    app_ = other.app_;
    window_ = std::move(other.window_);
  }
  return *this;
}

void WindowGuardBase::Close() {
  if (!window_) return;
  // No owner: the desktop went first, and the application with it.
  if (Group* owner = window_->Owner()) {
    owner->Remove(window_.get());
    app_->Refresh();
  }
  window_.reset();
}

}  // namespace kelvo::tui
