// Drawing surface of one view: a window onto the screen image with the
// view's origin and a clip rectangle (the view's bounds cut by every owner's).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/screen.h"
#include "tui/geometry.h"

namespace kelvo::tui {

class Canvas {
 public:
  // origin and clip are in screen coordinates.
  Canvas(ScreenImage& image, Point origin, Rect clip);

  // All coordinates below are local to the view.
  void Put(int x, int y, std::uint8_t ch, std::uint8_t attr);
  void PutAttr(int x, int y, std::uint8_t attr);
  // A braille cell of the dot pattern `dots` (see Cell).
  void PutBraille(int x, int y, std::uint8_t dots, std::uint8_t attr);
  void Fill(const Rect& r, std::uint8_t ch, std::uint8_t attr);
  // Writes text (CP437 bytes); returns the columns it took, clipped or not.
  int Text(int x, int y, std::string_view s, std::uint8_t attr, int maxWidth = 1 << 20);
  // Text with the hot letters between "~" marks in `hot`; returns columns.
  int HotText(int x, int y, std::string_view marked, std::uint8_t normal, std::uint8_t hot,
              int maxWidth = 1 << 20);
  // A canvas for a sub-rectangle given in local coordinates.
  Canvas Sub(const Rect& local) const;

  Point Origin() const { return origin_; }
  const Rect& Clip() const { return clip_; }
  ScreenImage& Image() { return image_; }

 private:
  ScreenImage& image_;
  Point origin_;
  Rect clip_;
};

// Length of a text with "~" marks, not counting the marks.
int MarkedLength(std::string_view marked);
// The hot letter of a marked text ("~A~ccept" gives 'A'), or 0.
char HotLetter(std::string_view marked);

}  // namespace kelvo::tui
