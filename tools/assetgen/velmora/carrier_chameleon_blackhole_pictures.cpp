// The fighter and its beam, the chameleon tower's two layers and beam, and the black-hole tower's
// three layers. Tower pictures are 64 x 64 and stand on their tile with row 32: rows 32..63 cover
// the tile's diamond (centre (32, 48)), the upper half rises above it, and beams leave from
// (32, 16). Layers the game tints are drawn in white and greys, since the tint multiplies.
#include <cmath>

#include "assetgen.h"
#include "groups.h"
#include "paint.h"

namespace velgen {

namespace {

constexpr double kCentreX = 32, kTileCentreY = 48, kMuzzleY = 16;

// Horizontal gradient over the current path (kept): the light falls from the upper left, so the
// left side is lit and the right side in shade.
void FillAcross(cairo_t* cr, double x0, double x1, uint32_t left, uint32_t mid, uint32_t right) {
  auto channel = [](uint32_t rgb, int shift) { return ((rgb >> shift) & 0xFF) / 255.0; };
  cairo_pattern_t* gradient = cairo_pattern_create_linear(x0, 0, x1, 0);
  const uint32_t stops[3] = {left, mid, right};
  for (int i = 0; i < 3; ++i) {
    cairo_pattern_add_color_stop_rgb(gradient, i * 0.5, channel(stops[i], 16),
                                     channel(stops[i], 8), channel(stops[i], 0));
  }
  FillWith(cr, gradient);
}

// An upright cylinder: its bottom ellipse centred on (cx, bottomY), its top `height` higher.
void Cylinder(cairo_t* cr, double cx, double bottomY, double rx, double ry, double height,
              uint32_t lit, uint32_t mid, uint32_t shade, uint32_t top) {
  const double topY = bottomY - height;
  cairo_new_path(cr);
  CylinderSide(cr, cx, bottomY, topY, rx, ry);
  FillAcross(cr, cx - rx, cx + rx, lit, mid, shade);
  cairo_new_path(cr);
  Ellipse(cr, cx, topY, rx, ry);
  SetRgb(cr, top);
  cairo_fill(cr);
}

// A soft shadow on the tile under a tower.
void GroundShadow(cairo_t* cr, double rx, double ry) {
  Ellipse(cr, kCentreX + 2, kTileCentreY + 1, rx, ry);
  SetRgb(cr, 0x000000, 0.28);
  cairo_fill(cr);
}

// ---- carrier's fighter and beam ----------------------------------------------------------------

// A delta-wing arrowhead pointing up (heading 0), white with a grey shaded half and a dark rim so
// it reads over any ground once tinted.
assetgen::Bitmap DrawFighter() {
  assetgen::Canvas canvas(14, 14);
  cairo_t* cr = canvas.cr();
  auto outline = [cr] {
    cairo_new_path(cr);
    cairo_move_to(cr, 7, 0.8);
    cairo_line_to(cr, 12.8, 12.6);
    cairo_line_to(cr, 7, 9.6);
    cairo_line_to(cr, 1.2, 12.6);
    cairo_close_path(cr);
  };
  outline();
  SetRgb(cr, 0x2a2a30);
  cairo_set_line_width(cr, 1.4);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  outline();
  SetRgb(cr, 0xffffff);
  cairo_fill(cr);
  // The right wing in shade.
  cairo_move_to(cr, 7, 0.8);
  cairo_line_to(cr, 12.8, 12.6);
  cairo_line_to(cr, 7, 9.6);
  cairo_close_path(cr);
  SetRgb(cr, 0xb4b4bc);
  cairo_fill(cr);
  // A dark canopy near the nose.
  Ellipse(cr, 7, 5.6, 1.1, 1.9);
  SetRgb(cr, 0x3a3a48);
  cairo_fill(cr);
  return canvas.ToBitmap();
}

// A white strip whose opacity falls off toward its sides; every row alike, so the pieces of a
// beam join without seams.
assetgen::Bitmap BeamStrip(int width, int height, const int* alphaByColumn) {
  assetgen::Bitmap strip(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      strip.at(x, y) = (static_cast<uint32_t>(alphaByColumn[x]) << 24) | 0xFFFFFFu;
    }
  }
  return strip;
}

assetgen::Bitmap DrawFighterLaser() {
  static const int alpha[4] = {80, 255, 255, 80};
  return BeamStrip(4, 8, alpha);
}

assetgen::Bitmap DrawChameleonLaser() {
  static const int alpha[6] = {30, 140, 255, 255, 140, 30};
  return BeamStrip(6, 8, alpha);
}

// ---- chameleon tower ----------------------------------------------------------------------------

// Untinted: a weathered sandstone pedestal on three clawed feet, with a cup on top that holds
// the orb of the upper layer. Above the cup the picture stays empty.
assetgen::Bitmap DrawChameleonBase() {
  assetgen::Canvas canvas(64, 64);
  cairo_t* cr = canvas.cr();
  GroundShadow(cr, 24, 11);
  // Clawed feet at the left, front and right.
  const double feet[3][2] = {{13, 48}, {32, 57}, {51, 48}};
  for (const auto& foot : feet) {
    Ellipse(cr, foot[0], foot[1], 6, 3.2);
    SetRgb(cr, 0x4f6a3a);
    cairo_fill_preserve(cr);
    SetRgb(cr, 0x2a3a20);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int claw = -1; claw <= 1; ++claw) {
      cairo_move_to(cr, foot[0] + claw * 3, foot[1] + 1);
      cairo_line_to(cr, foot[0] + claw * 4, foot[1] + 4);
    }
    SetRgb(cr, 0xe8e0c8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  // The pedestal: a wide foot, a slimmer shaft, a cup.
  Cylinder(cr, 32, 50, 17, 8.5, 8, 0xc9b48a, 0xa8916a, 0x6e5c40, 0xd8c69e);
  Cylinder(cr, 32, 42, 10, 5, 10, 0xbfa97e, 0x9c8660, 0x5e4e36, 0xcdb98f);
  Cylinder(cr, 32, 32, 14, 6, 3, 0xd2bd92, 0xae9870, 0x705e42, 0x4a3d2a);
  // Scale-like grooves on the shaft.
  for (int row = 0; row < 3; ++row) {
    for (int i = -2; i <= 2; ++i) {
      const double x = 32 + i * 4 + (row % 2) * 2;
      Ellipse(cr, x, 35 + row * 3, 1.6, 1);
      SetRgb(cr, 0x5e4e36, 0.45);
      cairo_fill(cr);
    }
  }
  return canvas.ToBitmap();
}

// Tinted with the tower's current colour: a white orb with a coiled-tail spiral and a turret eye,
// resting in the cup of the base. Drawn white/grey only.
assetgen::Bitmap DrawChameleonTop() {
  assetgen::Canvas canvas(64, 64);
  cairo_t* cr = canvas.cr();
  const double cx = 32, cy = 19, radius = 12.5;
  cairo_pattern_t* shade = cairo_pattern_create_radial(cx - 4, cy - 5, 1, cx, cy, radius);
  cairo_pattern_add_color_stop_rgb(shade, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(shade, 0.6, 0.86, 0.86, 0.86);
  cairo_pattern_add_color_stop_rgb(shade, 1, 0.52, 0.52, 0.55);
  cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
  FillWith(cr, shade);
  SetRgb(cr, 0x404048);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // The coiled tail: a spiral engraved on the orb's right half.
  cairo_new_path(cr);
  for (int i = 0; i <= 60; ++i) {
    const double t = i / 60.0;
    const double angle = -kPi / 2 + t * 3.2 * kPi;
    const double rr = 7.5 * (1 - t) + 1.2;
    const double px = cx + 3 + rr * std::cos(angle), py = cy + 2 + rr * std::sin(angle) * 0.9;
    if (i == 0) cairo_move_to(cr, px, py);
    else cairo_line_to(cr, px, py);
  }
  SetRgb(cr, 0x6a6a74);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  // The eye: a bulging turret with a slit pupil, where the beam leaves (32, 16).
  Ellipse(cr, kCentreX - 1, kMuzzleY, 4.6, 4.2);
  SetRgb(cr, 0xf4f4f4);
  cairo_fill_preserve(cr);
  SetRgb(cr, 0x404048);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  Ellipse(cr, kCentreX - 0.5, kMuzzleY, 1.1, 3.2);
  SetRgb(cr, 0x202024);
  cairo_fill(cr);
  // Highlight.
  Ellipse(cr, cx - 6, cy - 6, 2.4, 1.5);
  SetRgb(cr, 0xffffff, 0.9);
  cairo_fill(cr);
  return canvas.ToBitmap();
}

// ---- black-hole tower ---------------------------------------------------------------------------

constexpr double kHoleX = 32, kHoleY = kMuzzleY, kHoleRadius = 9.5;
constexpr double kRingX = 32, kRingY = 19, kRingRx = 27, kRingRy = 8, kRingWidth = 4;

// Untinted: a dark octagonal plinth with glowing violet rims and two pylons that hold the ring.
assetgen::Bitmap DrawBlackHoleBase() {
  assetgen::Canvas canvas(64, 64);
  cairo_t* cr = canvas.cr();
  GroundShadow(cr, 26, 12);
  Cylinder(cr, 32, 51, 22, 10, 6, 0x3a3450, 0x262236, 0x120f1c, 0x2e2842);
  Ellipse(cr, 32, 45, 22, 10);
  SetRgb(cr, 0xa060ff);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  Cylinder(cr, 32, 45, 15, 7, 6, 0x34304a, 0x221e30, 0x100d18, 0x1a1628);
  Ellipse(cr, 32, 39, 15, 7);
  SetRgb(cr, 0xc58cff);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // A violet glow pooled on the plinth under the hole.
  cairo_pattern_t* glow = cairo_pattern_create_radial(32, 39, 0, 32, 39, 13);
  cairo_pattern_add_color_stop_rgba(glow, 0, 0.7, 0.4, 1, 0.55);
  cairo_pattern_add_color_stop_rgba(glow, 1, 0.7, 0.4, 1, 0);
  Ellipse(cr, 32, 39, 14, 6.5);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  // Pylons from the plinth's rim up to the ring's ends.
  for (const double side : {-1.0, 1.0}) {
    const double foot = 32 + side * 18, head = kRingX + side * (kRingRx - 1);
    cairo_move_to(cr, foot - 2.5, 44);
    cairo_line_to(cr, head - 1.5, kRingY);
    cairo_line_to(cr, head + 1.5, kRingY);
    cairo_line_to(cr, foot + 2.5, 44);
    cairo_close_path(cr);
    SetRgb(cr, side < 0 ? 0x4a4262 : 0x221e30);
    cairo_fill_preserve(cr);
    SetRgb(cr, 0x8a50e0);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
  return canvas.ToBitmap();
}

// Drawn in a cycling hue: a white accretion ring, bright at its inner edge, soft outside.
assetgen::Bitmap DrawBlackHoleRing() {
  assetgen::Canvas canvas(64, 64);
  cairo_t* cr = canvas.cr();
  for (int pass = 0; pass < 3; ++pass) {
    const double widths[3] = {kRingWidth + 4, kRingWidth + 1.5, kRingWidth - 1.5};
    const double alphas[3] = {0.25, 0.6, 1.0};
    Ellipse(cr, kRingX, kRingY, kRingRx - 1, kRingRy - 0.5);
    SetRgb(cr, 0xffffff, alphas[pass]);
    cairo_set_line_width(cr, widths[pass]);
    cairo_stroke(cr);
  }
  // Streaks of matter spiralling in.
  for (int i = 0; i < 5; ++i) {
    const double a0 = i * 2 * kPi / 5;
    cairo_new_path(cr);
    for (int k = 0; k <= 12; ++k) {
      const double t = k / 12.0, a = a0 + t * 1.4, rr = 1 - 0.35 * t;
      const double px = kRingX + (kRingRx - 2) * rr * std::cos(a);
      const double py = kRingY + (kRingRy - 1) * rr * std::sin(a);
      if (k == 0) cairo_move_to(cr, px, py);
      else cairo_line_to(cr, px, py);
    }
    SetRgb(cr, 0xd8d8d8, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  return canvas.ToBitmap();
}

// Untinted: the hole itself, a near-black sphere with a thin bright photon rim. The band where
// the ring's front half passes before it is left empty, so the ring drawn beneath shows through
// and seems to circle the hole.
assetgen::Bitmap DrawBlackHoleCore() {
  assetgen::Canvas canvas(64, 64);
  cairo_t* cr = canvas.cr();
  cairo_pattern_t* halo = cairo_pattern_create_radial(kHoleX, kHoleY, kHoleRadius - 1, kHoleX,
                                                      kHoleY, kHoleRadius + 5);
  cairo_pattern_add_color_stop_rgba(halo, 0, 0.85, 0.7, 1, 0.9);
  cairo_pattern_add_color_stop_rgba(halo, 1, 0.5, 0.2, 1, 0);
  cairo_arc(cr, kHoleX, kHoleY, kHoleRadius + 5, 0, 2 * kPi);
  cairo_set_source(cr, halo);
  cairo_fill(cr);
  cairo_pattern_destroy(halo);
  cairo_pattern_t* body =
      cairo_pattern_create_radial(kHoleX + 2, kHoleY + 2, 1, kHoleX, kHoleY, kHoleRadius);
  cairo_pattern_add_color_stop_rgb(body, 0, 0.01, 0.0, 0.03);
  cairo_pattern_add_color_stop_rgb(body, 0.8, 0.04, 0.02, 0.08);
  cairo_pattern_add_color_stop_rgb(body, 1, 0.16, 0.08, 0.3);
  cairo_arc(cr, kHoleX, kHoleY, kHoleRadius, 0, 2 * kPi);
  cairo_set_source(cr, body);
  cairo_fill(cr);
  cairo_pattern_destroy(body);
  // Open the front half of the ring's band.
  cairo_save(cr);
  cairo_rectangle(cr, 0, kRingY, 64, 64 - kRingY);
  cairo_clip(cr);
  Ellipse(cr, kRingX, kRingY, kRingRx - 1, kRingRy - 0.5);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_set_line_width(cr, kRingWidth);
  cairo_stroke(cr);
  cairo_restore(cr);
  return canvas.ToBitmap();
}

}  // namespace

void DrawCarrierChameleonBlackHolePictures(const Output& out) {
  out.picture("res/fighter.png", DrawFighter());
  out.picture("res/fighterlaser.png", DrawFighterLaser());
  out.picture("res/chameleonlaser.png", DrawChameleonLaser());
  out.picture("res/tower8Bottom.png", DrawChameleonBase());
  out.picture("res/tower8Top.png", DrawChameleonTop());
  out.picture("res/tower10a.png", DrawBlackHoleBase());
  out.picture("res/tower10b.png", DrawBlackHoleRing());
  out.picture("res/tower10c.png", DrawBlackHoleCore());
}

}  // namespace velgen
