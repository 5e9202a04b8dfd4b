// A scroll bar: vertical when it is one column wide, horizontal otherwise.
// Arrows step by the arrow step (repeating while the button is held), the
// areas beside the thumb by the page step, and the thumb can be dragged.
// A change of value is broadcast to the owner as cmScrollBarChanged with
// the bar as info. With ofPostProcess it also takes the scroll keys that
// the focused view leaves.
#pragma once

#include "tui/view.h"

namespace kelvo::tui {

class ScrollBar : public View {
 public:
  explicit ScrollBar(const Rect& bounds);

  bool Vertical() const { return Size().x == 1; }
  int Value() const { return value_; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  int PageStep() const { return pageStep_; }
  int ArrowStep() const { return arrowStep_; }
  // The value is kept within min..max (max is raised to min when below it).
  void SetParams(int value, int min, int max, int pageStep, int arrowStep);
  void SetValue(int value) { SetParams(value, min_, max_, pageStep_, arrowStep_); }
  void SetRange(int min, int max) { SetParams(value_, min, max, pageStep_, arrowStep_); }
  void SetStep(int pageStep, int arrowStep) { SetParams(value_, min_, max_, pageStep, arrowStep); }

  void Draw(Canvas& canvas) override;
  void HandleEvent(Event& event) override;
  // Tells the owner that the value changed.
  virtual void ScrollDraw();

  // Parts under the mouse.
  enum class Part : std::uint8_t { ArrowBack, ArrowForward, PageBack, PageForward, Thumb };
  // The thumb's position along the bar (1 .. length - 2).
  int ThumbPos() const;
  Part PartAt(int pos) const;

 private:
  int Length() const { return Vertical() ? Size().y : Size().x; }
  int Along(Point global) const;
  int StepOf(Part part) const;
  void TrackRepeat(Part part, const Event& down);
  void TrackThumb();
  bool HandleKey(const KeyInput& key);

  int value_ = 0;
  int min_ = 0;
  int max_ = 0;
  int pageStep_ = 1;
  int arrowStep_ = 1;
};

}  // namespace kelvo::tui
