// A framed window: title, close and zoom icons, window number, moving and
// resizing with the mouse when its flags allow. Children are placed relative
// to the window's top-left frame corner.
#pragma once

#include <string>

#include "tui/group.h"

namespace kelvo::tui {

constexpr std::uint8_t wfMove = 0x01;
constexpr std::uint8_t wfGrow = 0x02;
constexpr std::uint8_t wfClose = 0x04;
constexpr std::uint8_t wfZoom = 0x08;

class Window : public Group {
 public:
  // number 0 means no number.
  Window(const Rect& bounds, std::string title, int number = 0);

  const std::string& Title() const { return title_; }
  void SetTitle(std::string t) {
    title_ = std::move(t);
    DrawView();
  }
  int Number() const { return number_; }
  std::uint8_t Flags() const { return flags_; }
  void SetFlags(std::uint8_t f) {
    flags_ = f;
    DrawView();
  }
  Scheme WindowScheme() const { return scheme_; }
  void SetScheme(Scheme s) { scheme_ = s; }
  // The inner rectangle, inside the frame.
  Rect Interior() const { return Extent().Grown(-1, -1); }

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  void SizeLimits(Point& min, Point& max) const override;
  // Closes the window: a modal one ends with cancel, a modeless one is
  // taken out of its owner (after Valid(cmClose)). A window its owner owned
  // is destroyed once the event being handled is done (the application
  // destroys it before it waits for the next event); one that is borrowed
  // stays with whoever owns it. Closing a closed window does nothing.
  virtual void Close();
  void Zoom();

 protected:
  void DrawFrame(Canvas& canvas);

 private:
  void DragMove(Event& event);
  void DragGrow(Event& event);

  std::string title_;
  int number_;
  std::uint8_t flags_ = wfMove | wfGrow | wfClose | wfZoom;
  Scheme scheme_ = Scheme::Blue;
  Rect zoomRect_;
};

}  // namespace kelvo::tui
