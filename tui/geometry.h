// Points and rectangles in cells. A rectangle's right and bottom edges are
// exclusive; view bounds are relative to the owner.
#pragma once

#include <algorithm>

namespace kelvo::tui {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
  Point operator+(Point o) const { return {x + o.x, y + o.y}; }
  Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

struct Rect {
  Point a;  // left, top
  Point b;  // right, bottom (exclusive)

  Rect() = default;
  Rect(int left, int top, int right, int bottom) : a{left, top}, b{right, bottom} {}
  Rect(Point topLeft, Point bottomRight) : a(topLeft), b(bottomRight) {}

  int Width() const { return b.x - a.x; }
  int Height() const { return b.y - a.y; }
  bool Empty() const { return a.x >= b.x || a.y >= b.y; }
  bool Contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
  Rect Moved(int dx, int dy) const { return {a.x + dx, a.y + dy, b.x + dx, b.y + dy}; }
  Rect Grown(int dx, int dy) const { return {a.x - dx, a.y - dy, b.x + dx, b.y + dy}; }
  Rect Intersect(const Rect& r) const {
    return {std::max(a.x, r.a.x), std::max(a.y, r.a.y), std::min(b.x, r.b.x), std::min(b.y, r.b.y)};
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace kelvo::tui
