#include "print/pdf/pdf_printer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/library_leaks.h"

namespace kelvo::print {

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kLineHeight = kPointsPerInch / 6;
constexpr double kPrintWidth = 8.0 * kPointsPerInch;  // 80 columns at 10 to the inch
constexpr double kCondensedPitch = kPointsPerInch / 17.16;
constexpr double kBaseline = 0.76 * kLineHeight;  // from the top of the line
constexpr double kInkRoom = kLineHeight / 2;

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kShiftOut = 14;
constexpr std::uint8_t kShiftIn = 15;
constexpr std::uint8_t kDc2 = 18;

// The faces: the typeface (Roman 0, Sans 1) times two weights.
enum Face { kRoman, kRomanBold, kSans, kSansBold, kFaceCount };
// Indexed by Face, so the order must follow the enum; the two entries of a family differ by the
// weight Open gives them.
constexpr const char* kFamilies[] = {"FreeMono", "FreeMono", "DejaVu Sans Mono",
                                     "DejaVu Sans Mono"};

struct PrintMode {
  bool bold = false;
  bool doubleHeight = false;
  bool doubleWidth = false;
  bool condensed = false;
  bool sans = false;
  bool operator==(const PrintMode&) const = default;
};

// Code page 437's line-drawing and block characters.
bool IsLineDrawing(std::uint8_t ch) { return ch >= 0xB0 && ch <= 0xDF; }

class PdfPrinter : public PrinterOutput {
 public:
  PdfPrinter(const PdfPageLayout& layout, std::unique_ptr<PrinterOutput> document)
      : layout_(layout), document_(std::move(document)) {
    basePitch_ = layout.wide ? kPrintWidth / 132 : kPrintWidth / 80;
    // -1 means not looked up yet, since 0 already stands for a glyph the face lacks.
    for (auto& table : glyphs_) table.fill(-1);
  }

  ~PdfPrinter() override {
    // Ended without Close: the document is dropped, not finished.
    discard_ = true;
    Release();
  }

  bool Open(std::string& error) override {
    if (!document_->Open(error)) return false;
    const int lines = layout_.linesPerPage > 0 ? layout_.linesPerPage : 1;
    surface_ = cairo_pdf_surface_create_for_stream(&PdfPrinter::ToDocument, this,
                                                   layout_.paper.width, layout_.paper.height);
    cr_ = cairo_create(surface_);
    // The printed page inside the sheet's printable part; the drawing
    // below works in the printed page's points and keeps this for every
    // page.
    // Room is kept round it for glyphs that reach past their line (block
    // characters, double height on the first line).
    const PaperFit fit =
        FitOnPaper(layout_.paper, kPrintWidth + 2 * kInkRoom, lines * kLineHeight + 2 * kInkRoom);
    cairo_translate(cr_, fit.x + kInkRoom * fit.scale, fit.y + kInkRoom * fit.scale);
    cairo_scale(cr_, fit.scale, fit.scale);
    for (int f = 0; f < kFaceCount; ++f)
      faces_[f] = cairo_toy_font_face_create(
          kFamilies[f], CAIRO_FONT_SLANT_NORMAL,
          f == kRomanBold || f == kSansBold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    for (int f = 0; f < kFaceCount; ++f) advance_[f] = AdvanceRatio(static_cast<Face>(f));
    return Healthy(error);
  }

  bool Write(std::string_view bytes, std::string& error) override {
    for (char c : bytes) {
      // line_ outlives the call, so a line may arrive in several pieces. A CR before the LF is
      // stored as well and skipped by DrawLine.
      if (c != '\n') {
        line_.push_back(static_cast<std::uint8_t>(c));
        continue;
      }
      DrawLine();
      line_.clear();
      if (++lineOnPage_ >= layout_.linesPerPage) EndPage();
    }
    return Healthy(error);
  }

  bool Close(std::string& error) override {
    if (!line_.empty()) DrawLine();
    // Tested before line_ is cleared: an unterminated line on an otherwise empty page still needs
    // its page ended.
    if (!line_.empty() || lineOnPage_ > 0) EndPage();
    line_.clear();
    if (surface_ != nullptr) cairo_surface_finish(surface_);
    if (!Healthy(error)) return false;
    Release();
    return document_->Close(error);
  }

 private:
  static cairo_status_t ToDocument(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<PdfPrinter*>(closure);
    if (self->discard_) return CAIRO_STATUS_SUCCESS;
    if (!self->writeError_.empty()) return CAIRO_STATUS_WRITE_ERROR;
    std::string error;
    if (self->document_->Write(std::string_view(reinterpret_cast<const char*>(data), length),
                               error))
      return CAIRO_STATUS_SUCCESS;
    // Must not stay empty, because an empty writeError_ counts as no failure.
    self->writeError_ = error.empty() ? "the document cannot be written" : error;
    return CAIRO_STATUS_WRITE_ERROR;
  }

  // True when nothing has failed so far; otherwise false with the reason.
  bool Healthy(std::string& error) {
    // Asked first because it holds the document's own reason, where cairo would give just a
    // general write error.
    if (!writeError_.empty()) {
      error = writeError_;
      return false;
    }
    const cairo_status_t status =
        cr_ != nullptr ? cairo_status(cr_) : cairo_surface_status(surface_);
    if (status != CAIRO_STATUS_SUCCESS) {
      error = std::string("PDF: ") + cairo_status_to_string(status);
      return false;
    }
    return true;
  }

  // Sets what it frees to null, so Close and the destructor may both run it.
  void Release() {
    if (cr_ != nullptr) cairo_destroy(cr_);
    cr_ = nullptr;
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
    surface_ = nullptr;
    for (auto*& face : faces_) {
      if (face != nullptr) cairo_font_face_destroy(face);
      face = nullptr;
    }
  }

  void EndPage() {
    cairo_show_page(cr_);
    lineOnPage_ = 0;
  }

  // The glyph advance of the face as a share of its size (0.6 for the
  // usual monospaced faces).
  double AdvanceRatio(Face face) {
    cairo_set_font_face(cr_, faces_[face]);
    cairo_set_font_size(cr_, 100);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, "M", &extents);
    // An advance of 60 at size 100 gives 0.6. The fallback keeps DrawRun from dividing by zero.
    return extents.x_advance > 0 ? extents.x_advance / 100 : 0.6;
  }

  // The glyph of a CP437 character in a face; 0 when the face lacks it.
  unsigned long Glyph(Face face, std::uint8_t ch) {
    long& known = glyphs_[face][ch];
    if (known < 0) {
      std::string utf8;
      AppendUtf8(utf8, Cp437ToUnicode(ch));
      // This leaves another font set in the context; DrawRun sets face and matrix again before it
      // draws.
      cairo_set_font_face(cr_, faces_[face]);
      cairo_set_font_size(cr_, 12);
      cairo_glyph_t* glyphs = nullptr;
      int count = 0;
      // Stored before the lookup, so a failed lookup is remembered too and not repeated.
      known = 0;
      if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr_), 0, 0, utf8.data(),
                                           static_cast<int>(utf8.size()), &glyphs, &count, nullptr,
                                           nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
          count == 1)
        known = static_cast<long>(glyphs[0].index);
      cairo_glyph_free(glyphs);
    }
    return static_cast<unsigned long>(known);
  }

  Face FaceFor(const PrintMode& mode, std::uint8_t ch) {
    const Face sans = mode.bold ? kSansBold : kSans;
    if (IsLineDrawing(ch) || mode.sans) return sans;
    const Face roman = mode.bold ? kRomanBold : kRoman;
    return Glyph(roman, ch) != 0 ? roman : sans;
  }

  double Pitch(const PrintMode& mode) const {
    const double pitch =
        mode.condensed && kCondensedPitch < basePitch_ ? kCondensedPitch : basePitch_;
    // Doubling comes after condensing: 2 * 7.2 = 14.4 points on an 80-column page, or about 8.4
    // when condensed.
    return mode.doubleWidth ? 2 * pitch : pitch;
  }

  // Glyphs of one face and one print mode, drawn together.
  struct Run {
    Face face = kRoman;
    PrintMode mode;
    std::vector<cairo_glyph_t> glyphs;
    // Text and clusters tie the glyphs to their characters, which lets a PDF reader search and
    // copy the text.
    std::string utf8;
    std::vector<cairo_text_cluster_t> clusters;
  };

  void DrawRun(Run& run) {
    if (run.glyphs.empty()) return;
    cairo_set_font_face(cr_, faces_[run.face]);
    cairo_matrix_t matrix;
    // Width and height scale apart: 7.2 / 0.6 = 12 makes a glyph advance exactly one pitch. Double
    // height keeps the baseline, so characters grow upward into the line above.
    cairo_matrix_init_scale(&matrix, Pitch(run.mode) / advance_[run.face],
                            kLineHeight * (run.mode.doubleHeight ? 2 : 1));
    cairo_set_font_matrix(cr_, &matrix);
    cairo_show_text_glyphs(cr_, run.utf8.data(), static_cast<int>(run.utf8.size()),
                           run.glyphs.data(), static_cast<int>(run.glyphs.size()),
                           run.clusters.data(), static_cast<int>(run.clusters.size()),
                           static_cast<cairo_text_cluster_flags_t>(0));
    run.glyphs.clear();
    run.utf8.clear();
    run.clusters.clear();
  }

  // Draws line_ on line lineOnPage_ of the page; the print mode carries
  // over from line to line, as on the printer.
  void DrawLine() {
    const double baseline = lineOnPage_ * kLineHeight + kBaseline;
    double x = 0;
    Run run;
    for (std::size_t i = 0; i < line_.size(); ++i) {
      const std::uint8_t ch = line_[i];
      if (ch == kEsc) {
        if (i + 1 < line_.size()) i += Control(line_[i + 1], i + 2);
        continue;
      }
      if (ch == kDc2) {
        mode_.condensed = false;
        continue;
      }
      if (ch < 32 || ch == 127) continue;  // no other control prints
      const double pitch = Pitch(mode_);
      if (ch != ' ' && ch != 0xFF) {
        const Face face = FaceFor(mode_, ch);
        if (face != run.face || !(mode_ == run.mode)) {
          DrawRun(run);
          run.face = face;
          run.mode = mode_;
        }
        const std::size_t before = run.utf8.size();
        AppendUtf8(run.utf8, Cp437ToUnicode(ch));
        run.glyphs.push_back({Glyph(face, ch), x, baseline});
        run.clusters.push_back({static_cast<int>(run.utf8.size() - before), 1});
      }
      x += pitch;
    }
    DrawRun(run);
  }

  // Applies ESC + `code` (and its argument at line_[argAt] where it takes
  // one); returns how many bytes after the ESC it used.
  std::size_t Control(std::uint8_t code, std::size_t argAt) {
    const bool hasArg = argAt < line_.size();
    const bool on = hasArg && (line_[argAt] & 1) != 0;  // 0/1 or "0"/"1"
    switch (code) {
      case 'E':
        mode_.bold = true;
        return 1;
      case 'F':
        mode_.bold = false;
        return 1;
      case kShiftOut:
        mode_.doubleWidth = true;
        return 1;
      case kShiftIn:
        mode_.condensed = true;
        return 1;
      case 'w':
        // Without an argument the mode stays as it was.
        if (hasArg) mode_.doubleHeight = on;
        return hasArg ? 2 : 1;
      case 'W':
        if (hasArg) mode_.doubleWidth = on;
        return hasArg ? 2 : 1;
      case 'k':
        if (hasArg) mode_.sans = on;
        return hasArg ? 2 : 1;
      // An unknown code is swallowed alone; the bytes after it are treated as ordinary text.
      default:
        return 1;
    }
  }

  PdfPageLayout layout_;
  std::unique_ptr<PrinterOutput> document_;
  double basePitch_ = 0;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::array<cairo_font_face_t*, kFaceCount> faces_{};
  std::array<double, kFaceCount> advance_{};
  std::array<std::array<long, 256>, kFaceCount> glyphs_{};
  std::vector<std::uint8_t> line_;
  int lineOnPage_ = 0;
  PrintMode mode_;
  std::string writeError_;
  bool discard_ = false;
};

}  // namespace

std::unique_ptr<PrinterOutput> PdfPrinterOutput(const PdfPageLayout& layout,
                                                std::unique_ptr<PrinterOutput> document) {
  // Fontconfig keeps the font patterns it was asked for until the process
  // ends, so every program that prints a PDF takes the list of such leaks.
  KeepLibraryLeakSuppressions();
  return std::make_unique<PdfPrinter>(layout, std::move(document));
}

}  // namespace kelvo::print
