// Paper sizes of PDF documents, and the part of the sheet a printer can ink.
#pragma once

#include <optional>
#include <string_view>

namespace kelvo::print {

struct PaperSize {
  const char* name;  // "A4", "A3", "Letter"
  double width;      // points, 72 to the inch
  double height;
};

inline constexpr PaperSize kLetterPaper{"Letter", 612, 792};
inline constexpr PaperSize kA4Paper{"A4", 595.276, 841.89};
inline constexpr PaperSize kA3Paper{"A3", 841.89, 1190.551};

// What most printers cannot reach at each edge of the sheet: a quarter
// inch. Everything drawn stays inside it.
inline constexpr double kUnprintableMargin = 18;

// The paper named (case does not matter), none for another name.
std::optional<PaperSize> PaperNamed(std::string_view name);

// The paper documents are made on when nobody chose: KELVO_PAPER when it
// names one, else the system's /etc/papersize (Debian's libpaper setting),
// else Letter.
PaperSize DefaultPaper();

// The scale and offsets that fit a drawing of width x height points inside
// the printable part of the paper, centred, never enlarged.
struct PaperFit {
  double scale = 1;
  double x = 0;
  double y = 0;
};
PaperFit FitOnPaper(const PaperSize& paper, double width, double height);

}  // namespace kelvo::print
