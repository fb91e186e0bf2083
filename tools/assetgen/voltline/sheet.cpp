#include "sheet.h"

#include <cmath>

namespace voltgen {

assetgen::Bitmap DrawSheet(int frames, int columns, int frameWidth, int frameHeight,
                           const FramePainter& paint) {
  const int rows = (frames + columns - 1) / columns;
  assetgen::Bitmap sheet(columns * frameWidth, rows * frameHeight);
  for (int f = 0; f < frames; ++f) {
    assetgen::Canvas canvas(frameWidth, frameHeight);
    paint(canvas.cr(), f);
    sheet.Blit(canvas.ToBitmap(), (f % columns) * frameWidth, (f / columns) * frameHeight);
  }
  return sheet;
}

void SetColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  const double pi = 3.14159265358979323846;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

void CentredText(cairo_t* cr, const char* text, double x, double y, double size) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
  cairo_show_text(cr, text);
}

}  // namespace voltgen
