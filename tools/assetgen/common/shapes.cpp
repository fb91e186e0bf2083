// Paths that more than one game's pictures are drawn with.
#include "assetgen.h"
#include "platform/math.h"

namespace assetgen {

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  using platform::kPi;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

}  // namespace assetgen
