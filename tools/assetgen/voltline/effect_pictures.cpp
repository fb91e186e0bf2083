// Smoke, explosion and shock-ring animations, drawn frame by frame with Cairo.
#include "effect_pictures.h"

#include <cmath>

#include "platform/math.h"
#include "sheet.h"

namespace voltgen {
namespace {

using platform::kPi;

// The gradient's inner circle sits 0.3 r up and to the left of the centre, which gives the puff a
// lit side. Its alpha runs from full at that point, to 80% at 0.6 of the radius, to 0 at the rim,
// so the edge has no hard outline.
void Puff(cairo_t* cr, double x, double y, double r, Rgb inner, Rgb outer, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.3, y - r * 0.3, 0, x, y, r);
  cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.6, outer.r, outer.g, outer.b, alpha * 0.8);
  cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

}  // namespace

assetgen::Bitmap DrawSmoke() {
  return DrawSheet(4, 4, 10, 10, [](cairo_t* cr, int f) {
    // The puff grows and fades with the frame: frame 0 has r 2.6 and alpha 0.85, and frame 3 has r
    // 4.85 and alpha 0.31. This keeps it inside a 10-pixel frame centred at 5.
    const double r = 2.6 + f * 0.75, alpha = 0.85 - f * 0.18;
    Puff(cr, 5, 5, r, Hex(0xe6e6e2), Hex(0x8c8c88), alpha);
  });
}

assetgen::Bitmap DrawExplosion() {
  return DrawSheet(8, 8, 10, 10, [](cairo_t* cr, int f) {
    if (f < 4) {
      // Fireball: white-hot core growing into orange.
      const double r = 2.2 + f * 0.9;
      // The radius grows from 2.2 to 4.9. Frames 0 and 1 use the whitest core and frames 2 and 3 a
      // yellower one.
      Puff(cr, 5, 5, r, f < 2 ? Hex(0xfffbe0) : Hex(0xffd24a), Hex(0xff7a1a), 1.0);
    } else {
      // Then dark smoke that thins out.
      const double t = (f - 4) / 3.0;
      Puff(cr, 5, 5 - t, 4.6, Hex(0x6a5e56), Hex(0x3a3430), 0.8 - t * 0.6);
      // A small orange ember remains over the first smoke frame, so that the change from fireball
      // to smoke is not abrupt.
      if (f == 4) Puff(cr, 5, 5, 2.5, Hex(0xffb040), Hex(0xff6010), 0.7);
    }
  });
}

assetgen::Bitmap DrawShockRing() {
  return DrawSheet(8, 8, 64, 64, [](cairo_t* cr, int f) {
    const double t = f / 7.0;
    const double r = 6.5 + 6.5 * t;  // reaches 13 pixels on the last frame
    const double alpha = 1.0 - 0.6 * t;
    // The gradient band runs from r - 2.5 to r + 1.5, four pixels wide. Its opaque stops at 0.55
    // and 0.7 therefore fall at about r - 0.3 and r + 0.3, which puts the white peak on radius r.
    cairo_pattern_t* p = cairo_pattern_create_radial(32, 32, r - 2.5, 32, 32, r + 1.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.5, 0.85, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.55, 0.75, 0.95, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.5, 0.85, 1, 0);
    cairo_set_source(cr, p);
    // The arc has the same radius as the gradient's outer circle, where alpha is already 0, so the
    // ring has no hard edge.
    cairo_arc(cr, 32, 32, r + 1.5, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A faint blue haze inside the ring.
    cairo_pattern_t* haze = cairo_pattern_create_radial(32, 32, 0, 32, 32, r);
    cairo_pattern_add_color_stop_rgba(haze, 0, 0.5, 0.85, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(haze, 1, 0.5, 0.85, 1, 0.25 * alpha);
    cairo_set_source(cr, haze);
    cairo_arc(cr, 32, 32, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(haze);
  });
}

}  // namespace voltgen
