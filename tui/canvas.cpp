/*
 * Draws cells into a shared screen image from view-local coordinates. Each write adds the origin,
 * then drops what falls outside the clip, which the constructor has already cut to the screen, so
 * callers may draw past their edges. Sub intersects the clips, so a nested canvas cannot paint
 * outside its parent.
 */
#include "tui/canvas.h"

#include <cctype>

namespace kelvo::tui {

Canvas::Canvas(ScreenImage& image, Point origin, Rect clip)
    : image_(image), origin_(origin), clip_(clip.Intersect({0, 0, kScreenWidth, kScreenHeight})) {}

void Canvas::Put(int x, int y, std::uint8_t ch, std::uint8_t attr) {
  Point p{origin_.x + x, origin_.y + y};
  if (!clip_.Contains(p)) return;
  image_.At(p.x, p.y) = Cell{ch, attr, false};
}

void Canvas::PutAttr(int x, int y, std::uint8_t attr) {
  Point p{origin_.x + x, origin_.y + y};
  if (!clip_.Contains(p)) return;
  image_.At(p.x, p.y).attr = attr;
}

void Canvas::PutBraille(int x, int y, std::uint8_t dots, std::uint8_t attr) {
  Point p{origin_.x + x, origin_.y + y};
  if (!clip_.Contains(p)) return;
  image_.At(p.x, p.y) = Cell{dots, attr, true};
}

void Canvas::Fill(const Rect& r, std::uint8_t ch, std::uint8_t attr) {
  Rect g = r.Moved(origin_.x, origin_.y).Intersect(clip_);
  for (int y = g.a.y; y < g.b.y; ++y)
    for (int x = g.a.x; x < g.b.x; ++x) image_.At(x, y) = Cell{ch, attr, false};
}

int Canvas::Text(int x, int y, std::string_view s, std::uint8_t attr, int maxWidth) {
  int n = 0;
  for (char c : s) {
    if (n >= maxWidth) break;
    Put(x + n, y, static_cast<std::uint8_t>(c), attr);
    ++n;
  }
  return n;
}

int Canvas::HotText(int x, int y, std::string_view marked, std::uint8_t normal, std::uint8_t hot,
                    int maxWidth) {
  int n = 0;
  bool inHot = false;
  for (char c : marked) {
    // A mark flips the colour and takes no column, so "~A~ccept" fills 6 columns with only the A
    // in hot.
    if (c == '~') {
      inHot = !inHot;
      continue;
    }
    if (n >= maxWidth) break;
    Put(x + n, y, static_cast<std::uint8_t>(c), inHot ? hot : normal);
    ++n;
  }
  return n;
}

Canvas Canvas::Sub(const Rect& local) const {
  Rect g = local.Moved(origin_.x, origin_.y);
  // The origin stays the uncut corner: with the left 3 columns clipped away, local x 3 is still
  // the first one seen.
  return Canvas(image_, g.a, g.Intersect(clip_));
}

int MarkedLength(std::string_view marked) {
  int n = 0;
  for (char c : marked)
    if (c != '~') ++n;
  return n;
}

char HotLetter(std::string_view marked) {
  auto p = marked.find('~');
  // A lone mark at the very end has no letter after it, so it gives 0 too.
  if (p == std::string_view::npos || p + 1 >= marked.size()) return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(marked[p + 1])));
}

}  // namespace kelvo::tui
