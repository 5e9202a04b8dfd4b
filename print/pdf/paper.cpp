/*
 * Settles which sheet a PDF is made on and how a drawing sits on it. DefaultPaper tries the
 * environment, then the system file, resolving each name through PaperNamed; FitOnPaper turns a
 * size into scale and offsets.
 */
#include "print/pdf/paper.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace kelvo::print {

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<PaperSize> PaperNamed(std::string_view name) {
  for (const PaperSize& p : {kLetterPaper, kA4Paper, kA3Paper})
    if (SameLetters(name, p.name)) return p;
  return std::nullopt;
}

PaperSize DefaultPaper() {
  if (const char* chosen = std::getenv("KELVO_PAPER"))
    if (auto paper = PaperNamed(chosen)) return *paper;
  std::ifstream system("/etc/papersize");
  std::string line;
  while (std::getline(system, line)) {
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    const auto end = line.find_last_not_of(" \t\r");
    if (auto paper = PaperNamed(std::string_view(line).substr(start, end - start + 1)))
      return *paper;
    // Only the first line that is neither blank nor a # comment counts; an unknown name there
    // gives Letter.
    break;
  }
  return kLetterPaper;
}

PaperFit FitOnPaper(const PaperSize& paper, double width, double height) {
  const double roomWidth = paper.width - 2 * kUnprintableMargin;
  const double roomHeight = paper.height - 2 * kUnprintableMargin;
  PaperFit fit;
  // A 588 x 804 drawing on Letter has 576 x 756 of room, so height decides: 756 / 804 is about
  // 0.94, and y becomes 18.
  fit.scale = std::min({1.0, roomWidth / width, roomHeight / height});
  fit.x = (paper.width - width * fit.scale) / 2;
  fit.y = (paper.height - height * fit.scale) / 2;
  return fit;
}

}  // namespace kelvo::print
