// The pictures of the map itself: the seven tiles (way, maze field, build slot, four grounds), the
// particle of every explosion and the two explosion gradients.
// Tiles are 64 x 32 diamonds drawn with their box's top-left on the tile's corner. A pixel
// belongs to the diamond when its centre lies inside; with the map's 32 / 16 pixel steps these
// diamonds tile the plane with no gap and no overlap, so tiles need no soft edge. Under the
// cursor a tile is drawn at half brightness, so no tile may be dark to begin with.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "assetgen.h"
#include "groups.h"
#include "paint.h"

namespace velgen {

namespace {

constexpr int kTileW = 64, kTileH = 32;

// A small deterministic generator: the same pictures on every machine.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1) {}
  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Real in [lo, hi).
  double real(double lo, double hi) { return lo + (hi - lo) * (next() % 100000) / 100000.0; }

 private:
  uint32_t state_;
};

bool InsideDiamond(int x, int y) {
  const double dx = std::fabs(x + 0.5 - kTileW / 2.0) / (kTileW / 2.0);
  const double dy = std::fabs(y + 0.5 - kTileH / 2.0) / (kTileH / 2.0);
  return dx + dy <= 1.0;
}

// Draw in tile space: (r, l) in 0..1 lands on the tile's top face, r to the lower right and l to
// the lower left, so shapes drawn here lie flat on the ground.
void TileSpace(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, kTileW / 2.0, kTileH / 2.0, -kTileW / 2.0, kTileH / 2.0, kTileW / 2.0, 0);
  cairo_set_matrix(cr, &m);
}

uint32_t Mix(uint32_t a, uint32_t b, double t) {
  auto ch = [&](int s) {
    const double v = ((a >> s) & 0xFF) * (1 - t) + ((b >> s) & 0xFF) * t;
    return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0) + 0.5) << s;
  };
  return ch(16) | ch(8) | ch(0);
}

uint32_t Shade(uint32_t rgb, double factor) {
  auto ch = [&](int s) {
    const double v = ((rgb >> s) & 0xFF) * factor;
    return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0)) << s;
  };
  return ch(16) | ch(8) | ch(0);
}

// Cut the canvas to the diamond and sprinkle fine grain over it.
assetgen::Bitmap FinishTile(const assetgen::Canvas& canvas, uint32_t seed, double grain) {
  assetgen::Bitmap bitmap = canvas.ToBitmap();
  Noise noise(seed);
  for (int y = 0; y < kTileH; ++y) {
    for (int x = 0; x < kTileW; ++x) {
      if (!InsideDiamond(x, y)) {
        bitmap.at(x, y) = 0;
        continue;
      }
      const double f = 1 + noise.real(-grain, grain);
      bitmap.at(x, y) = 0xFF000000u | Shade(bitmap.at(x, y) & 0xFFFFFF, f);
    }
  }
  return bitmap;
}

// One paving stone of the cell (r0, l0)..(r0 + s, l0 + s) in tile space, lit from the upper left.
void PavingStone(cairo_t* cr, double r0, double l0, double s, uint32_t face) {
  const double gap = 0.035;
  const double x0 = r0 + gap, y0 = l0 + gap, x1 = r0 + s - gap, y1 = l0 + s - gap;
  const double bevel = 0.05;
  // Dark lower edges, light upper edges, then the face.
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  SetRgb(cr, Shade(face, 0.72));
  cairo_fill(cr);
  cairo_move_to(cr, x0, y1);
  cairo_line_to(cr, x0, y0);
  cairo_line_to(cr, x1, y0);
  cairo_line_to(cr, x1 - bevel, y0 + bevel);
  cairo_line_to(cr, x0 + bevel, y0 + bevel);
  cairo_line_to(cr, x0 + bevel, y1 - bevel);
  cairo_close_path(cr);
  SetRgb(cr, Mix(face, 0xFFFFFF, 0.35));
  cairo_fill(cr);
  cairo_rectangle(cr, x0 + bevel, y0 + bevel, x1 - x0 - 2 * bevel, y1 - y0 - 2 * bevel);
  SetRgb(cr, face);
  cairo_fill(cr);
}

// A paved way of 3 x 3 stones; grout lies on the tile's rim, so neighbouring ways run on.
void Paving(cairo_t* cr, uint32_t stone, uint32_t grout, uint32_t seed) {
  TileSpace(cr);
  cairo_rectangle(cr, -0.2, -0.2, 1.4, 1.4);
  SetRgb(cr, grout);
  cairo_fill(cr);
  Noise noise(seed);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      PavingStone(cr, i / 3.0, j / 3.0, 1 / 3.0, Shade(stone, noise.real(0.9, 1.06)));
    }
  }
  cairo_identity_matrix(cr);
}

assetgen::Bitmap DrawWayTile() {
  assetgen::Canvas canvas(kTileW, kTileH);
  Paving(canvas.cr(), 0xe4d6ae, 0xa6946c, 11);
  return FinishTile(canvas, 1, 0.04);
}

// A maze field: the same paving in a cooler stone, with four corner brackets that mark it as
// ground a tower may stand on.
assetgen::Bitmap DrawMazeFieldTile() {
  assetgen::Canvas canvas(kTileW, kTileH);
  cairo_t* cr = canvas.cr();
  Paving(cr, 0xc9cbc4, 0x8c8e88, 12);
  TileSpace(cr);
  const double in = 0.14, arm = 0.22;
  cairo_set_line_width(cr, 0.06);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  SetRgb(cr, 0x6e7c98);
  for (int corner = 0; corner < 4; ++corner) {
    const double cx = (corner & 1) ? 1 - in : in;
    const double cy = (corner & 2) ? 1 - in : in;
    const double sx = (corner & 1) ? -1 : 1;
    const double sy = (corner & 2) ? -1 : 1;
    cairo_move_to(cr, cx + sx * arm, cy);
    cairo_line_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy + sy * arm);
    cairo_stroke(cr);
  }
  cairo_identity_matrix(cr);
  return FinishTile(canvas, 2, 0.03);
}

// A build slot: a raised green plate with a socket ring in its middle and four rivets.
assetgen::Bitmap DrawBuildSlotTile() {
  assetgen::Canvas canvas(kTileW, kTileH);
  cairo_t* cr = canvas.cr();
  TileSpace(cr);
  cairo_rectangle(cr, -0.2, -0.2, 1.4, 1.4);
  SetRgb(cr, 0x2f5a34);
  cairo_fill(cr);
  PavingStone(cr, 0.02, 0.02, 0.96, 0x58a05a);
  // The socket: a dark ring with a lighter floor.
  cairo_arc(cr, 0.5, 0.5, 0.25, 0, 2 * kPi);
  SetRgb(cr, 0x27462a);
  cairo_fill(cr);
  cairo_arc(cr, 0.5, 0.5, 0.19, 0, 2 * kPi);
  SetRgb(cr, 0x7cc07a);
  cairo_fill(cr);
  cairo_arc(cr, 0.5, 0.5, 0.10, 0, 2 * kPi);
  SetRgb(cr, 0x4a8a4c);
  cairo_fill(cr);
  for (int corner = 0; corner < 4; ++corner) {
    const double cx = (corner & 1) ? 0.84 : 0.16;
    const double cy = (corner & 2) ? 0.84 : 0.16;
    cairo_arc(cr, cx, cy, 0.05, 0, 2 * kPi);
    SetRgb(cr, 0xd8e8c8);
    cairo_fill(cr);
  }
  cairo_identity_matrix(cr);
  return FinishTile(canvas, 3, 0.03);
}

// Ground shares one grass at its rim, so the four kinds, picked at random, run into each other;
// each has its own detail in the middle.
constexpr uint32_t kGrass = 0x6f8a4a;

void GroundBase(cairo_t* cr, uint32_t seed) {
  cairo_rectangle(cr, 0, 0, kTileW, kTileH);
  SetRgb(cr, kGrass);
  cairo_fill(cr);
  TileSpace(cr);
  Noise noise(seed);
  // Patches of lighter and darker grass.
  for (int i = 0; i < 9; ++i) {
    cairo_arc(cr, noise.real(0.05, 0.95), noise.real(0.05, 0.95), noise.real(0.08, 0.17), 0,
              2 * kPi);
    SetRgb(cr, Shade(kGrass, noise.real(0.86, 1.14)));
    cairo_fill(cr);
  }
  cairo_identity_matrix(cr);
}

// Small strokes of grass standing up from the ground, in screen space.
void Blades(cairo_t* cr, uint32_t seed, int count, uint32_t colour) {
  Noise noise(seed);
  cairo_set_line_width(cr, 1);
  for (int i = 0; i < count; ++i) {
    const double r = noise.real(0.1, 0.9), l = noise.real(0.1, 0.9);
    const double x = kTileW / 2.0 + (r - l) * kTileW / 2.0, y = (r + l) * kTileH / 2.0;
    cairo_move_to(cr, x, y + 1);
    cairo_line_to(cr, x + noise.real(-1.5, 1.5), y - 3);
    SetRgb(cr, Shade(colour, noise.real(0.85, 1.15)));
    cairo_stroke(cr);
  }
}

assetgen::Bitmap DrawGround(int variant) {
  assetgen::Canvas canvas(kTileW, kTileH);
  cairo_t* cr = canvas.cr();
  GroundBase(cr, 20 + variant);
  if (variant == 1) {
    // Plain grass.
    Blades(cr, 31, 14, 0x93b062);
  } else if (variant == 2) {
    // Long grass with a few flowers.
    Blades(cr, 32, 22, 0x5a7a38);
    Noise noise(42);
    for (int i = 0; i < 4; ++i) {
      const double r = noise.real(0.2, 0.8), l = noise.real(0.2, 0.8);
      cairo_arc(cr, kTileW / 2.0 + (r - l) * 32, (r + l) * 16, 1.2, 0, 2 * kPi);
      SetRgb(cr, i % 2 ? 0xf0e070 : 0xe8e8f0);
      cairo_fill(cr);
    }
  } else if (variant == 3) {
    // A patch of bare earth.
    TileSpace(cr);
    Ellipse(cr, 0.5, 0.5, 0.26, 0.2);
    SetRgb(cr, 0x7e6c4c);
    cairo_fill(cr);
    Noise noise(43);
    for (int i = 0; i < 6; ++i) {
      cairo_arc(cr, noise.real(0.38, 0.62), noise.real(0.4, 0.6), 0.022, 0, 2 * kPi);
      SetRgb(cr, 0xb09878);
      cairo_fill(cr);
    }
    cairo_identity_matrix(cr);
    Blades(cr, 33, 6, 0x93b062);
  } else {
    // Two grey stones lying in the grass.
    const double stones[2][3] = {{26, 15, 6}, {39, 19, 4}};
    for (const auto& s : stones) {
      cairo_save(cr);
      cairo_translate(cr, s[0], s[1]);
      cairo_scale(cr, 1, 0.6);
      cairo_arc(cr, 0, 1.5, s[2], 0, 2 * kPi);
      cairo_restore(cr);
      SetRgb(cr, 0x4c5a34);
      cairo_fill(cr);
      cairo_save(cr);
      cairo_translate(cr, s[0], s[1]);
      cairo_scale(cr, 1, 0.6);
      cairo_arc(cr, 0, 0, s[2], 0, 2 * kPi);
      cairo_restore(cr);
      cairo_pattern_t* p = cairo_pattern_create_radial(s[0] - 2, s[1] - 2, 0, s[0], s[1], s[2]);
      cairo_pattern_add_color_stop_rgb(p, 0, 0.78, 0.78, 0.74);
      cairo_pattern_add_color_stop_rgb(p, 1, 0.50, 0.50, 0.48);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
    Blades(cr, 34, 8, 0x93b062);
  }
  return FinishTile(canvas, 50 + variant, 0.06);
}

// The particle of every explosion: a soft white blob whose opacity falls to 0 at its rim. The
// colour comes from the gradient it is drawn with.
assetgen::Bitmap DrawExplosionParticle() {
  constexpr int kSize = 16;
  assetgen::Bitmap bitmap(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double dx = (x + 0.5 - kSize / 2.0) / (kSize / 2.0);
      const double dy = (y + 0.5 - kSize / 2.0) / (kSize / 2.0);
      const double d = std::sqrt(dx * dx + dy * dy);
      const double a = d >= 1 ? 0 : std::pow(1 - d, 1.5);
      bitmap.at(x, y) = (static_cast<uint32_t>(a * 255 + 0.5) << 24) | 0xFFFFFF;
    }
  }
  return bitmap;
}

// A gradient strip: one row, entry 0 at birth. Stops are (position, opacity, red, green, blue).
struct Stop {
  double at;
  double a, r, g, b;
};

assetgen::Bitmap DrawGradient(const Stop* stops, int count, int width) {
  assetgen::Bitmap bitmap(width, 1);
  for (int i = 0; i < width; ++i) {
    const double t = static_cast<double>(i) / (width - 1);
    int k = 0;
    while (k + 2 < count && t > stops[k + 1].at) ++k;
    const Stop& s0 = stops[k];
    const Stop& s1 = stops[k + 1];
    const double u = std::clamp((t - s0.at) / (s1.at - s0.at), 0.0, 1.0);
    auto lerp = [u](double a, double b) { return static_cast<uint32_t>(a + (b - a) * u + 0.5); };
    bitmap.at(i, 0) = (lerp(s0.a, s1.a) << 24) | (lerp(s0.r, s1.r) << 16) |
                      (lerp(s0.g, s1.g) << 8) | lerp(s0.b, s1.b);
  }
  return bitmap;
}

}  // namespace

void DrawWorldPictures(const Output& out) {
  out.picture("res/waytile.png", DrawWayTile());
  out.picture("res/wayslottile.png", DrawMazeFieldTile());
  out.picture("res/slottile.png", DrawBuildSlotTile());
  for (int i = 1; i <= 4; ++i) out.picture("res/grund" + std::to_string(i) + ".png", DrawGround(i));
  out.picture("res/expl1.png", DrawExplosionParticle());
  // The towers' fire, drawn additively: white-hot, then yellow and red, fading out.
  static constexpr Stop kFire[] = {{0.0, 255, 255, 255, 200},
                                   {0.25, 230, 255, 200, 60},
                                   {0.5, 180, 255, 120, 0},
                                   {0.75, 90, 200, 40, 0},
                                   {1.0, 0, 80, 0, 0}};
  out.picture("res/explosionFarbverlauf.png", DrawGradient(kFire, 5, 32));
  // Every enemy kind takes only the opacity of this one and puts its own colour in.
  static constexpr Stop kGrey[] = {{0.0, 255, 255, 255, 255},
                                   {0.3, 220, 200, 200, 200},
                                   {1.0, 0, 128, 128, 128}};
  out.picture("res/explosionFarbverlaufGrey.png", DrawGradient(kGrey, 3, 32));
}

}  // namespace velgen
