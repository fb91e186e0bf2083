// The enemy pictures, one per kind. The game tints each with its kind's colour (the colour
// multiplies every pixel), so they are drawn in white and greys only, and the kinds are told
// apart by their shapes. An enemy stands with the point (w / 2, 3 h / 4) on its position; its
// health bar lies across picture rows h / 4 - 4 and h / 4 - 3, so the rows above h / 4 stay clear.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "assetgen.h"
#include "groups.h"
#include "paint.h"

namespace velgen {

namespace {

constexpr double kTau = 2 * kPi;
constexpr uint32_t kOutline = 0x383838;

// Lit from the upper left: white there, mid grey at the far side.
void FillBody(cairo_t* cr, double cx, double cy, double radius) {
  cairo_pattern_t* p =
      cairo_pattern_create_radial(cx - radius * 0.4, cy - radius * 0.5, radius * 0.1, cx, cy,
                                  radius * 1.25);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(p, 0.55, 0.86, 0.86, 0.86);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.52, 0.52, 0.52);
  FillWith(cr, p);
  SetRgb(cr, kOutline);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

// The soft shadow the enemy stands on.
void Shadow(cairo_t* cr, double cx, double cy, double rx) {
  Ellipse(cr, cx, cy, rx, rx * 0.4);
  SetRgb(cr, 0x000000, 0.35);
  cairo_fill(cr);
}

void Eye(cairo_t* cr, double x, double y, double radius) {
  cairo_arc(cr, x, y, radius, 0, kTau);
  SetRgb(cr, 0xffffff);
  cairo_fill(cr);
  cairo_arc(cr, x + radius * 0.3, y + radius * 0.1, radius * 0.55, 0, kTau);
  SetRgb(cr, 0x202020);
  cairo_fill(cr);
}

void Line(cairo_t* cr, double x0, double y0, double x1, double y1, double width) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  SetRgb(cr, kOutline);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
}

// A fat larva of four segments crawling to the right.
void Grub(cairo_t* cr) {
  Shadow(cr, 16, 24, 11);
  const double segments[4][3] = {{8, 20, 4}, {12.5, 19, 5}, {18, 18, 5.5}, {23.5, 17, 5}};
  for (const auto& s : segments) {
    cairo_arc(cr, s[0], s[1], s[2], 0, kTau);
    FillBody(cr, s[0], s[1], s[2]);
  }
  Eye(cr, 25.5, 15.5, 1.6);
  Line(cr, 27, 12.5, 29, 10.5, 1);
}

// A round armoured shell split down its back, six short legs and two feelers.
void Beetle(cairo_t* cr) {
  Shadow(cr, 16, 24, 11);
  for (int side = -1; side <= 1; side += 2) {
    for (int k = 0; k < 3; ++k) Line(cr, 16 + side * 6, 15 + k * 3.5, 16 + side * 11, 17 + k * 4, 1.4);
    Line(cr, 16 + side * 2, 8.5, 16 + side * 5, 7.5, 1);
  }
  Ellipse(cr, 16, 10.5, 4, 3);
  FillBody(cr, 16, 10.5, 4);
  Ellipse(cr, 16, 17.5, 8.5, 7);
  FillBody(cr, 16, 17.5, 8.5);
  Line(cr, 16, 11, 16, 24, 1);
}

// A floating flame with a wavering tail, hovering above its shadow.
void Wisp(cairo_t* cr) {
  Shadow(cr, 16, 24, 6);
  cairo_move_to(cr, 16, 7.5);
  cairo_curve_to(cr, 19, 10, 24, 12, 23, 16.5);
  cairo_curve_to(cr, 22.5, 20, 19, 21.5, 16, 21.5);
  cairo_curve_to(cr, 13, 21.5, 9.5, 20, 9, 16.5);
  cairo_curve_to(cr, 8.5, 13, 12, 12, 12.5, 9.5);
  cairo_curve_to(cr, 13.5, 11.5, 14.5, 11.5, 16, 7.5);
  cairo_close_path(cr);
  FillBody(cr, 16, 15, 7);
  Eye(cr, 13.5, 16, 1.5);
  Eye(cr, 18.5, 16, 1.5);
}

// A slim two-legged runner leaning forward, long legs in mid-stride.
void Runner(cairo_t* cr) {
  Shadow(cr, 16, 24, 8);
  Line(cr, 15, 16, 11, 24, 1.8);
  Line(cr, 17, 16, 21, 20, 1.8);
  Line(cr, 21, 20, 22, 24, 1.8);
  Ellipse(cr, 16, 13.5, 5, 3.5);
  FillBody(cr, 16, 13.5, 5);
  cairo_arc(cr, 21.5, 10, 3, 0, kTau);
  FillBody(cr, 21.5, 10, 3);
  cairo_move_to(cr, 24, 9.5);
  cairo_line_to(cr, 28, 10.5);
  cairo_line_to(cr, 24, 11.5);
  cairo_close_path(cr);
  SetRgb(cr, 0xb0b0b0);
  cairo_fill_preserve(cr);
  SetRgb(cr, kOutline);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
  Eye(cr, 22, 9.5, 1.2);
  // A tail feather.
  Line(cr, 11, 13, 7, 10.5, 1.4);
}

// A ball of flame with seven points around it.
void Ember(cairo_t* cr) {
  Shadow(cr, 16, 24, 8);
  const int kPoints = 7;
  for (int i = 0; i <= 2 * kPoints; ++i) {
    const double angle = kTau * i / (2 * kPoints) - kPi / 2;
    const double radius = (i % 2 == 0) ? 9 : 5;
    const double x = 16 + std::cos(angle) * radius, y = 16.5 + std::sin(angle) * radius * 0.9;
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  FillBody(cr, 16, 16.5, 9);
  cairo_arc(cr, 16, 17, 3, 0, kTau);
  SetRgb(cr, 0xffffff);
  cairo_fill(cr);
  Eye(cr, 14, 16, 1.3);
  Eye(cr, 18, 16, 1.3);
}

// A wide low puddle with a dome in the middle and two eyes on stalks.
void Slime(cairo_t* cr) {
  cairo_move_to(cr, 4, 24);
  cairo_curve_to(cr, 4, 20, 8, 19, 10, 18);
  cairo_curve_to(cr, 11, 12, 21, 12, 22, 18);
  cairo_curve_to(cr, 24, 19, 28, 20, 28, 24);
  cairo_curve_to(cr, 24, 26.5, 8, 26.5, 4, 24);
  cairo_close_path(cr);
  FillBody(cr, 16, 19, 11);
  Line(cr, 13, 15, 12, 10, 1);
  Line(cr, 19, 15, 20, 10, 1);
  Eye(cr, 12, 9.5, 1.8);
  Eye(cr, 20, 9.5, 1.8);
}

// A hooded wraith whose cloak ends in a ragged hem; two hollow eyes.
void Shade(cairo_t* cr) {
  Shadow(cr, 16, 24, 7);
  cairo_move_to(cr, 16, 7.5);
  cairo_curve_to(cr, 21, 7.5, 23, 12, 23, 16);
  cairo_line_to(cr, 24, 24);
  cairo_line_to(cr, 21, 22);
  cairo_line_to(cr, 18.5, 25);
  cairo_line_to(cr, 16, 22.5);
  cairo_line_to(cr, 13.5, 25);
  cairo_line_to(cr, 11, 22);
  cairo_line_to(cr, 8, 24);
  cairo_line_to(cr, 9, 16);
  cairo_curve_to(cr, 9, 12, 11, 7.5, 16, 7.5);
  cairo_close_path(cr);
  FillBody(cr, 16, 15, 9);
  Ellipse(cr, 16, 13.5, 4, 3.5);
  SetRgb(cr, 0x303030);
  cairo_fill(cr);
  cairo_arc(cr, 14.5, 13.5, 1, 0, kTau);
  cairo_arc(cr, 17.5, 13.5, 1, 0, kTau);
  SetRgb(cr, 0xffffff);
  cairo_fill(cr);
}

// The boss: a horned giant with heavy fists, on a 48 x 48 picture (feet at (24, 36)).
void Titan(cairo_t* cr) {
  Shadow(cr, 24, 36, 14);
  // Legs.
  cairo_rectangle(cr, 17, 28, 5, 8);
  FillBody(cr, 19.5, 32, 4);
  cairo_rectangle(cr, 26, 28, 5, 8);
  FillBody(cr, 28.5, 32, 4);
  // Arms and fists.
  Line(cr, 14, 20, 10, 28, 4);
  Line(cr, 34, 20, 38, 28, 4);
  cairo_arc(cr, 10, 29, 3.5, 0, kTau);
  FillBody(cr, 10, 29, 3.5);
  cairo_arc(cr, 38, 29, 3.5, 0, kTau);
  FillBody(cr, 38, 29, 3.5);
  // Torso.
  cairo_move_to(cr, 13, 19);
  cairo_curve_to(cr, 14, 15, 34, 15, 35, 19);
  cairo_line_to(cr, 32, 30);
  cairo_line_to(cr, 16, 30);
  cairo_close_path(cr);
  FillBody(cr, 24, 22, 11);
  // Head and horns.
  cairo_move_to(cr, 19, 15);
  cairo_curve_to(cr, 16, 13.5, 15, 12, 16, 11);
  cairo_curve_to(cr, 17, 12, 18.5, 12, 20.5, 12.5);
  cairo_close_path(cr);
  cairo_move_to(cr, 29, 15);
  cairo_curve_to(cr, 32, 13.5, 33, 12, 32, 11);
  cairo_curve_to(cr, 31, 12, 29.5, 12, 27.5, 12.5);
  cairo_close_path(cr);
  SetRgb(cr, 0xe8e8e8);
  cairo_fill_preserve(cr);
  SetRgb(cr, kOutline);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_arc(cr, 24, 15.5, 4.5, 0, kTau);
  FillBody(cr, 24, 15.5, 4.5);
  cairo_rectangle(cr, 21, 14.5, 2, 1.3);
  cairo_rectangle(cr, 25, 14.5, 2, 1.3);
  SetRgb(cr, 0x202020);
  cairo_fill(cr);
}

struct EnemyPicture {
  const char* file;
  int size;
  void (*paint)(cairo_t*);
};

const std::vector<EnemyPicture>& Pictures() {
  static const std::vector<EnemyPicture> pictures = {
      {"res/enemy_grub.png", 32, Grub},     {"res/enemy_beetle.png", 32, Beetle},
      {"res/enemy_wisp.png", 32, Wisp},     {"res/enemy_runner.png", 32, Runner},
      {"res/enemy_ember.png", 32, Ember},   {"res/enemy_slime.png", 32, Slime},
      {"res/enemy_shade.png", 32, Shade},   {"res/enemy_titan.png", 48, Titan},
  };
  return pictures;
}

}  // namespace

std::vector<std::string> EnemyPictureFiles() {
  std::vector<std::string> files;
  for (const EnemyPicture& p : Pictures()) files.push_back(p.file);
  return files;
}

void DrawEnemyPictures(const Output& out) {
  for (const EnemyPicture& p : Pictures()) {
    assetgen::Canvas canvas(p.size, p.size);
    p.paint(canvas.cr());
    out.picture(p.file, canvas.ToBitmap());
  }
}

}  // namespace velgen
