// What the award map and the activity charts share to draw a page with
// cairo: the page (a PDF surface or a PNG image, in points either way), the
// text and colour helpers, and the output into a printer output.
#pragma once

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <string>

#include "maps/award_map.h"
#include "maps/drawing.h"
#include "maps/projection.h"
#include "platform/library_leaks.h"
#include "platform/printer_port.h"

namespace kelvo::maps::drawing {

inline constexpr double kPi = 3.14159265358979323846;
// From the sheet's edge to the drawing: what a printer cannot ink, and more.
inline constexpr double kMargin = print::kUnprintableMargin + 18;
inline constexpr const char* kFace = "DejaVu Sans";

// One page being drawn: a PDF surface writing to the sink, or an image
// surface written as PNG at the end. Drawing is in points either way.
class Page {
 public:
  Page(const PictureOptions& options, const PictureSink& sink) : options_(options), sink_(sink) {
    KeepLibraryLeakSuppressions();
    const double w = options.paper.width, h = options.paper.height;
    if (options.format == PictureFormat::Pdf) {
      surface_ = cairo_pdf_surface_create_for_stream(&Page::ToSink, this, w, h);
    } else {
      const double scale = kPngDotsPerInch / 72;
      surface_ =
          cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(w * scale)),
                                     static_cast<int>(std::lround(h * scale)));
    }
    cr_ = cairo_create(surface_);
    if (options.format == PictureFormat::Png)
      cairo_scale(cr_, kPngDotsPerInch / 72, kPngDotsPerInch / 72);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
  }
  ~Page() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  cairo_t* Cr() { return cr_; }
  double Width() const { return options_.paper.width; }
  double Height() const { return options_.paper.height; }

  // Ends the page and writes it; the reason when something failed.
  std::string Finish() {
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS)
      return std::string("cairo: ") + cairo_status_to_string(cairo_status(cr_));
    if (options_.format == PictureFormat::Pdf) {
      cairo_show_page(cr_);
      cairo_surface_finish(surface_);
    } else {
      cairo_surface_flush(surface_);
      cairo_surface_write_to_png_stream(surface_, &Page::ToSink, this);
    }
    if (failed_) return "the picture cannot be written";
    const cairo_status_t status = cairo_surface_status(surface_);
    if (status != CAIRO_STATUS_SUCCESS)
      return std::string("cairo: ") + cairo_status_to_string(status);
    return {};
  }

 private:
  static cairo_status_t ToSink(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<Page*>(closure);
    if (self->failed_ ||
        !self->sink_(std::string_view(reinterpret_cast<const char*>(data), length))) {
      self->failed_ = true;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
  }

  const PictureOptions& options_;
  const PictureSink& sink_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  bool failed_ = false;
};

void SetColour(cairo_t* cr, Rgb c);
void SetGrey(cairo_t* cr, double g);
void Font(cairo_t* cr, double size, bool bold = false);
// Text with its reference point placed by `alignX` (0 left, 0.5 centre, 1
// right) and `alignY` (0 baseline, 0.5 middle of the capitals).
void Text(cairo_t* cr, double x, double y, const std::string& text, double alignX = 0,
          double alignY = 0);
// A filled circle with a dark outline.
void Dot(cairo_t* cr, PlanePoint p, double radius, Rgb fill);
Rgb StatusColour(MapStatus status);

// Draws into `file` (opened here, closed when the drawing is whole); the
// reason when it failed, empty when not.
template <typename Draw>
std::string ToOutput(std::unique_ptr<PrinterOutput> file, Draw draw) {
  std::string error;
  if (!file->Open(error)) return error;
  std::string writeError;
  const std::string drawn =
      draw([&](std::string_view bytes) { return file->Write(bytes, writeError); });
  if (!writeError.empty()) return writeError;
  if (!drawn.empty()) return drawn;
  if (!file->Close(error)) return error;
  return {};
}

template <typename Draw>
std::string ToFile(const std::string& path, Draw draw) {
  return ToOutput(ReplacingFileOutput(path), draw);
}

}  // namespace kelvo::maps::drawing
