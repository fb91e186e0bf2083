// The game screen's heads-up pictures: the bar along the bottom (drawn light grey, the game tints
// it light blue), the next-wave plate, one build button per tower kind and the two continue
// plates of the end boxes.
// The bar is drawn at x = -0.5, y = 500; its build buttons are centred on the sockets at
// (30 + 45 k, 28) for k = 0..6 and (30 + 45 k, 73) for k = 0..3, and the info box fills the
// recessed field at x 398..798, y 6..97. Its text is light cyan or dark red, so the field sits
// between the two: darker than the bar, light enough for the red.
// Build buttons are drawn untinted: each carries its kind's colour and shape on a dark backing.
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "assetgen.h"
#include "groups.h"
#include "paint.h"

namespace velgen {

namespace {

constexpr int kBarWidth = 801, kBarHeight = 100;
constexpr int kButton = 40;
constexpr double kSocket = 44;
constexpr uint32_t kInk = 0x10141c;

uint32_t Grey(int v) {
  const auto c = static_cast<uint32_t>(v);
  return c << 16 | c << 8 | c;
}

// A recessed rectangle: shadow along the top and left inner edge, light along the bottom and
// right, the floor in between.
void Recess(cairo_t* cr, double x, double y, double w, double h, double radius, int floor) {
  RoundedRect(cr, x, y, w, h, radius);
  SetRgb(cr, Grey(floor));
  cairo_fill(cr);
  cairo_set_line_width(cr, 2);
  // Light lower-right rim.
  RoundedRect(cr, x + 1, y + 1, w - 1, h - 1, radius);
  SetRgb(cr, 0xffffff, 0.75);
  cairo_stroke(cr);
  // Dark upper-left rim.
  RoundedRect(cr, x, y, w - 1, h - 1, radius);
  SetRgb(cr, Grey(floor / 2), 0.9);
  cairo_stroke(cr);
  // Inner shade falling off from the top.
  RoundedRect(cr, x + 1, y + 1, w - 2, h - 2, radius);
  cairo_pattern_t* shade = cairo_pattern_create_linear(0, y, 0, y + 10);
  cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.25);
  cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0);
  cairo_set_source(cr, shade);
  cairo_fill(cr);
  cairo_pattern_destroy(shade);
}

void Rivet(cairo_t* cr, double x, double y) {
  cairo_arc(cr, x, y, 2.5, 0, 2 * kPi);
  SetRgb(cr, Grey(150));
  cairo_fill(cr);
  cairo_arc(cr, x - 0.7, y - 0.7, 1.2, 0, 2 * kPi);
  SetRgb(cr, 0xffffff);
  cairo_fill(cr);
}

assetgen::Bitmap DrawBar() {
  assetgen::Canvas canvas(kBarWidth, kBarHeight);
  cairo_t* cr = canvas.cr();
  cairo_rectangle(cr, 0, 0, kBarWidth, kBarHeight);
  FillVertical(cr, 0, kBarHeight, Grey(238), Grey(206));
  cairo_new_path(cr);
  // A bright top edge over a dark seam, so the bar stands off the map.
  cairo_rectangle(cr, 0, 0, kBarWidth, 2);
  SetRgb(cr, 0xffffff);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 2, kBarWidth, 1);
  SetRgb(cr, Grey(120));
  cairo_fill(cr);
  cairo_rectangle(cr, 0, kBarHeight - 1, kBarWidth, 1);
  SetRgb(cr, Grey(140));
  cairo_fill(cr);

  for (int k = 0; k < 11; ++k) {
    const double cx = 30 + 45 * (k % 7), cy = 28 + 45 * (k / 7);
    Recess(cr, cx - kSocket / 2, cy - kSocket / 2, kSocket, kSocket, 5, 120);
  }
  // The space beside the second row of buttons: a grooved panel with rivets.
  Recess(cr, 190, 53, 150, 40, 6, 196);
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{
           {198, 61}, {332, 61}, {198, 85}, {332, 85}}) {
    Rivet(cr, x, y);
  }
  for (int i = 0; i < 5; ++i) {
    const double x = 222 + 22 * i;
    cairo_move_to(cr, x, 62);
    cairo_line_to(cr, x, 84);
    SetRgb(cr, Grey(150));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, x + 2, 62);
    cairo_line_to(cr, x + 2, 84);
    SetRgb(cr, 0xffffff, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // A groove between the buttons and the info field.
  for (const auto& [x, grey] : std::vector<std::pair<double, int>>{{362, 150}, {364, 255}}) {
    cairo_move_to(cr, x, 8);
    cairo_line_to(cr, x, 92);
    SetRgb(cr, Grey(grey));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  Rivet(cr, 350, 14);
  Rivet(cr, 350, 86);
  Rivet(cr, 378, 14);
  Rivet(cr, 378, 86);
  // The info box's field: x 398..798, y 6..97.
  Recess(cr, 398, 6, 400, 91, 4, 184);
  return canvas.ToBitmap();
}

// A plate lettered with a drop shadow.
assetgen::Bitmap LetteredPlate(int w, int h, uint32_t top, uint32_t bottom, uint32_t rim,
                               const std::string& text, uint32_t letters, uint32_t shadow,
                               double size) {
  assetgen::Canvas canvas(w, h);
  cairo_t* cr = canvas.cr();
  Plate(cr, w, h, top, bottom, rim, 9, 2, 0.18);
  CentredTextPath(cr, text, w / 2.0 + 1, h / 2.0 + 1.5, size);
  SetRgb(cr, shadow, 0.6);
  cairo_fill(cr);
  CentredTextPath(cr, text, w / 2.0, h / 2.0 + 0.5, size);
  SetRgb(cr, letters);
  cairo_fill(cr);
  return canvas.ToBitmap();
}

// ---- Build buttons ---------------------------------------------------------------------------

constexpr double kMid = kButton / 2.0;

void Circle(cairo_t* cr, double x, double y, double radius) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, radius, 0, 2 * kPi);
}

// Fills the current path with a radial shading of one colour, lit from the upper left.
void FillLit(cairo_t* cr, double cx, double cy, double radius, uint32_t rgb) {
  const double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0,
               b = (rgb & 0xFF) / 255.0;
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - radius * 0.4, cy - radius * 0.4, 0, cx, cy,
                                                   radius * 1.2);
  cairo_pattern_add_color_stop_rgb(p, 0, r + (1 - r) * 0.6, g + (1 - g) * 0.6, b + (1 - b) * 0.6);
  cairo_pattern_add_color_stop_rgb(p, 0.5, r, g, b);
  cairo_pattern_add_color_stop_rgb(p, 1, r * 0.55, g * 0.55, b * 0.55);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

void Outline(cairo_t* cr, double width = 1.5) {
  SetRgb(cr, kInk, 0.9);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// The dark backing every button shares, rimmed faintly in the kind's colour.
void Backing(cairo_t* cr, uint32_t rim) {
  RoundedRect(cr, 1, 1, kButton - 2, kButton - 2, 5);
  FillVertical(cr, 1, kButton - 1, 0x2a3142, 0x12151d);
  SetRgb(cr, rim, 0.8);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void BasicIcon(cairo_t* cr) {
  // A round turret with its barrel raised to the upper right and a bullet on its way.
  cairo_save(cr);
  cairo_translate(cr, 18, 24);
  cairo_rotate(cr, -kPi / 4);
  cairo_rectangle(cr, 0, -3, 15, 6);
  FillLit(cr, 7, 0, 8, 0xdedede);
  Outline(cr);
  cairo_restore(cr);
  Circle(cr, 18, 24, 9);
  FillLit(cr, 18, 24, 9, 0xffffff);
  Outline(cr);
  Circle(cr, 32, 8, 3);
  SetRgb(cr, 0xffffff);
  cairo_fill(cr);
}

void FreezeIcon(cairo_t* cr) {
  // A snowflake: three crossed arms with side branches.
  SetRgb(cr, 0x0088ff);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int arm = 0; arm < 6; ++arm) {
    cairo_save(cr);
    cairo_translate(cr, kMid, kMid);
    cairo_rotate(cr, arm * kPi / 3);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, -14);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 0, -8);
    cairo_line_to(cr, -4, -12);
    cairo_move_to(cr, 0, -8);
    cairo_line_to(cr, 4, -12);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  Circle(cr, kMid, kMid, 3.5);
  SetRgb(cr, 0xbfe0ff);
  cairo_fill(cr);
}

void PoisonIcon(cairo_t* cr) {
  // A drop with a bubble beside it.
  cairo_move_to(cr, kMid, 5);
  cairo_curve_to(cr, 26, 15, 30, 20, 30, 25);
  cairo_curve_to(cr, 30, 31, 25.5, 35, kMid, 35);
  cairo_curve_to(cr, 14.5, 35, 10, 31, 10, 25);
  cairo_curve_to(cr, 10, 20, 14, 15, kMid, 5);
  cairo_close_path(cr);
  FillLit(cr, kMid, 25, 11, 0x11ff11);
  Outline(cr);
  Circle(cr, 16, 24, 2.5);
  SetRgb(cr, 0xffffff, 0.8);
  cairo_fill(cr);
  Circle(cr, 31, 10, 3);
  SetRgb(cr, 0x11ff11);
  cairo_fill(cr);
}

void SplashIcon(cairo_t* cr) {
  // A round bomb in a burst of flame.
  cairo_move_to(cr, kMid + 16, kMid + 2);
  for (int i = 1; i < 24; ++i) {
    const double a = i * kPi / 12;
    const double radius = (i % 2 == 0) ? 16 : 11;
    cairo_line_to(cr, kMid + radius * std::cos(a), kMid + 2 + radius * std::sin(a));
  }
  cairo_close_path(cr);
  SetRgb(cr, 0xffaa00, 0.9);
  cairo_fill(cr);
  Circle(cr, kMid, kMid + 2, 9);
  FillLit(cr, kMid, kMid + 2, 9, 0xff2200);
  Outline(cr);
  cairo_move_to(cr, kMid + 5, kMid - 5);
  cairo_curve_to(cr, 28, 6, 32, 8, 33, 5);
  SetRgb(cr, 0xffe0a0);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void WeakenIcon(cairo_t* cr) {
  // A shield split by a lightning crack.
  cairo_move_to(cr, kMid, 5);
  cairo_line_to(cr, 32, 9);
  cairo_curve_to(cr, 32, 22, 28, 30, kMid, 36);
  cairo_curve_to(cr, 12, 30, 8, 22, 8, 9);
  cairo_close_path(cr);
  FillLit(cr, kMid, 18, 14, 0x8822ff);
  Outline(cr);
  Polygon(cr, {{22, 6}, {16, 18}, {22, 19}, {15, 34}, {27, 16}, {21, 15}, {26, 6}});
  SetRgb(cr, 0xe8d8ff);
  cairo_fill(cr);
}

void FocusIcon(cairo_t* cr) {
  // Cross hairs on a ring with a beam through the middle.
  SetRgb(cr, 0xffff00);
  cairo_set_line_width(cr, 2.5);
  Circle(cr, kMid, kMid, 11);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const auto& [x1, y1, x2, y2] : std::vector<std::array<double, 4>>{
           {kMid, 3, kMid, 12}, {kMid, 28, kMid, 37}, {3, kMid, 12, kMid}, {28, kMid, 37, kMid}}) {
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
  }
  cairo_stroke(cr);
  Circle(cr, kMid, kMid, 3.5);
  SetRgb(cr, 0xffffc0);
  cairo_fill(cr);
}

void MagneticIcon(cairo_t* cr) {
  // A horseshoe magnet, pointing down, with bright pole shoes.
  cairo_set_line_width(cr, 8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_move_to(cr, 11, 28);
  cairo_line_to(cr, 11, 17);
  cairo_arc(cr, kMid, 17, 9, kPi, 2 * kPi);
  cairo_line_to(cr, 29, 28);
  SetRgb(cr, 0x888888);
  cairo_stroke_preserve(cr);
  SetRgb(cr, kInk, 0.5);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  for (const double x : {7.0, 25.0}) {
    cairo_rectangle(cr, x, 28, 8, 6);
    SetRgb(cr, 0xe0e0e0);
    cairo_fill_preserve(cr);
    Outline(cr, 1);
  }
  // Field lines below the poles.
  SetRgb(cr, 0xb0b0b0, 0.8);
  cairo_set_line_width(cr, 1.2);
  cairo_arc(cr, kMid, 34, 5, 0, kPi);
  cairo_stroke(cr);
}

void CarrierIcon(cairo_t* cr) {
  // A long hull and three small fighters in three colours.
  Polygon(cr, {{5, 30}, {10, 24}, {30, 24}, {36, 27}, {30, 33}, {10, 33}});
  FillLit(cr, 20, 28, 16, 0xd8d8d8);
  Outline(cr);
  cairo_rectangle(cr, 12, 21, 8, 3);
  SetRgb(cr, 0xa8a8a8);
  cairo_fill(cr);
  const std::array<std::pair<double, double>, 3> at = {{{9, 11}, {20, 6}, {31, 12}}};
  const std::array<uint32_t, 3> hue = {0xff3030, 0x30ff30, 0x3090ff};
  for (size_t i = 0; i < at.size(); ++i) {
    const auto [x, y] = at[i];
    Polygon(cr, {{x + 5, y}, {x - 4, y - 4}, {x - 2, y}, {x - 4, y + 4}});
    SetRgb(cr, hue[i]);
    cairo_fill(cr);
  }
}

void ChameleonIcon(cairo_t* cr) {
  // A ring of six hues around an eye.
  const std::array<uint32_t, 6> hues = {0x00ff00, 0xffff00, 0xff0000, 0xff00ff, 0x0000ff, 0x00ffff};
  for (size_t i = 0; i < hues.size(); ++i) {
    const double a0 = static_cast<double>(i) * kPi / 3 - kPi / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, kMid, kMid, 15, a0, a0 + kPi / 3);
    cairo_arc_negative(cr, kMid, kMid, 8, a0 + kPi / 3, a0);
    cairo_close_path(cr);
    SetRgb(cr, hues[i]);
    cairo_fill(cr);
  }
  Circle(cr, kMid, kMid, 7);
  SetRgb(cr, 0xf0f0f0);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, kMid, kMid);
  cairo_scale(cr, 1.6, 3.5);
  Circle(cr, 0, 0, 1);
  cairo_restore(cr);
  SetRgb(cr, kInk);
  cairo_fill(cr);
}

void VulcanIcon(cairo_t* cr) {
  // A volcano cone with glowing lava in its crater and flying embers.
  Polygon(cr, {{3, 36}, {14, 17}, {26, 17}, {37, 36}});
  FillVertical(cr, 17, 36, 0x6a3a22, 0x2e1a10);
  Outline(cr);
  cairo_save(cr);
  cairo_translate(cr, kMid, 17);
  cairo_scale(cr, 6, 2.2);
  Circle(cr, 0, 0, 1);
  cairo_restore(cr);
  SetRgb(cr, 0xffaa00);
  cairo_fill(cr);
  Polygon(cr, {{15, 18}, {18, 26}, {20, 21}, {23, 28}, {25, 18}});
  SetRgb(cr, 0xff2200);
  cairo_fill(cr);
  for (const auto& [x, y, radius] : std::vector<std::array<double, 3>>{
           {13, 9, 2.5}, {21, 5, 3}, {28, 10, 2.2}, {17, 12, 1.6}}) {
    Circle(cr, x, y, radius);
    SetRgb(cr, 0xff2200);
    cairo_fill(cr);
  }
}

void BlackHoleIcon(cairo_t* cr) {
  // A black core in a violet glowing ring, tilted like an accretion disc.
  cairo_pattern_t* glow = cairo_pattern_create_radial(kMid, kMid, 6, kMid, kMid, 17);
  cairo_pattern_add_color_stop_rgba(glow, 0, 0.75, 0.35, 1, 1);
  cairo_pattern_add_color_stop_rgba(glow, 0.45, 0.5, 0.1, 0.85, 0.8);
  cairo_pattern_add_color_stop_rgba(glow, 1, 0.3, 0, 0.5, 0);
  Circle(cr, kMid, kMid, 17);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  cairo_save(cr);
  cairo_translate(cr, kMid, kMid);
  cairo_rotate(cr, -0.35);
  cairo_scale(cr, 16, 5);
  Circle(cr, 0, 0, 1);
  cairo_restore(cr);
  SetRgb(cr, 0xd8a0ff);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  Circle(cr, kMid, kMid, 8);
  SetRgb(cr, 0x000000);
  cairo_fill_preserve(cr);
  SetRgb(cr, 0xb070ff);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

struct Kind {
  uint32_t rim;
  std::function<void(cairo_t*)> icon;
};

assetgen::Bitmap DrawBuildButton(const Kind& kind) {
  assetgen::Canvas canvas(kButton, kButton);
  cairo_t* cr = canvas.cr();
  Backing(cr, kind.rim);
  kind.icon(cr);
  return canvas.ToBitmap();
}

}  // namespace

void DrawHudPictures(const Output& out) {
  out.picture("res/guileiste.png", DrawBar());
  out.picture("res/nextWave.png",
              LetteredPlate(140, 40, 0x2f8a5a, 0x14482c, 0xbfeed0, "Next Wave", 0xffffff,
                            0x06200f, 19));
  out.picture("res/continue.png", LetteredPlate(140, 36, 0xffd860, 0xb07a10, 0xfff0b0,
                                                "continue", 0x3a2200, 0xffffff, 18));
  out.picture("res/continue2.png", LetteredPlate(140, 36, 0xe0482e, 0x7a1408, 0xffc0b0,
                                                 "continue", 0xfff0e8, 0x2a0400, 18));
  // In the order of the tower kinds 0..10.
  const std::array<Kind, 11> kinds = {{
      {0xffffff, BasicIcon},
      {0x0088ff, FreezeIcon},
      {0x11ff11, PoisonIcon},
      {0xff2200, SplashIcon},
      {0x8822ff, WeakenIcon},
      {0xffff00, FocusIcon},
      {0x888888, MagneticIcon},
      {0xc0c0c0, CarrierIcon},
      {0x00ffff, ChameleonIcon},
      {0xff2200, VulcanIcon},
      {0x9040e0, BlackHoleIcon},
  }};
  for (size_t i = 0; i < kinds.size(); ++i) {
    out.picture("res/buttonT" + std::to_string(i) + ".png", DrawBuildButton(kinds[i]));
  }
}

}  // namespace velgen
