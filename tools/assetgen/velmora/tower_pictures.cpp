// The pictures of the projectile and beam towers and of everything they send out.
// Towers are 64 x 64: the game places them with the picture's (0, 32) on the top-left corner of
// the tile's box, so rows 32..63 cover the 64 x 32 tile diamond (centre at (32, 48)) and the
// upper half rises above it; shots and beams leave from (32, 16), where each tower has its muzzle.
// Tinted towers are painted in white and greys (the game multiplies them by the kind's colour),
// so each kind is told apart by its shape. Shots are drawn centred and turned to their heading
// (0 = up); beam strips repeat every picture height, so every row of a strip is the same.
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>

#include "assetgen.h"
#include "groups.h"
#include "paint.h"

namespace velgen {

namespace {

constexpr int kTower = 64;
constexpr double kCx = 32;      // horizontal middle of the tile
constexpr double kFloor = 48;   // centre of the tile diamond

// Grey from a 0..1 brightness.
uint32_t Grey(double v) {
  const auto c = static_cast<uint32_t>(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255));
  return c << 16 | c << 8 | c;
}

// Fills the current path with a horizontal shading lit from the upper left: lighter left of the
// middle, dark at the right edge.
void FillRound(cairo_t* cr, double x0, double x1, double dark, double light) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
  const double mid = (dark + light) / 2;
  cairo_pattern_add_color_stop_rgb(p, 0.0, mid, mid, mid);
  cairo_pattern_add_color_stop_rgb(p, 0.32, light, light, light);
  cairo_pattern_add_color_stop_rgb(p, 1.0, dark, dark, dark);
  FillWith(cr, p);
}

// Fills the current path (kept) with a round shading: `light` at the highlight (hx, hy), `mid`
// half way and `dark` at radius r round (cx, cy).
void FillBall(cairo_t* cr, double hx, double hy, double cx, double cy, double r, double light,
              double mid, double dark) {
  cairo_pattern_t* p = cairo_pattern_create_radial(hx, hy, 0.5, cx, cy, r);
  cairo_pattern_add_color_stop_rgb(p, 0, light, light, light);
  cairo_pattern_add_color_stop_rgb(p, 0.5, mid, mid, mid);
  cairo_pattern_add_color_stop_rgb(p, 1, dark, dark, dark);
  FillWith(cr, p);
}

void Outline(cairo_t* cr, double grey = 0.18, double width = 1.0) {
  SetRgb(cr, Grey(grey));
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// An upright cylinder of radius rx (depth rx / 2) from the floor centre yb up to yt.
void Cylinder(cairo_t* cr, double cx, double yb, double yt, double rx, double dark, double light,
              double topGrey) {
  const double ry = rx / 2;
  CylinderSide(cr, cx, yb, yt, rx, ry);
  FillRound(cr, cx - rx, cx + rx, dark, light);
  Outline(cr);
  Ellipse(cr, cx, yt, rx, ry);
  SetRgb(cr, Grey(topGrey));
  cairo_fill_preserve(cr);
  Outline(cr);
}

// The round stone plinth every tinted tower stands on.
void Plinth(cairo_t* cr, double rx = 22) {
  Ellipse(cr, kCx, kFloor + 3, rx + 2, (rx + 2) / 2);
  SetRgb(cr, 0x000000, 0.35);
  cairo_fill(cr);
  Cylinder(cr, kCx, kFloor + 2, kFloor - 3, rx, 0.38, 0.78, 0.70);
}

assetgen::Bitmap Finish(const assetgen::Canvas& canvas) { return canvas.ToBitmap(); }

// Kind 0 (white) and the magnetic tower (grey): a squat round turret with a short gun.
assetgen::Bitmap DrawBasicTower() {
  assetgen::Canvas canvas(kTower, kTower);
  cairo_t* cr = canvas.cr();
  Plinth(cr);
  Cylinder(cr, kCx, kFloor - 3, 30, 13, 0.50, 1.0, 0.92);
  // A band of rivets round the body.
  for (double a = 200; a <= 340; a += 28) {
    const double x = kCx + 12 * std::cos(a * kPi / 180), y = 40 - 6 * std::sin(a * kPi / 180);
    Ellipse(cr, x, y, 1.2, 1.2);
    SetRgb(cr, Grey(0.35));
    cairo_fill(cr);
  }
  // Dome.
  cairo_move_to(cr, kCx - 13, 30);
  cairo_curve_to(cr, kCx - 13, 18, kCx + 13, 18, kCx + 13, 30);
  cairo_save(cr);
  cairo_translate(cr, kCx, 30);
  cairo_scale(cr, 13, 6.5);
  cairo_arc(cr, 0, 0, 1, 0, kPi);
  cairo_restore(cr);
  cairo_close_path(cr);
  FillRound(cr, kCx - 13, kCx + 13, 0.55, 1.0);
  Outline(cr);
  // Gun: barrel up to the muzzle.
  cairo_rectangle(cr, kCx - 3, 10, 6, 14);
  FillRound(cr, kCx - 3, kCx + 3, 0.35, 0.95);
  Outline(cr);
  Ellipse(cr, kCx, 11, 4, 2);
  SetRgb(cr, Grey(0.85));
  cairo_fill_preserve(cr);
  Outline(cr);
  Ellipse(cr, kCx, 11, 2, 1);
  SetRgb(cr, Grey(0.1));
  cairo_fill(cr);
  return Finish(canvas);
}

// Kind 1 (light blue): a cluster of ice crystals, the tallest tip just above the muzzle point.
void Crystal(cairo_t* cr, double baseX, double baseY, double tipX, double tipY, double w) {
  const double shoulder = tipY + (baseY - tipY) * 0.22;
  const double dx = (tipX - baseX) * 0.22;
  // Left face lit, right face in shadow, a thin light ridge between them.
  Polygon(cr, {{tipX, tipY}, {baseX - w + dx, shoulder}, {baseX - w, baseY}, {baseX, baseY + w / 2},
               {baseX + dx * 0.6, shoulder + 2}});
  SetRgb(cr, Grey(0.96));
  cairo_fill_preserve(cr);
  Outline(cr, 0.25);
  Polygon(cr, {{tipX, tipY}, {baseX + dx * 0.6, shoulder + 2}, {baseX, baseY + w / 2},
               {baseX + w, baseY}, {baseX + w + dx, shoulder}});
  SetRgb(cr, Grey(0.62));
  cairo_fill_preserve(cr);
  Outline(cr, 0.25);
}

assetgen::Bitmap DrawFreezeTower() {
  assetgen::Canvas canvas(kTower, kTower);
  cairo_t* cr = canvas.cr();
  // A six-sided ice floe instead of the round plinth.
  Polygon(cr, {{10, 48}, {20, 41}, {44, 41}, {54, 48}, {44, 55}, {20, 55}});
  SetRgb(cr, Grey(0.55));
  cairo_fill(cr);
  Polygon(cr, {{10, 46}, {20, 39}, {44, 39}, {54, 46}, {44, 53}, {20, 53}});
  SetRgb(cr, Grey(0.85));
  cairo_fill_preserve(cr);
  Outline(cr, 0.3);
  Crystal(cr, 20, 47, 13, 26, 5);
  Crystal(cr, 44, 47, 51, 28, 5);
  Crystal(cr, 27, 50, 24, 22, 5);
  Crystal(cr, 32, 50, 32, 8, 8);
  Crystal(cr, 39, 52, 41, 30, 4);
  // Glints.
  for (const auto& [x, y] : {std::pair{30.0, 18.0}, std::pair{15.0, 32.0}}) {
    Polygon(cr, {{x, y - 3}, {x + 1, y}, {x, y + 3}, {x - 1, y}});
    Polygon(cr, {{x - 3, y}, {x, y + 1}, {x + 3, y}, {x, y - 1}});
    SetRgb(cr, 0xffffff);
    cairo_fill(cr);
  }
  return Finish(canvas);
}

// Kind 2 (green): a round tank on three legs with a nozzle on top.
assetgen::Bitmap DrawPoisonTower() {
  assetgen::Canvas canvas(kTower, kTower);
  cairo_t* cr = canvas.cr();
  Plinth(cr, 18);
  // Legs.
  for (const auto& [x0, x1] : {std::pair{20.0, 24.0}, std::pair{44.0, 40.0}, std::pair{32.0, 32.0}}) {
    cairo_move_to(cr, x0, x0 == x1 ? 50 : 47);
    cairo_line_to(cr, x1, 38);
    SetRgb(cr, Grey(0.3));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  // The bulb.
  Ellipse(cr, kCx, 33, 15, 14);
  FillBall(cr, kCx - 5, 28, kCx, 33, 16, 1, 0.8, 0.4);
  Outline(cr);
  // A band with a gauge window.
  cairo_save(cr);
  Ellipse(cr, kCx, 33, 15, 14);
  cairo_clip(cr);
  Ellipse(cr, kCx, 37, 16, 5);
  SetRgb(cr, Grey(0.35));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
  Ellipse(cr, kCx + 5, 31, 3, 4);
  SetRgb(cr, Grey(0.2));
  cairo_fill(cr);
  Ellipse(cr, kCx + 4.5, 30, 1, 1.5);
  SetRgb(cr, Grey(0.95));
  cairo_fill(cr);
  // Neck and nozzle, bent a little so the tower is not a plain ball.
  cairo_move_to(cr, kCx - 4, 21);
  cairo_line_to(cr, kCx - 3, 15);
  cairo_line_to(cr, kCx + 3, 13);
  cairo_line_to(cr, kCx + 4, 21);
  cairo_close_path(cr);
  FillRound(cr, kCx - 4, kCx + 4, 0.4, 0.95);
  Outline(cr);
  Ellipse(cr, kCx, 14, 4, 2);
  SetRgb(cr, Grey(0.15));
  cairo_fill_preserve(cr);
  Outline(cr, 0.3);
  // A drop running down the bulb.
  Ellipse(cr, kCx - 8, 25, 1.6, 2.4);
  SetRgb(cr, Grey(1.0));
  cairo_fill(cr);
  return Finish(canvas);
}

// Kind 3 (orange-red): a wide metal mortar on a square mount, its mouth open to the sky.
assetgen::Bitmap DrawSplashTower() {
  assetgen::Canvas canvas(kTower, kTower);
  cairo_t* cr = canvas.cr();
  // A square mount, turned like the tile: a low block.
  Polygon(cr, {{kCx, 34}, {54, 45}, {54, 50}, {kCx, 61}, {10, 50}, {10, 45}});
  SetRgb(cr, Grey(0.35));
  cairo_fill(cr);
  Polygon(cr, {{10, 45}, {kCx, 56}, {kCx, 61}, {10, 50}});
  SetRgb(cr, Grey(0.6));
  cairo_fill(cr);
  Diamond(cr, kCx, 34, 44, 22);
  SetRgb(cr, Grey(0.78));
  cairo_fill_preserve(cr);
  Outline(cr, 0.25);
  // Trunnion brackets on both sides.
  for (const double side : {-1.0, 1.0}) {
    Polygon(cr, {{kCx + side * 12, 46}, {kCx + side * 18, 44}, {kCx + side * 18, 30},
                 {kCx + side * 13, 30}});
    SetRgb(cr, Grey(side < 0 ? 0.7 : 0.4));
    cairo_fill_preserve(cr);
    Outline(cr);
  }
  // The barrel: a wide cone opening upward.
  cairo_move_to(cr, kCx - 10, 44);
  cairo_line_to(cr, kCx - 14, 17);
  cairo_line_to(cr, kCx + 14, 17);
  cairo_line_to(cr, kCx + 10, 44);
  cairo_close_path(cr);
  FillRound(cr, kCx - 14, kCx + 14, 0.42, 0.98);
  Outline(cr);
  // Reinforcing hoops.
  for (const double y : {36.0, 27.0}) {
    const double w = 10 + (44 - y) * 4 / 27 + 1;
    cairo_move_to(cr, kCx - w, y);
    cairo_curve_to(cr, kCx - w, y + 4, kCx + w, y + 4, kCx + w, y);
    SetRgb(cr, Grey(0.3));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  // Thick lip and the dark mouth, with a glow deep inside.
  Ellipse(cr, kCx, 17, 15.5, 6);
  SetRgb(cr, Grey(0.9));
  cairo_fill_preserve(cr);
  Outline(cr);
  Ellipse(cr, kCx, 17, 11, 4);
  SetRgb(cr, Grey(0.12));
  cairo_fill(cr);
  Ellipse(cr, kCx, 18, 5, 1.8);
  SetRgb(cr, Grey(0.7));
  cairo_fill(cr);
  return Finish(canvas);
}

// Kind 4 (violet): a mast wound with a coil, a ball on top where the lightning leaves.
assetgen::Bitmap DrawWeakenTower() {
  assetgen::Canvas canvas(kTower, kTower);
  cairo_t* cr = canvas.cr();
  Plinth(cr, 16);
  Cylinder(cr, kCx, kFloor - 3, 40, 9, 0.35, 0.8, 0.7);
  // Mast.
  cairo_rectangle(cr, kCx - 2, 16, 4, 26);
  FillRound(cr, kCx - 2, kCx + 2, 0.3, 0.9);
  Outline(cr, 0.2, 0.8);
  // The coil: rings narrowing toward the top, back halves darker.
  for (int i = 0; i < 6; ++i) {
    const double y = 38 - i * 3.8, rx = 10 - i * 1.1;
    cairo_save(cr);
    cairo_translate(cr, kCx, y);
    cairo_scale(cr, rx, rx * 0.4);
    cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
    cairo_restore(cr);
    SetRgb(cr, Grey(0.45));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, kCx, y);
    cairo_scale(cr, rx, rx * 0.4);
    cairo_arc(cr, 0, 0, 1, 0, kPi);
    cairo_restore(cr);
    SetRgb(cr, Grey(0.98));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  // Two short prongs and the ball.
  for (const double side : {-1.0, 1.0}) {
    cairo_move_to(cr, kCx, 18);
    cairo_line_to(cr, kCx + side * 8, 12);
    SetRgb(cr, Grey(0.75));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Ellipse(cr, kCx + side * 8, 12, 1.5, 1.5);
    SetRgb(cr, Grey(1));
    cairo_fill(cr);
  }
  Ellipse(cr, kCx, 15, 5, 5);
  FillBall(cr, kCx - 2, 13, kCx, 15, 5, 1, 0.78, 0.55);
  Outline(cr);
  return Finish(canvas);
}

// Kind 5 (yellow): a tall, slim four-sided tower holding a round lens at its top.
assetgen::Bitmap DrawFocusTower() {
  assetgen::Canvas canvas(kTower, kTower);
  cairo_t* cr = canvas.cr();
  Plinth(cr, 15);
  // Tapered shaft, lit left face and shaded right face.
  Polygon(cr, {{kCx - 8, 46}, {kCx - 4, 22}, {kCx, 24}, {kCx, 50}});
  SetRgb(cr, Grey(0.92));
  cairo_fill_preserve(cr);
  Outline(cr);
  Polygon(cr, {{kCx, 50}, {kCx, 24}, {kCx + 4, 22}, {kCx + 8, 46}});
  SetRgb(cr, Grey(0.55));
  cairo_fill_preserve(cr);
  Outline(cr);
  // Windows.
  for (const double y : {40.0, 32.0}) {
    cairo_rectangle(cr, kCx - 4.5, y, 2, 3);
    SetRgb(cr, Grey(0.2));
    cairo_fill(cr);
  }
  // The fork that holds the lens.
  cairo_move_to(cr, kCx - 8, 15);
  cairo_curve_to(cr, kCx - 8, 24, kCx + 8, 24, kCx + 8, 15);
  SetRgb(cr, Grey(0.5));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // The lens: a bright disc with a rim and a glint.
  Ellipse(cr, kCx, 14, 7, 7);
  FillBall(cr, kCx - 2, 12, kCx, 14, 7, 1, 0.9, 0.6);
  Outline(cr, 0.25, 1.5);
  Polygon(cr, {{kCx - 4, 11}, {kCx - 1, 9}, {kCx - 2, 12}});
  SetRgb(cr, 0xffffff);
  cairo_fill(cr);
  return Finish(canvas);
}

// Kind 7, drawn untinted in its own colours: a raised landing deck with a runway and a small
// control island; the fighters leave from above the deck's middle.
assetgen::Bitmap DrawCarrierTower() {
  assetgen::Canvas canvas(kTower, kTower);
  cairo_t* cr = canvas.cr();
  const double top = 28, depth = 8;  // deck diamond's top corner and its thickness
  // Hull sides.
  Polygon(cr, {{2, top + 15}, {kCx, top + 30}, {kCx, top + 30 + depth}, {2, top + 15 + depth}});
  SetRgb(cr, 0x55606e);
  cairo_fill(cr);
  Polygon(cr, {{kCx, top + 30}, {62, top + 15}, {62, top + 15 + depth}, {kCx, top + 30 + depth}});
  SetRgb(cr, 0x38414d);
  cairo_fill(cr);
  // Deck.
  Diamond(cr, kCx, top, 60, 30);
  SetRgb(cr, 0x6f7c8c);
  cairo_fill_preserve(cr);
  SetRgb(cr, 0x262c35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Runway along the long diagonal with yellow dashes and a hangar opening.
  Polygon(cr, {{9, top + 12}, {14, top + 9}, {55, top + 18}, {50, top + 21}});
  SetRgb(cr, 0x3e4652);
  cairo_fill(cr);
  for (int i = 0; i < 5; ++i) {
    const double x = 15 + i * 8, y = top + 12.3 + i * 1.75;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + 4, y + 0.9);
    SetRgb(cr, 0xf2c230);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  Polygon(cr, {{24, top + 24}, {32, top + 28}, {32, top + 34}, {24, top + 30}});
  SetRgb(cr, 0x181c22);
  cairo_fill(cr);
  // The control island at the back right, with an antenna and a red light.
  Polygon(cr, {{38, top + 6}, {44, top + 3}, {50, top + 6}, {50, top - 8}, {44, top - 11},
               {38, top - 8}});
  SetRgb(cr, 0xb8c2cf);
  cairo_fill(cr);
  Polygon(cr, {{44, top + 3}, {50, top + 6}, {50, top - 8}, {44, top - 5}});
  SetRgb(cr, 0x7f8a98);
  cairo_fill(cr);
  Polygon(cr, {{38, top - 8}, {44, top - 11}, {50, top - 8}, {44, top - 5}});
  SetRgb(cr, 0xe3e8ee);
  cairo_fill(cr);
  cairo_rectangle(cr, 39, top - 4, 4, 2);
  SetRgb(cr, 0x7fd0ff);
  cairo_fill(cr);
  cairo_move_to(cr, 44, top - 8);
  cairo_line_to(cr, 44, top - 18);
  SetRgb(cr, 0x262c35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  Ellipse(cr, 44, top - 18, 1.6, 1.6);
  SetRgb(cr, 0xff3a2a);
  cairo_fill(cr);
  // Two parked fighters, small white arrowheads on the deck.
  for (const auto& [x, y] : {std::pair{20.0, top + 18}, std::pair{28.0, top + 20}}) {
    Polygon(cr, {{x, y - 4}, {x + 3, y + 2}, {x, y + 1}, {x - 3, y + 2}});
    SetRgb(cr, 0xf4f6fa);
    cairo_fill_preserve(cr);
    SetRgb(cr, 0x262c35);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
  }
  return Finish(canvas);
}

// Kind 9 (orange-red, the splash tower's tint): a rough volcano cone, glowing crater and lava
// runs; dark rock against the splash tower's bright metal.
assetgen::Bitmap DrawVulcanTower() {
  assetgen::Canvas canvas(kTower, kTower);
  cairo_t* cr = canvas.cr();
  Ellipse(cr, kCx, 52, 28, 10);
  SetRgb(cr, 0x000000, 0.35);
  cairo_fill(cr);
  // The cone with a rocky outline.
  Polygon(cr, {{3, 53}, {8, 47}, {11, 44}, {15, 37}, {18, 34}, {20, 28}, {24, 22}, {25, 18},
               {39, 18}, {41, 23}, {44, 27}, {46, 33}, {50, 36}, {53, 43}, {57, 47}, {61, 53},
               {52, 58}, {40, 61}, {24, 61}, {12, 58}});
  cairo_pattern_t* p = cairo_pattern_create_linear(6, 0, 60, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.42, 0.42, 0.42);
  cairo_pattern_add_color_stop_rgb(p, 0.35, 0.55, 0.55, 0.55);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.18, 0.18, 0.18);
  FillWith(cr, p);
  Outline(cr, 0.08);
  // Ledges of rock.
  for (const auto& [x, y, w] : {std::tuple{14.0, 46.0, 8.0}, std::tuple{40.0, 49.0, 9.0},
                                std::tuple{22.0, 33.0, 6.0}, std::tuple{38.0, 38.0, 5.0}}) {
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + w, y - 1);
    SetRgb(cr, Grey(0.15));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  // Lava runs down from the crater: bright, so they glow in the tint.
  const auto run = [cr](Points points, double width) {
    Polyline(cr, points);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetRgb(cr, Grey(0.85));
    cairo_set_line_width(cr, width + 1.5);
    cairo_stroke_preserve(cr);
    SetRgb(cr, 0xffffff);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
  };
  run({{27, 20}, {25, 27}, {21, 33}, {20, 40}, {16, 46}}, 1.8);
  run({{36, 20}, {38, 26}, {37, 32}, {41, 38}, {43, 44}, {42, 50}}, 2.2);
  run({{31, 21}, {32, 29}, {30, 35}}, 1.2);
  // The crater: a dark rim round a white-hot pool, with smoke puffs above the muzzle.
  Ellipse(cr, kCx, 18, 8.5, 3.8);
  SetRgb(cr, Grey(0.22));
  cairo_fill(cr);
  Ellipse(cr, kCx, 18.4, 6.5, 2.6);
  FillBall(cr, kCx, 18.4, kCx, 18.4, 6.5, 1, 0.9, 0.8);
  cairo_new_path(cr);
  for (const auto& [x, y, rr] : {std::tuple{29.0, 11.0, 3.5}, std::tuple{35.0, 7.0, 4.5},
                                 std::tuple{31.0, 3.5, 3.0}}) {
    Ellipse(cr, x, y, rr, rr * 0.85);
    SetRgb(cr, Grey(0.45), 0.55);
    cairo_fill(cr);
  }
  return Finish(canvas);
}

// A small centred shot picture of size w x h painted by paint(cr).
assetgen::Bitmap Shot(int w, int h, const std::function<void(cairo_t*)>& paint) {
  assetgen::Canvas canvas(w, h);
  paint(canvas.cr());
  return canvas.ToBitmap();
}

// The basic tower's bullet: a pale yellow slug pointing up, with a short warm trail.
assetgen::Bitmap DrawBullet() {
  return Shot(8, 14, [](cairo_t* cr) {
    cairo_pattern_t* trail = cairo_pattern_create_linear(0, 7, 0, 14);
    cairo_pattern_add_color_stop_rgba(trail, 0, 1.0, 0.75, 0.3, 0.9);
    cairo_pattern_add_color_stop_rgba(trail, 1, 1.0, 0.5, 0.1, 0.0);
    Polygon(cr, {{2, 7}, {6, 7}, {4.8, 14}, {3.2, 14}});
    cairo_set_source(cr, trail);
    cairo_fill(cr);
    cairo_pattern_destroy(trail);
    cairo_move_to(cr, 1.5, 9);
    cairo_line_to(cr, 1.5, 4.5);
    cairo_curve_to(cr, 1.5, 1.0, 6.5, 1.0, 6.5, 4.5);
    cairo_line_to(cr, 6.5, 9);
    cairo_close_path(cr);
    FillRound(cr, 1.5, 6.5, 0.75, 1.0);
    cairo_pattern_t* core = cairo_pattern_create_linear(1.5, 0, 6.5, 0);
    cairo_pattern_add_color_stop_rgb(core, 0, 0.95, 0.85, 0.45);
    cairo_pattern_add_color_stop_rgb(core, 0.35, 1.0, 1.0, 0.8);
    cairo_pattern_add_color_stop_rgb(core, 1, 0.8, 0.62, 0.25);
    FillWith(cr, core);
    SetRgb(cr, 0x6a4a10);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
  });
}

// The splash tower's fire bomb: an orange fireball, hot core, a flickering tail below.
assetgen::Bitmap DrawFirebomb() {
  return Shot(14, 18, [](cairo_t* cr) {
    Polygon(cr, {{3, 8}, {7, 18}, {11, 8}});
    cairo_pattern_t* tail = cairo_pattern_create_linear(0, 8, 0, 18);
    cairo_pattern_add_color_stop_rgba(tail, 0, 1.0, 0.55, 0.1, 0.9);
    cairo_pattern_add_color_stop_rgba(tail, 1, 0.9, 0.2, 0.0, 0.0);
    cairo_set_source(cr, tail);
    cairo_fill(cr);
    cairo_pattern_destroy(tail);
    Polygon(cr, {{2, 9}, {4, 15}, {5, 10}});
    Polygon(cr, {{12, 9}, {10, 14}, {9, 10}});
    SetRgb(cr, 0xff6a10, 0.7);
    cairo_fill(cr);
    Ellipse(cr, 7, 7, 5.5, 5.5);
    cairo_pattern_t* ball = cairo_pattern_create_radial(6, 5.5, 0.5, 7, 7, 5.5);
    cairo_pattern_add_color_stop_rgb(ball, 0, 1.0, 1.0, 0.75);
    cairo_pattern_add_color_stop_rgb(ball, 0.45, 1.0, 0.7, 0.15);
    cairo_pattern_add_color_stop_rgb(ball, 1, 0.85, 0.2, 0.0);
    cairo_set_source(cr, ball);
    cairo_fill(cr);
    cairo_pattern_destroy(ball);
  });
}

// The vulcan's lava bomb: a dark red rock with glowing orange cracks.
assetgen::Bitmap DrawLava() {
  return Shot(12, 12, [](cairo_t* cr) {
    Polygon(cr, {{6, 0.8}, {9.5, 2}, {11.2, 5.5}, {10, 9.5}, {6.5, 11.2}, {2.5, 10}, {0.8, 6.5},
                 {2, 2.5}});
    cairo_pattern_t* rock = cairo_pattern_create_radial(4.5, 4, 0.5, 6, 6, 6.5);
    cairo_pattern_add_color_stop_rgb(rock, 0, 0.62, 0.16, 0.08);
    cairo_pattern_add_color_stop_rgb(rock, 1, 0.25, 0.05, 0.03);
    FillWith(cr, rock);
    SetRgb(cr, 0x1a0604);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_move_to(cr, 2.5, 4);
    cairo_line_to(cr, 5.5, 6);
    cairo_line_to(cr, 9.5, 4.5);
    cairo_move_to(cr, 5.5, 6);
    cairo_line_to(cr, 6, 10);
    cairo_move_to(cr, 7.5, 2);
    cairo_line_to(cr, 7, 5.3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetRgb(cr, 0xff8a1a);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke_preserve(cr);
    SetRgb(cr, 0xffe080);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
  });
}

// A beam strip: every row the same, a bright core fading to transparent at the sides.
// core and rim are 0xRRGGBB; coreShare is the part of the width at full core brightness.
assetgen::Bitmap BeamStrip(int w, int h, uint32_t core, uint32_t rim, double coreShare) {
  assetgen::Bitmap bitmap(w, h);
  const auto channel = [](uint32_t c, int shift) { return double((c >> shift) & 0xFF); };
  for (int x = 0; x < w; ++x) {
    const double d = std::fabs((x + 0.5) - w / 2.0) / (w / 2.0);  // 0 middle .. 1 edge
    const double t = d <= coreShare ? 0.0 : (d - coreShare) / (1.0 - coreShare);
    const double alpha = std::pow(1.0 - t, 1.6);
    uint32_t argb = 0;
    if (alpha > 0) {
      auto mix = [&](int shift) {
        return static_cast<uint32_t>(std::lround(channel(core, shift) * (1 - t) + channel(rim, shift) * t));
      };
      argb = static_cast<uint32_t>(std::lround(alpha * 255)) << 24 | mix(16) << 16 | mix(8) << 8 |
             mix(0);
    }
    for (int y = 0; y < h; ++y) bitmap.at(x, y) = argb;
  }
  return bitmap;
}

// A soft round glow of colour (0xRRGGBB) round the middle of a 12 x 12 chain link, fading from
// alpha at the centre to nothing at radius.
void LinkGlow(cairo_t* cr, uint32_t colour, double alpha, double radius) {
  cairo_pattern_t* glow = cairo_pattern_create_radial(6, 6, 0, 6, 6, radius);
  const double r = ((colour >> 16) & 0xFF) / 255.0, g = ((colour >> 8) & 0xFF) / 255.0,
               b = (colour & 0xFF) / 255.0;
  cairo_pattern_add_color_stop_rgba(glow, 0, r, g, b, alpha);
  cairo_pattern_add_color_stop_rgba(glow, 1, r, g, b, 0.0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
}

// The poison chain's link: a small lopsided spark, one long ray, three short ones and a hot
// centre, so the turning shows. Drawn additive and untinted, so it carries its own colour.
assetgen::Bitmap Spark(uint32_t colour, uint32_t hot) {
  return Shot(12, 12, [=](cairo_t* cr) {
    LinkGlow(cr, colour, 0.7, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetRgb(cr, colour);
    cairo_move_to(cr, 6, 6);
    cairo_line_to(cr, 11.3, 1.2);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (const auto& [x, y] : {std::pair{2.0, 4.5}, std::pair{4.8, 10.5}, std::pair{9.5, 9.0}}) {
      cairo_move_to(cr, 6, 6);
      cairo_line_to(cr, x, y);
      cairo_set_line_width(cr, 1.1);
      cairo_stroke(cr);
    }
    Ellipse(cr, 6, 6, 1.7, 1.7);
    SetRgb(cr, hot);
    cairo_fill(cr);
  });
}

// The magnetic chain's link: a thin hooked arc, like a piece of a field line, in a dim blue.
// The tower draws one chain to every enemy in reach, additively, a link every 6 pixels; a crowd
// of fifteen stacks up near the tower, so each link is faint and small enough that the chains
// stay apart instead of adding up to a white band.
assetgen::Bitmap FieldLink() {
  constexpr uint32_t kInk = 0x5c84e0, kCore = 0x98b0ee;
  constexpr double kRadius = 3.2;
  return Shot(12, 12, [=](cairo_t* cr) {
    LinkGlow(cr, kInk, 0.3, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetRgb(cr, kInk);
    cairo_arc(cr, 6, 6, kRadius, -0.3 * kPi, 0.9 * kPi);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    cairo_move_to(cr, 6 + kRadius * std::cos(-0.3 * kPi), 6 + kRadius * std::sin(-0.3 * kPi));
    cairo_line_to(cr, 9.4, 2.2);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    Ellipse(cr, 6, 6, 1.0, 1.0);
    SetRgb(cr, kCore);
    cairo_fill(cr);
  });
}

}  // namespace

void DrawTowerPictures(const Output& out) {
  const assetgen::Bitmap basic = DrawBasicTower();
  out.picture("res/tower0.png", basic);
  out.picture("res/tower1.png", DrawFreezeTower());
  out.picture("res/tower2.png", DrawPoisonTower());
  out.picture("res/tower3.png", DrawSplashTower());
  out.picture("res/tower4.png", DrawWeakenTower());
  out.picture("res/tower5.png", DrawFocusTower());
  out.picture("res/tower7.png", DrawCarrierTower());
  out.picture("res/tower9.png", DrawVulcanTower());
  out.picture("res/bullet.png", DrawBullet());
  out.picture("res/firebomb.png", DrawFirebomb());
  out.picture("res/lava.png", DrawLava());
  // Straight beams: the additive ones carry their own bright colour (additive black would show
  // nothing), the focus beam is drawn with alpha blending.
  out.picture("res/frostlaser.png", BeamStrip(8, 8, 0xc8ecff, 0x2f8cff, 0.2));
  out.picture("res/blacklaser.png", BeamStrip(8, 8, 0xd8a0ff, 0xb020ff, 0.2));
  out.picture("res/laser.png", BeamStrip(6, 8, 0xffffa0, 0xffd400, 0.25));
  out.picture("res/poison.png", Spark(0x3cff3c, 0xd0ffb0));
  out.picture("res/magnetic.png", FieldLink());
}

}  // namespace velgen
