// Drawing helpers of the velmora pictures.
#include "paint.h"

#include "assetgen.h"

namespace velgen {

namespace {

// Takes one 8-bit channel of a packed colour and scales it to 0..1; for 0x1b2740 at shift 16 the
// byte is 0x1b = 27, giving 27 / 255 ≈ 0.106.
double Channel(uint32_t rgb, int shift) { return ((rgb >> shift) & 0xFF) / 255.0; }

}  // namespace

// Only the low 24 bits of rgb are read, so any alpha byte in the value is ignored and the opacity
// comes from alpha alone.
void SetRgb(cairo_t* cr, uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0), alpha);
}

void FillVertical(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom) {
  // The gradient runs along y only, from y0 to y1, so every x on a row gets the same colour.
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(gradient, 0, Channel(top, 16), Channel(top, 8), Channel(top, 0));
  cairo_pattern_add_color_stop_rgb(gradient, 1, Channel(bottom, 16), Channel(bottom, 8),
                                   Channel(bottom, 0));
  // FillWith keeps the path, so callers that are done with it must clear it themselves, as Title
  // does with cairo_new_path.
  FillWith(cr, gradient);
}

void FillWith(cairo_t* cr, cairo_pattern_t* pattern) {
  cairo_set_source(cr, pattern);
  cairo_fill_preserve(cr);
  // The source holds its own reference to the pattern, so releasing it here ends the caller's
  // ownership without ending the fill.
  cairo_pattern_destroy(pattern);
}

void Diamond(cairo_t* cr, double x, double y, double w, double h) {
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + w / 2, y + h / 2);
  cairo_line_to(cr, x, y + h);
  cairo_line_to(cr, x - w / 2, y + h / 2);
  cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Scaling a unit circle makes the ellipse; restoring afterwards keeps a later stroke's line
  // width unscaled, and the new sub-path stops the arc from being joined to the previous point.
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

// An empty list adds nothing; the first point starts a new sub-path, so the line is never joined
// to an earlier one.
void Polyline(cairo_t* cr, Points points) {
  bool first = true;
  for (const auto& [x, y] : points) {
    if (first) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
    first = false;
  }
}

void Polygon(cairo_t* cr, Points points) {
  Polyline(cr, points);
  cairo_close_path(cr);
}

void Plate(cairo_t* cr, double w, double h, uint32_t top, uint32_t bottom, uint32_t rim,
           double radius, double rimWidth, double gloss) {
  // The 1.5 inset keeps the default 1.5-wide rim, centred on the outline, inside the w x h canvas;
  // the gloss covers the top half, e.g. 17 pixels from y = 3.5 on a 40-high plate.
  RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, radius);
  FillVertical(cr, 1.5, h - 1.5, top, bottom);
  SetRgb(cr, rim);
  cairo_set_line_width(cr, rimWidth);
  cairo_stroke(cr);
  RoundedRect(cr, 4, 3.5, w - 8, h / 2 - 3, 6);
  SetRgb(cr, 0xffffff, gloss);
  cairo_fill(cr);
}

void CylinderSide(cairo_t* cr, double cx, double bottomY, double topY, double rx, double ry) {
  cairo_move_to(cr, cx - rx, topY);
  cairo_line_to(cr, cx - rx, bottomY);
  cairo_save(cr);
  cairo_translate(cr, cx, bottomY);
  cairo_scale(cr, rx, ry);
  // Going from angle pi down to 0 in cairo's downward y passes below the centre, tracing the front
  // half of the bottom ellipse from left to right.
  cairo_arc_negative(cr, 0, 0, 1, kPi, 0);
  cairo_restore(cr);
  cairo_line_to(cr, cx + rx, topY);
  cairo_close_path(cr);
}

// The size is the ink's box from the extents, not the font's ascent, so for example
// lower-case-only text gives a smaller height.
void TextInk(cairo_t* cr, const std::string& text, double size, double& width, double& height) {
  assetgen::UseLettering(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  width = e.width;
  height = e.height;
}

void CentredTextPath(cairo_t* cr, const std::string& text, double x, double y, double size) {
  assetgen::MoveToCentredText(cr, text, x, y, size);
  cairo_text_path(cr, text.c_str());
}

}  // namespace velgen
