// A page of a PDF document rendered by poppler's pdftoppm into memory, to
// look at the ink of a drawing: colours at points, where the ink lies.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kelvo::test {

struct RenderedPage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // row by row, three bytes a pixel

  bool Empty() const { return width == 0 || height == 0; }
  const std::uint8_t* At(int x, int y) const {
    return rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) *
                            3;
  }
  bool IsWhite(int x, int y) const {
    const std::uint8_t* p = At(x, y);
    return p[0] > 245 && p[1] > 245 && p[2] > 245;
  }
};

// Page `page` (1-based) at `dpi` (72 gives one pixel a point); empty when
// pdftoppm fails.
inline RenderedPage RenderPdfPage(const std::string& pdf, int page = 1, int dpi = 72) {
  RenderedPage out;
  const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) +
                              " -l " + std::to_string(page) + " '" + pdf + "'";
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  std::string bytes;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) bytes.append(buf, n);
  pclose(p);
  // "P6\n<w> <h>\n255\n" then the pixels.
  int w = 0, h = 0, max = 0, used = 0;
  if (std::sscanf(bytes.c_str(), "P6 %d %d %d%n", &w, &h, &max, &used) != 3 || max != 255)
    return out;
  const std::size_t start = static_cast<std::size_t>(used) + 1;
  const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3;
  if (bytes.size() < start + size) return out;
  out.width = w;
  out.height = h;
  out.rgb.assign(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                 bytes.begin() + static_cast<std::ptrdiff_t>(start + size));
  return out;
}

// The smallest rectangle holding every pixel that is not white.
struct InkBox {
  int left = -1, top = -1, right = -1, bottom = -1;  // -1: no ink
};
inline InkBox InkOf(const RenderedPage& page) {
  InkBox box;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      if (page.IsWhite(x, y)) continue;
      if (box.top < 0) box = {x, y, x, y};
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.bottom = y;
    }
  return box;
}

}  // namespace kelvo::test
