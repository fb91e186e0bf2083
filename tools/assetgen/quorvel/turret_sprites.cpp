// The five turret pictures, built from barrels, bands, rivets and glows drawn with Cairo.
#include "turret_sprites.h"

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace quorvel_assets {

namespace {

using platform::kPi;

// A colour with channels on Cairo's 0 to 1 scale. Scaled does no clamping, so it is only called
// with factors up to 1.
struct Rgb {
  double r, g, b;
  Rgb Scaled(double f) const { return {r * f, g * f, b * f}; }
};

// Near-black ink for every outline.
constexpr Rgb kInk{0.08, 0.08, 0.1};

void Set(cairo_t* cr, const Rgb& c, double a = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Cairo's stroke clears the current path, so Outline ends each shape; fillers must use
// fill_preserve before calling it.
void Outline(cairo_t* cr, double width = 1.2) {
  Set(cr, kInk);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Fills the current path with a metal look lit from the top left, then outlines it.
void MetalFill(cairo_t* cr, const Rgb& base, double cx, double cy, double radius) {
  // The bright inner circle sits up and to the left of the centre, and the outer circle at 1.1
  // radius covers the whole shape, so the highlight falls top left.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - radius * 0.4, cy - radius * 0.45, radius * 0.1, cx, cy, radius * 1.1);
  // Brightens each channel and caps it at 1: base 0.45 gives 0.825, while base 0.58 gives 1.02 and
  // is capped to 1.0.
  const Rgb hi = {std::min(1.0, base.r * 1.5 + 0.15), std::min(1.0, base.g * 1.5 + 0.15), std::min(1.0, base.b * 1.5 + 0.15)};
  cairo_pattern_add_color_stop_rgb(p, 0.0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(p, 0.6, base.r, base.g, base.b);
  const Rgb lo = base.Scaled(0.55);
  cairo_pattern_add_color_stop_rgb(p, 1.0, lo.r, lo.g, lo.b);
  cairo_set_source(cr, p);
  // Fill keeps the path so that Outline can stroke the same shape.
  cairo_fill_preserve(cr);
  // Cairo's source holds its own reference to the pattern, so dropping ours right after the fill
  // is fine.
  cairo_pattern_destroy(p);
  Outline(cr);
}

void RegularPolygon(cairo_t* cr, double cx, double cy, double radius, int sides, double turn) {
  for (int i = 0; i < sides; ++i) {
    // Cairo's y axis points down. With 8 sides and turn π/8, the edges face right, down, left and
    // up; with 6 sides and turn 0, a corner points right at the muzzle side's opposite.
    const double a = turn + 2 * kPi * i / sides;
    const double x = cx + radius * std::cos(a), y = cy + radius * std::sin(a);
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

// A barrel from x0 (muzzle, left) to x1 along the line y, shaded round across its width.
void Barrel(cairo_t* cr, double x0, double x1, double y, double width, const Rgb& base) {
  // The rectangle runs from the muzzle at x0 to x1. Every caller passes the body centre as x1 and
  // draws the body afterwards, which hides the barrel's inner end.
  cairo_rectangle(cr, x0, y - width / 2, x1 - x0, width);
  // The gradient runs top to bottom across the barrel: base colour at the top edge, a highlight at
  // 30%, and dark at the bottom.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y - width / 2, 0, y + width / 2);
  // Stronger than MetalFill's highlight: base 0.3 gives 0.3*1.6+0.2 = 0.68.
  const Rgb hi = {std::min(1.0, base.r * 1.6 + 0.2), std::min(1.0, base.g * 1.6 + 0.2), std::min(1.0, base.b * 1.6 + 0.2)};
  const Rgb lo = base.Scaled(0.5);
  cairo_pattern_add_color_stop_rgb(p, 0.0, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(p, 0.3, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(p, 1.0, lo.r, lo.g, lo.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  Outline(cr, 1.0);
}

// A ring around a barrel (muzzle brake, coil or band).
void Band(cairo_t* cr, double x, double y, double width, double length, const Rgb& colour) {
  // Starts at x and runs length pixels along the barrel. Callers pass a width larger than the
  // barrel's, so the ring sticks out on both sides.
  cairo_rectangle(cr, x, y - width / 2, length, width);
  Set(cr, colour);
  cairo_fill_preserve(cr);
  Outline(cr, 0.9);
}

void Glow(cairo_t* cr, double x, double y, double radius, const Rgb& colour) {
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, radius);
  // White at the centre, the colour at 35% nearly opaque, fading to fully clear at the radius;
  // there is no outline, so it is laid over finished parts.
  cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.35, colour.r, colour.g, colour.b, 0.95);
  cairo_pattern_add_color_stop_rgba(p, 1.0, colour.r, colour.g, colour.b, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, x, y, radius, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void Rivets(cairo_t* cr, double cx, double cy, double radius, int count, double turn) {
  for (int i = 0; i < count; ++i) {
    const double a = turn + 2 * kPi * i / count;
    // Each rivet is its own 0.9-radius dot, because the stroke below clears the path before the
    // next arc.
    cairo_arc(cr, cx + radius * std::cos(a), cy + radius * std::sin(a), 0.9, 0, 2 * kPi);
    Set(cr, {0.85, 0.85, 0.85});
    cairo_fill_preserve(cr);
    Set(cr, kInk, 0.7);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
  }
}

// Light machine gun: a small grey drum with one thin barrel.
void LightGun(cairo_t* cr, double c) {
  // With size 32, c is 16: the barrel spans x 1 to 16 and the drum, drawn over it, spans about 9.3
  // to 23.7, so the muzzle reaches the left edge.
  Barrel(cr, 1.0, c, c, 3.6, {0.35, 0.35, 0.37});
  Band(cr, 1.0, c, 5.2, 2.4, {0.25, 0.25, 0.27});
  Band(cr, 5.5, c, 4.6, 1.4, {0.25, 0.25, 0.27});
  cairo_arc(cr, c + 0.5, c, 7.2, 0, 2 * kPi);
  MetalFill(cr, {0.58, 0.6, 0.6}, c + 0.5, c, 7.2);
  cairo_arc(cr, c + 1.0, c, 3.4, 0, 2 * kPi);
  MetalFill(cr, {0.45, 0.47, 0.47}, c + 1.0, c, 3.4);
}

// Double machine gun: two barrels on a wider steel body with an ammo box and a yellow band.
void DoubleGun(cairo_t* cr, double c) {
  const Rgb steel{0.42, 0.46, 0.52};
  const Rgb yellow{0.98, 0.8, 0.1};
  for (double dy : {-3.4, 3.4}) {
    Barrel(cr, 0.6, c, c + dy, 3.2, {0.3, 0.3, 0.33});
    Band(cr, 0.6, c + dy, 4.6, 2.6, {0.18, 0.18, 0.2});
    Band(cr, 6.0, c + dy, 4.0, 1.4, {0.18, 0.18, 0.2});
  }
  // Ammo box behind the guns, with a yellow lid.
  cairo_rectangle(cr, c + 4.5, c - 6.0, 9.5, 12.0);
  MetalFill(cr, {0.36, 0.4, 0.3}, c + 9.0, c, 7.0);
  cairo_rectangle(cr, c + 11.0, c - 6.0, 3.0, 12.0);
  Set(cr, yellow);
  cairo_fill_preserve(cr);
  Outline(cr, 1.0);
  RegularPolygon(cr, c, c, 8.8, 6, 0);
  MetalFill(cr, steel, c, c, 8.8);
  // Hazard ring: yellow with black notches.
  cairo_arc(cr, c, c, 5.6, 0, 2 * kPi);
  Set(cr, yellow);
  cairo_fill(cr);
  // Eight wedges, each π/8 wide, start every π/4, so black and yellow alternate in sixteen equal
  // sectors; they are built as one path and filled once.
  for (int i = 0; i < 8; ++i) {
    const double a = i * kPi / 4;
    cairo_move_to(cr, c, c);
    cairo_arc(cr, c, c, 5.6, a, a + kPi / 8);
    cairo_close_path(cr);
  }
  Set(cr, kInk);
  cairo_fill(cr);
  cairo_arc(cr, c, c, 5.6, 0, 2 * kPi);
  Outline(cr, 1.0);
  cairo_arc(cr, c, c, 3.6, 0, 2 * kPi);
  MetalFill(cr, steel.Scaled(0.9), c, c, 3.6);
  // At turn π/6, the six rivets fall halfway between the hexagon's corners, which sit at multiples
  // of π/3, and between the ring's 5.6 radius and the body's 8.8.
  Rivets(cr, c, c, 7.3, 6, kPi / 6);
}

// First laser: octagonal armour, one thick emitter with green coils and a glowing lens.
void GreenLaser(cairo_t* cr, double c) {
  const Rgb green{0.1, 0.95, 0.25};
  Barrel(cr, 2.0, c, c, 6.4, {0.3, 0.33, 0.32});
  // The coils, 8 across, are wider than the 6.4 barrel, so they show as rings.
  for (double x : {5.5, 9.0, 12.5}) Band(cr, x, c, 8.0, 1.8, {0.1, 0.6, 0.2});
  Band(cr, 1.0, c, 7.6, 2.0, {0.22, 0.24, 0.24});
  Glow(cr, 2.0, c, 4.8, green);
  // Cooling fins above and below.
  for (double s : {-1.0, 1.0}) {
    cairo_move_to(cr, c - 2.0, c + s * 9.0);
    cairo_line_to(cr, c + 6.0, c + s * 15.0);
    cairo_line_to(cr, c + 10.0, c + s * 14.0);
    cairo_line_to(cr, c + 8.0, c + s * 8.0);
    cairo_close_path(cr);
    MetalFill(cr, {0.28, 0.34, 0.3}, c + 4, c + s * 11, 6);
  }
  RegularPolygon(cr, c + 1.0, c, 10.0, 8, kPi / 8);
  MetalFill(cr, {0.32, 0.4, 0.34}, c + 1.0, c, 10.0);
  RegularPolygon(cr, c + 1.0, c, 6.8, 8, kPi / 8);
  MetalFill(cr, {0.25, 0.3, 0.27}, c + 1.0, c, 6.8);
  Glow(cr, c + 1.0, c, 4.6, green);
  cairo_arc(cr, c + 1.0, c, 2.6, 0, 2 * kPi);
  Outline(cr, 0.8);
  // At angle 0, the eight rivets point at the octagons' edge midpoints, which are offset by π/8
  // from the corners, and sit between the inner and outer octagons.
  Rivets(cr, c + 1.0, c, 8.4, 8, 0);
}

// Second laser: heavy red-trimmed armour with two long emitters.
void RedLaser(cairo_t* cr, double c) {
  const Rgb red{1.0, 0.15, 0.1};
  for (double dy : {-4.8, 4.8}) {
    Barrel(cr, 1.5, c, c + dy, 5.0, {0.3, 0.28, 0.3});
    for (double x : {5.0, 8.0, 11.0}) Band(cr, x, c + dy, 6.4, 1.6, {0.7, 0.1, 0.08});
    Band(cr, 0.5, c + dy, 6.4, 2.2, {0.2, 0.2, 0.22});
    Glow(cr, 1.5, c + dy, 4.0, red);
  }
  // Side armour plates.
  for (double s : {-1.0, 1.0}) {
    // With size 38, c is 19 and the plates reach y = 1.5 and 36.5, inside the picture.
    cairo_move_to(cr, c - 6.0, c + s * 11.0);
    cairo_line_to(cr, c + 8.0, c + s * 17.5);
    cairo_line_to(cr, c + 15.0, c + s * 14.0);
    cairo_line_to(cr, c + 12.0, c + s * 7.0);
    cairo_close_path(cr);
    MetalFill(cr, {0.38, 0.34, 0.36}, c + 5, c + s * 12, 8);
    cairo_move_to(cr, c + 8.5, c + s * 16.0);
    cairo_line_to(cr, c + 13.5, c + s * 13.5);
    Set(cr, red);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  // The body is shifted 1.5 to the right of the picture's centre; all of the body's parts below
  // use bx.
  const double bx = c + 1.5;
  RegularPolygon(cr, bx, c, 11.5, 8, kPi / 8);
  MetalFill(cr, {0.42, 0.38, 0.4}, bx, c, 11.5);
  // A red line stroked just inside the rim, with no fill, so the armour below stays visible.
  RegularPolygon(cr, bx, c, 10.7, 8, kPi / 8);
  Set(cr, {0.8, 0.1, 0.08});
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_arc(cr, bx, c, 6.2, 0, 2 * kPi);
  MetalFill(cr, {0.3, 0.27, 0.29}, bx, c, 6.2);
  Glow(cr, bx, c, 5.0, red);
  Rivets(cr, bx, c, 9.0, 8, kPi / 8);
}

// The big one: dark blue armour with gold trim, a huge central emitter flanked by two more,
// and a glowing blue core.
void BlueLaser(cairo_t* cr, double c) {
  const Rgb blue{0.2, 0.45, 1.0};
  const Rgb gold{0.95, 0.75, 0.2};
  for (double dy : {-7.5, 7.5}) {
    Barrel(cr, 2.5, c, c + dy, 4.2, {0.22, 0.24, 0.35});
    Band(cr, 2.0, c + dy, 5.8, 2.2, gold.Scaled(0.8));
    Band(cr, 7.0, c + dy, 5.2, 1.4, {0.15, 0.35, 0.85});
    Glow(cr, 2.5, c + dy, 3.6, blue);
  }
  Barrel(cr, 1.0, c, c, 7.5, {0.2, 0.22, 0.34});
  for (double x : {5.0, 8.5, 12.0}) Band(cr, x, c, 9.6, 1.8, {0.15, 0.35, 0.85});
  Band(cr, 0.5, c, 9.0, 2.4, gold.Scaled(0.85));
  Glow(cr, 1.5, c, 6.0, blue);
  // Spiked armour ring.
  for (int i = 0; i < 6; ++i) {
    // Angles π/6 + iπ/3: the spikes at 5π/6 and 7π/6 have a cosine of about -0.87 and are skipped
    // by the next line, so four spikes are drawn.
    const double a = kPi / 6 + i * kPi / 3;
    if (std::cos(a) < -0.8) continue;  // no spike where the barrels are
    // The spike bases sit at radius 11.5, which lies under the 12.5 disk drawn after them. With
    // size 40, c is 20 and the bottom tip lands at y = 37.5.
    cairo_move_to(cr, c + 1.5 + 11.5 * std::cos(a - 0.3), c + 11.5 * std::sin(a - 0.3));
    cairo_line_to(cr, c + 1.5 + 17.5 * std::cos(a), c + 17.5 * std::sin(a));
    cairo_line_to(cr, c + 1.5 + 11.5 * std::cos(a + 0.3), c + 11.5 * std::sin(a + 0.3));
    cairo_close_path(cr);
    MetalFill(cr, gold, c + 16 * std::cos(a), c + 16 * std::sin(a), 4);
  }
  cairo_arc(cr, c + 1.5, c, 12.5, 0, 2 * kPi);
  MetalFill(cr, {0.18, 0.22, 0.42}, c + 1.5, c, 12.5);
  cairo_arc(cr, c + 1.5, c, 10.8, 0, 2 * kPi);
  Set(cr, gold);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  RegularPolygon(cr, c + 1.5, c, 7.8, 6, 0);
  MetalFill(cr, {0.14, 0.17, 0.32}, c + 1.5, c, 7.8);
  Glow(cr, c + 1.5, c, 7.0, blue);
  cairo_arc(cr, c + 1.5, c, 2.8, 0, 2 * kPi);
  Set(cr, {1, 1, 1});
  cairo_fill(cr);
  // Ten rivets at radius 11.7 sit between the gold ring at 10.8 and the rim at 12.5.
  Rivets(cr, c + 1.5, c, 11.7, 10, 0);
}

}  // namespace

int TurretSize(int kind) {
  // Indexed by kind-1, so only kinds 1 to kTurretKinds are valid; TurretPicture checks the kind
  // before calling this. The sizes never shrink, which the turret test requires.
  static const int sizes[kTurretKinds] = {32, 32, 34, 38, 40};
  return sizes[kind - 1];
}

assetgen::Bitmap TurretPicture(int kind) {
  if (kind < 1 || kind > kTurretKinds) assetgen::Fail("no turret kind " + std::to_string(kind));
  const int size = TurretSize(kind);
  assetgen::Canvas canvas(size, size);
  cairo_t* cr = canvas.cr();
  // Each drawing works around c, half the square side; kind 3, for example, is 34 pixels wide with
  // c at 17.0.
  const double c = size / 2.0;
  switch (kind) {
    case 1: LightGun(cr, c); break;
    case 2: DoubleGun(cr, c); break;
    case 3: GreenLaser(cr, c); break;
    case 4: RedLaser(cr, c); break;
    // After the range check, the default arm draws kind 5.
    default: BlueLaser(cr, c); break;
  }
  return canvas.ToBitmap();
}

}  // namespace quorvel_assets
