/*
 * Text, colour and dot helpers that share a cairo context: Text draws with the font and colour
 * last set, and Dot leaves the source dark grey.
 */
#include "maps/drawing_page.h"

namespace kelvo::maps::drawing {

void SetColour(cairo_t* cr, Rgb c) {
  cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}
void SetGrey(cairo_t* cr, double g) { cairo_set_source_rgb(cr, g, g, g); }

void Font(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

void Text(cairo_t* cr, double x, double y, const std::string& text, double alignX, double alignY) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_font_extents_t f;
  cairo_font_extents(cr, &f);
  // Adding moves the baseline down: an ascent of 10 with alignY 0.5 lowers it 3.5 points.
  cairo_move_to(cr, x - e.x_advance * alignX, y + f.ascent * 0.7 * alignY);
  cairo_show_text(cr, text.c_str());
}

void Dot(cairo_t* cr, PlanePoint p, double radius, Rgb fill) {
  // Keeps the arc from being joined to the point where earlier text ended.
  cairo_new_sub_path(cr);
  cairo_arc(cr, p.x, p.y, radius, 0, 2 * kPi);
  SetColour(cr, fill);
  cairo_fill_preserve(cr);
  SetGrey(cr, 0.2);
  cairo_set_line_width(cr, 0.4);
  cairo_stroke(cr);
}

Rgb StatusColour(MapStatus status) { return PcColour(MapStatusAttr(status) & 0x0F); }

}  // namespace kelvo::maps::drawing
