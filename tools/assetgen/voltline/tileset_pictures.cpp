// The 64 tile pictures (grass, water, road joins, plates, decorations) and their silhouettes.
#include "tileset_pictures.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "iso_model.h"
#include "platform/math.h"
#include "sheet.h"

namespace voltgen {
namespace {

using platform::kPi;
const View kTileView;  // world (0, 0, 0) at the diamond's centre, one tile per world unit

const Rgb kGrass = Hex(0x5c9a3a), kMeadow = Hex(0x5a9438), kSand = Hex(0xd8c48e),
          kDirt = Hex(0x8e6e48), kRoad = Hex(0xa48a62), kRoadEdge = Hex(0x6e5a3e),
          kWater = Hex(0x2f6fb0), kConcrete = Hex(0xa7a9a4), kMetal = Hex(0x5d6468),
          kRock = Hex(0x8c8a86), kLeaf = Hex(0x3f7d2c), kPine = Hex(0x2d6230),
          kTrunk = Hex(0x6a4a2e), kWood = Hex(0xa9783f), kStone = Hex(0xa09a8e);

// World-square coordinates: (u, v) in [0, 1]^2 covers the diamond, u toward the lower right
// edge and v toward the lower left one.
void UseSquare(cairo_t* cr) {
  cairo_matrix_t m;
  // Maps (u, v) to x = 32 + 32u - 32v and y = 16 + 16u + 16v, the same sums SquarePoint uses. So
  // (0, 0) is the top corner (32, 16), (1, 0) the right corner (64, 32), (0, 1) the left corner
  // (0, 32) and (0.5, 0.5) the centre (32, 32).
  cairo_matrix_init(&m, 32, 16, -32, 16, 32, 16);
  cairo_set_matrix(cr, &m);
}

// This is the pixel-space twin of UseSquare, for marks drawn without changing the matrix. For
// example, (1, 1) gives (32, 48), the bottom corner.
void SquarePoint(double u, double v, double& x, double& y) {
  x = 32 + (u - v) * 32;
  y = 16 + (u + v) * 16;
}

// Small marks spread over the diamond: grass blades, pebbles, sand grains.
void Speckle(cairo_t* cr, Dice& dice, int count, Rgb colour, double size, double alpha) {
  for (int i = 0; i < count; ++i) {
    double x, y;
    SquarePoint(dice.Real(0, 1), dice.Real(0, 1), x, y);
    SetColour(cr, colour, alpha);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The squash makes each speck an ellipse 0.6 as tall as wide, lying flat on the ground. The
    // path keeps that shape after cairo_restore, so the fill after it still draws the ellipse.
    cairo_scale(cr, 1, 0.6);
    cairo_arc(cr, 0, 0, size * dice.Real(0.6, 1.2), 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
  }
}

void Blades(cairo_t* cr, Dice& dice, int count, Rgb colour) {
  cairo_set_line_width(cr, 1.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < count; ++i) {
    double x, y;
    SquarePoint(dice.Real(0, 1), dice.Real(0, 1), x, y);
    SetColour(cr, Scale(colour, dice.Real(0.75, 1.3)), 0.8);
    cairo_move_to(cr, x, y);
    // Each blade leans up to 1.5 px sideways and rises 1.5 to 3.5 px, at a random brightness from
    // 0.75 to 1.3 of the grass colour.
    cairo_line_to(cr, x + dice.Real(-1.5, 1.5), y - dice.Real(1.5, 3.5));
    cairo_stroke(cr);
  }
}

void FillDiamond(cairo_t* cr, Rgb colour) {
  cairo_save(cr);
  UseSquare(cr);
  // The square from -0.2 to 1.2 reaches past every edge of the diamond. In DrawTileset the diamond
  // mask trims the excess, so the ground fills right up to the tile border.
  cairo_rectangle(cr, -0.2, -0.2, 1.4, 1.4);
  cairo_restore(cr);
  SetColour(cr, colour);
  cairo_fill(cr);
}

// Light from the upper left: a faint brightening toward the top corner keeps flat ground from
// looking dead while neighbouring tiles still meet without a seam.
void GroundShade(cairo_t* cr, Rgb colour, Dice& dice) {
  FillDiamond(cr, colour);
  // The two passes put darker (0.82) and lighter (1.18) specks over the flat fill.
  Speckle(cr, dice, 26, Scale(colour, 0.82), 1.6, 0.5);
  Speckle(cr, dice, 22, Scale(colour, 1.18), 1.3, 0.45);
}

void GrassGround(cairo_t* cr, Dice& dice, Rgb colour) {
  GroundShade(cr, colour, dice);
  Blades(cr, dice, 34, colour);
}

void Flowers(cairo_t* cr, Dice& dice, int variant) {
  const Rgb petals[2][2] = {{Hex(0xf4e35a), Hex(0xffffff)}, {Hex(0xe0607a), Hex(0xb58ce8)}};
  for (int i = 0; i < 14; ++i) {
    double x, y;
    // Picking from 0.08 to 0.92 keeps the flowers away from the diamond's edges. Each flower is a
    // dark dot shifted (0.4, 0.8) px as its shadow, then the petal dot. Colours alternate within
    // the pair chosen by variant % 2.
    SquarePoint(dice.Real(0.08, 0.92), dice.Real(0.08, 0.92), x, y);
    SetColour(cr, Scale(kGrass, 0.7));
    cairo_arc(cr, x + 0.4, y + 0.8, 1.4, 0, 2 * kPi);
    cairo_fill(cr);
    SetColour(cr, petals[variant % 2][i % 2]);
    cairo_arc(cr, x, y, 1.3, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

void Ripples(cairo_t* cr, Dice& dice, int count) {
  cairo_set_line_width(cr, 1.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < count; ++i) {
    double x, y;
    SquarePoint(dice.Real(0.1, 0.9), dice.Real(0.1, 0.9), x, y);
    const double w = dice.Real(3, 7);
    SetColour(cr, Hex(0xbfe3ff), dice.Real(0.35, 0.7));
    cairo_move_to(cr, x - w, y);
    // The ripple is a shallow arch 2w wide whose control points rise 1.5 px above its ends.
    cairo_curve_to(cr, x - w / 2, y - 1.5, x + w / 2, y - 1.5, x + w, y);
    cairo_stroke(cr);
  }
}

// Road band through the centre and out over every joined edge (bits: 1 up-left, 2 up-right,
// 4 down-left, 8 down-right), with a darker rim and two wheel ruts.
void Road(cairo_t* cr, Dice& dice, int joins) {
  const double lo = 0.16, hi = 0.84;
  struct Arm { int bit; double u0, v0, u1, v1; };
  // Each arm runs from the centre (0.5) out to 0.3 past one edge, between lo and hi across it. Bit
  // 1 reaches past u = 0, bit 2 past v = 0, bit 4 past v = 1 and bit 8 past u = 1.
  const Arm arms[4] = {{1, -0.3, lo, 0.5, hi}, {2, lo, -0.3, hi, 0.5}, {4, lo, 0.5, hi, 1.3}, {8, 0.5, lo, 1.3, hi}};
  for (int pass = 0; pass < 2; ++pass) {
    // The first pass fills every rectangle grown by 0.07 in the rim colour. The second fills the
    // exact band over it, so a 0.07 rim is left showing along every side.
    const double grow = pass == 0 ? 0.07 : 0.0;
    cairo_save(cr);
    UseSquare(cr);
    cairo_rectangle(cr, lo - grow, lo - grow, hi - lo + 2 * grow, hi - lo + 2 * grow);
    for (const Arm& a : arms)
      if (joins & a.bit) cairo_rectangle(cr, a.u0 - grow, a.v0 - grow, a.u1 - a.u0 + 2 * grow, a.v1 - a.v0 + 2 * grow);
    cairo_restore(cr);
    SetColour(cr, pass == 0 ? kRoadEdge : kRoad);
    cairo_fill(cr);
  }
  Speckle(cr, dice, 18, Scale(kRoad, 0.8), 1.2, 0.6);
  Speckle(cr, dice, 10, Scale(kRoad, 1.15), 1.0, 0.6);
  // Ruts from each joined edge to the centre.
  const double mids[4][2] = {{0.0, 0.5}, {0.5, 0.0}, {0.5, 1.0}, {1.0, 0.5}};
  cairo_set_line_width(cr, 1.2);
  SetColour(cr, Scale(kRoad, 0.7), 0.75);
  for (int d = 0; d < 4; ++d) {
    // The ruts use the same bit order as the arms: mids[d] is the midpoint of the edge that arm 1
    // << d crosses.
    if (!(joins & (1 << d))) continue;
    for (const double side : {-0.15, 0.15}) {
      // The rut runs parallel to the arm, offset across it.
      const bool alongU = d == 0 || d == 3;
      double x0, y0, x1, y1;
      // For an arm along u the offset goes on v, and the other way round. For example, d = 0 with
      // side -0.15 runs from (0, 0.35) to (0.5, 0.35).
      SquarePoint(alongU ? mids[d][0] : mids[d][0] + side, alongU ? mids[d][1] + side : mids[d][1], x0, y0);
      SquarePoint(alongU ? 0.5 : 0.5 + side, alongU ? 0.5 + side : 0.5, x1, y1);
      cairo_move_to(cr, x0, y0);
      cairo_line_to(cr, x1, y1);
      cairo_stroke(cr);
    }
  }
}

void Plate(cairo_t* cr, double inset, Rgb colour, Rgb seam) {
  cairo_save(cr);
  UseSquare(cr);
  cairo_rectangle(cr, inset, inset, 1 - 2 * inset, 1 - 2 * inset);
  cairo_restore(cr);
  SetColour(cr, colour);
  // fill_preserve keeps the path so the same square gets a 1 px seam line. The line is in pixels
  // because the square matrix has already been restored.
  cairo_fill_preserve(cr);
  SetColour(cr, seam);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

void Concrete(cairo_t* cr, Dice& dice, int variant) {
  // The darker full-diamond fill shows as a thin gap around the slightly inset plate.
  FillDiamond(cr, Scale(kConcrete, 0.8));
  Plate(cr, 0.03, kConcrete, Scale(kConcrete, 0.7));
  Speckle(cr, dice, 30, Scale(kConcrete, 0.9), 1.0, 0.5);
  if (variant == 1) {
    // An oil stain.
    SetColour(cr, Hex(0x3a3a3a), 0.25);
    cairo_save(cr);
    // The stain is an ellipse 7 px wide and 3.5 px tall, at (36, 33), a little right of and below
    // the centre.
    cairo_translate(cr, 36, 33);
    cairo_scale(cr, 1, 0.5);
    cairo_arc(cr, 0, 0, 7, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
  }
}

void Grate(cairo_t* cr, int variant) {
  FillDiamond(cr, Scale(kMetal, 0.8));
  Plate(cr, 0.04, kMetal, Scale(kMetal, 0.5));
  cairo_save(cr);
  UseSquare(cr);
  cairo_set_line_width(cr, 0.03);
  for (int i = 1; i < 6; ++i) {
    // Five bars, i = 1 to 5, sit at t = 0.04 + i * 0.92 / 6, from about 0.193 to 0.807. Variant 1
    // adds the same five bars crosswise.
    const double t = 0.04 + i * 0.92 / 6;
    cairo_move_to(cr, t, 0.06);
    cairo_line_to(cr, t, 0.94);
    if (variant == 1) {
      cairo_move_to(cr, 0.06, t);
      cairo_line_to(cr, 0.94, t);
    }
  }
  cairo_restore(cr);
  SetColour(cr, Scale(kMetal, 0.55));
  cairo_stroke(cr);
  // Rivets in the corners.
  for (const auto& [u, v] : {std::pair{0.1, 0.1}, {0.9, 0.1}, {0.1, 0.9}, {0.9, 0.9}}) {
    double x, y;
    // For example, the corner (0.1, 0.1) lands at (32, 19.2), just under the top corner.
    SquarePoint(u, v, x, y);
    SetColour(cr, Scale(kMetal, 1.5));
    cairo_arc(cr, x, y, 1.1, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

void Gate(cairo_t* cr, Dice& dice) {
  GrassGround(cr, dice, kGrass);
  Plate(cr, 0.06, Hex(0x4a4f52), Hex(0x24282a));
  // Hazard stripes around a dark shaft.
  cairo_save(cr);
  UseSquare(cr);
  cairo_rectangle(cr, 0.14, 0.14, 0.72, 0.72);
  cairo_restore(cr);
  SetColour(cr, Hex(0xf0c020));
  cairo_fill(cr);
  cairo_save(cr);
  UseSquare(cr);
  cairo_rectangle(cr, 0.14, 0.14, 0.72, 0.72);
  cairo_clip(cr);
  cairo_set_line_width(cr, 0.07);
  // The diagonals run from t = -1 to just under 2 in 0.16 steps, so they sweep the whole clipped
  // square. Stroking before cairo_restore keeps the square matrix, so the width 0.07 is in square
  // units.
  for (double t = -1; t < 2; t += 0.16) {
    cairo_move_to(cr, t, 0);
    cairo_line_to(cr, t + 1, 1);
  }
  SetColour(cr, Hex(0x202020));
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_save(cr);
  UseSquare(cr);
  cairo_rectangle(cr, 0.26, 0.26, 0.48, 0.48);
  cairo_restore(cr);
  // The shaft's gradient is centred on the tile, running from dark red at 1 px to near black at 16
  // px.
  cairo_pattern_t* p = cairo_pattern_create_radial(32, 32, 1, 32, 32, 16);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.1, 0.08);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.08, 0.08, 0.1);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void Base(cairo_t* cr, Dice& dice) {
  GrassGround(cr, dice, kGrass);
  Plate(cr, 0.05, Hex(0x8d9196), Hex(0x4c5055));
  // A landing mark: ring and cross in signal red.
  cairo_save(cr);
  cairo_translate(cr, 32, 32);
  // With the y axis halved, the ring is 19 px wide by 9.5 px tall, and its stroke widths are
  // squashed vertically too. The cross arms reach ±9 px across and ±4.5 px down.
  cairo_scale(cr, 1, 0.5);
  cairo_set_line_width(cr, 3);
  SetColour(cr, Hex(0xd83a2a));
  cairo_arc(cr, 0, 0, 19, 0, 2 * kPi);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 4);
  cairo_move_to(cr, -9, -9);
  cairo_line_to(cr, 9, 9);
  cairo_move_to(cr, 9, -9);
  cairo_line_to(cr, -9, 9);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void CraterMark(cairo_t* cr, Dice& dice, int variant) {
  // The crater centre is jittered ±4 px across and ±2 px down. Variant 0 gets the larger radius,
  // 13 against 9.
  const double cx = 32 + dice.Real(-4, 4), cy = 32 + dice.Real(-2, 2), r = variant == 0 ? 13 : 9;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1, 0.5);
  // The rim gradient spans from half the radius out to 1.35 times it. It goes fully transparent at
  // its outer edge, so the rim blends into the ground.
  cairo_pattern_t* rim = cairo_pattern_create_radial(0, 0, r * 0.5, 0, 0, r * 1.35);
  cairo_pattern_add_color_stop_rgba(rim, 0, 0.45, 0.35, 0.22, 1);
  cairo_pattern_add_color_stop_rgba(rim, 0.7, 0.55, 0.43, 0.28, 0.9);
  cairo_pattern_add_color_stop_rgba(rim, 1, 0.55, 0.43, 0.28, 0);
  cairo_set_source(cr, rim);
  cairo_arc(cr, 0, 0, r * 1.35, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(rim);
  // The hole's gradient is darkest at a point up and left of the centre, at (-0.2r, -0.3r) in the
  // squashed frame.
  cairo_pattern_t* hole = cairo_pattern_create_radial(-r * 0.2, -r * 0.3, 0, 0, 0, r);
  cairo_pattern_add_color_stop_rgb(hole, 0, 0.16, 0.12, 0.09);
  cairo_pattern_add_color_stop_rgb(hole, 1, 0.33, 0.25, 0.16);
  cairo_set_source(cr, hole);
  cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(hole);
  cairo_restore(cr);
}

// ---- Things standing on a tile, drawn after its ground and free to reach above it ----

void Boulder(Model& m, double x, double y, double r, double h, Dice& dice, Rgb colour) {
  Model rock;
  // The cone's top radius is 45 to 65 percent of its base, and it has 6 sides, so each boulder is
  // a six-sided frustum. Only that newly added part gets outlined faces.
  rock.Cone({0, 0, 0}, h, r, r * dice.Real(0.45, 0.65), Scale(colour, dice.Real(0.9, 1.1)), 6);
  for (Face& f : rock.parts.back().faces) f.outline = true;
  rock.Turn(dice.Real(0, 60), {x, y, 0});
  m.Add(rock);
}

void Rocks(cairo_t* cr, Dice& dice, int variant) {
  Model m;
  DrawShadow(cr, kTileView, 0.05, 0.05, 0.35, 0.35);
  // Even variants place three boulders and odd ones two. Variants 2 and up may stand up to 0.42
  // tall instead of 0.3.
  const int count = variant % 2 == 0 ? 3 : 2;
  const double spots[3][2] = {{-0.12, -0.1}, {0.15, 0.05}, {-0.05, 0.2}};
  for (int i = 0; i < count; ++i)
    Boulder(m, spots[i][0], spots[i][1], dice.Real(0.14, 0.24), dice.Real(0.16, variant >= 2 ? 0.42 : 0.3), dice, kRock);
  DrawModel(cr, m, kTileView);
}

void Blob(cairo_t* cr, double x, double y, double r, Rgb colour) {
  // The light spot sits up and left of the centre at 1.35 times the colour, fading to 0.6 times it
  // at the edge. The outline is then stroked over the preserved circle.
  cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r);
  const Rgb light = Scale(colour, 1.35), dark = Scale(colour, 0.6);
  cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, p);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColour(cr, Scale(colour, 0.35), 0.8);
  cairo_set_line_width(cr, 0.7);
  cairo_stroke(cr);
}

void Tree(cairo_t* cr, Dice& dice, int variant) {
  DrawShadow(cr, kTileView, 0.08, 0.08, 0.33, 0.45);
  Model trunk;
  trunk.Cylinder({0, 0, 0}, {0, 0, variant < 2 ? 0.25 : 0.35}, 0.05, kTrunk, 8);
  DrawModel(cr, trunk, kTileView);
  if (variant < 2) {
    // A fir of stacked cones.
    Model fir;
    const double scale = variant == 0 ? 1.0 : 0.85;
    for (int tier = 0; tier < 3; ++tier)
      fir.Cone({0, 0, (0.15 + tier * 0.2) * scale}, 0.32 * scale, (0.3 - tier * 0.07) * scale, 0.0, Scale(kPine, 1 + tier * 0.08), 14);
    DrawModel(cr, fir, kTileView);
  } else {
    // A broadleaf crown of shaded blobs.
    const double top = 32 - 0.42 * 32;
    const double blobs[4][3] = {{-5, 2, 8}, {5, 1, 8}, {0, -5, 9}, {1, 3, 7}};
    for (const auto& b : blobs) Blob(cr, 32 + b[0] + dice.Real(-1, 1), top + b[1] + dice.Real(-1, 1), b[2] * (variant == 3 ? 0.9 : 1.0), Scale(kLeaf, dice.Real(0.9, 1.1)));
  }
}

void Bush(cairo_t* cr, Dice& dice, int variant) {
  DrawShadow(cr, kTileView, 0.05, 0.05, 0.3, 0.35);
  const double blobs[4][3] = {{-7, 31, 6}, {6, 32, 6}, {0, 27, 7}, {-1, 34, 5}};
  // Variant 1 uses a lighter green and adds five red berries over the blobs.
  for (const auto& b : blobs) Blob(cr, 32 + b[0] + dice.Real(-1, 1), b[1] + dice.Real(-1, 1), b[2], Scale(variant ? Hex(0x5b8f2a) : kLeaf, dice.Real(0.9, 1.15)));
  if (variant == 1)
    for (int i = 0; i < 5; ++i) {
      SetColour(cr, Hex(0xd8343a));
      cairo_arc(cr, 32 + dice.Real(-9, 9), 30 + dice.Real(-4, 5), 1.2, 0, 2 * kPi);
      cairo_fill(cr);
    }
}

void Ruin(cairo_t* cr, Dice& dice, int variant) {
  Model m;
  DrawShadow(cr, kTileView, 0.0, 0.05, 0.38, 0.35);
  // Two wall stubs at a corner, broken to different heights.
  m.Box({-0.35, -0.35, 0}, {0.3, -0.22, variant ? 0.45 : 0.32}, kStone);
  m.Box({-0.35, -0.22, 0}, {-0.22, 0.3, variant ? 0.25 : 0.5}, kStone);
  m.Box({0.05, 0.15, 0}, {0.22, 0.3, 0.08}, Scale(kStone, 0.9));
  m.Box({0.18, -0.05, 0}, {0.3, 0.05, 0.05}, Scale(kStone, 0.85));
  DrawModel(cr, m, kTileView);
  Speckle(cr, dice, 6, Scale(kStone, 0.7), 0.8, 0.6);
}

void Crates(cairo_t* cr, Dice& dice, int variant) {
  DrawShadow(cr, kTileView, 0.05, 0.05, 0.38, 0.4);
  Model m;
  const Rgb wood = Scale(kWood, dice.Real(0.9, 1.05));
  m.Box({-0.3, -0.3, 0}, {0.02, 0.02, 0.3}, wood);
  m.Box({0.06, -0.2, 0}, {0.32, 0.06, 0.26}, Scale(wood, 0.92));
  // In variant 0 a third crate rests on top of the first, from z = 0.3 to 0.55.
  if (variant == 0) m.Box({-0.25, -0.25, 0.3}, {0.0, 0.0, 0.55}, Scale(wood, 1.05));
  else m.Cylinder({-0.1, 0.22, 0}, {0, 0, 0.3}, 0.1, Hex(0x4f6b3a), 12);  // a fuel drum
  DrawModel(cr, m, kTileView);
}

void Pylon(cairo_t* cr, Dice&, int variant) {
  DrawShadow(cr, kTileView, 0.05, 0.05, 0.25, 0.4);
  Model m;
  m.Box({-0.2, -0.2, 0}, {0.2, 0.2, 0.08}, Scale(kConcrete, 0.9));
  m.Box({-0.05, -0.05, 0.08}, {0.05, 0.05, 0.85}, Hex(0x7a7f84));
  m.Box({-0.32, -0.04, 0.72}, {0.32, 0.04, 0.78}, Hex(0x6b7075));
  DrawModel(cr, m, kTileView);
  // Insulators glow a little: this is a power line.
  for (const double side : {-0.28, 0.28}) {
    double x, y;
    // The insulators are projected from the ends of the cross arm at height 0.8 and drawn 1.5 px
    // above that point. The variant only changes their tint.
    kTileView.Project({side, 0, 0.8}, x, y);
    SetColour(cr, variant ? Hex(0x9fe8ff) : Hex(0xd0f0ff));
    cairo_arc(cr, x, y - 1.5, 2.0, 0, 2 * kPi);
    cairo_fill(cr);
  }
}

void DrawTile(cairo_t* cr, const std::string& group, int variant, int value) {
  // Each tile value gets its own seed; for example, value 3 gives 1000 + 3 * 7919 = 24757. Groups
  // that draw a standing thing fall to the last branch, which lays plain ground under them (meadow
  // under trees).
  Dice dice(1000u + unsigned(value) * 7919u);
  if (group == "grass") GrassGround(cr, dice, kGrass);
  else if (group == "flowers") { GrassGround(cr, dice, kGrass); Flowers(cr, dice, variant); }
  else if (group == "meadow") { GrassGround(cr, dice, kMeadow); Blades(cr, dice, 20, Scale(kMeadow, 1.2)); }
  else if (group == "road") { GrassGround(cr, dice, kGrass); Road(cr, dice, variant); }
  else if (group == "water") {
    FillDiamond(cr, kWater);
    Speckle(cr, dice, 14, Scale(kWater, 1.2), 2.5, 0.35);
    Ripples(cr, dice, 3 + variant);
  } else if (group == "sand") GroundShade(cr, kSand, dice);
  else if (group == "dirt") { GroundShade(cr, kDirt, dice); Speckle(cr, dice, 8 + variant * 3, Hex(0x6d6a64), 1.1, 0.8); }
  else if (group == "concrete") Concrete(cr, dice, variant);
  else if (group == "grate") Grate(cr, variant);
  else if (group == "gate") Gate(cr, dice);
  else if (group == "base") Base(cr, dice);
  else if (group == "crater") { GroundShade(cr, variant ? kDirt : kGrass, dice); CraterMark(cr, dice, variant); }
  else GrassGround(cr, dice, group == "tree" ? kMeadow : kGrass);  // ground under the things below
}

void DrawTileThing(cairo_t* cr, const std::string& group, int variant, int value) {
  // The thing is drawn from a second seed of its own, so it draws nothing from the ground's dice.
  Dice dice(5000u + unsigned(value) * 104729u);
  if (group == "rock") Rocks(cr, dice, variant);
  else if (group == "tree") Tree(cr, dice, variant);
  else if (group == "bush") Bush(cr, dice, variant);
  else if (group == "ruin") Ruin(cr, dice, variant);
  else if (group == "crate") Crates(cr, dice, variant);
  else if (group == "pylon") Pylon(cr, dice, variant);
}

// The diamond as a mask surface, so that ground ends exactly where the next tile begins.
cairo_surface_t* DiamondMask() {
  cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, 64, 64);
  // The surface is flushed before its bytes are written directly and marked dirty after, so cairo
  // sees the new alpha values. Rows are indexed by stride because a row may be longer than 64
  // bytes. Alpha is only ever 0 or 255, so the edge matches InTileDiamond and the picking
  // silhouette exactly.
  cairo_surface_flush(mask);
  unsigned char* data = cairo_image_surface_get_data(mask);
  const int stride = cairo_image_surface_get_stride(mask);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) data[y * stride + x] = InTileDiamond(x, y) ? 255 : 0;
  cairo_surface_mark_dirty(mask);
  return mask;
}

}  // namespace

// The first term always ends in .5 and twice the second is a whole number, so the sum is never
// exactly 32. For example, pixel (31, 16) gives 0.5 + 31 = 31.5, which is in, and (31, 15) gives
// 33.5, which is out.
bool InTileDiamond(int x, int y) {
  // Pixel centres never fall on a diamond's border, so each pixel belongs to one tile.
  return std::fabs(x + 0.5 - 32) + 2 * std::fabs(y + 0.5 - 32) <= 32;
}

assetgen::Bitmap DrawTileset(const TileKinds& kinds) {
  cairo_surface_t* mask = DiamondMask();
  // The frames are 64 x 64, eight to a row. The variant is the value's index within its group. The
  // one mask is built once and reused for every frame.
  assetgen::Bitmap sheet = DrawSheet(kTileValues, 8, 64, 64, [&](cairo_t* cr, int value) {
    const TileGroup& g = kinds.ByValue(value);
    // The ground is drawn into a group and then painted through the diamond mask, so nothing of it
    // spills outside the diamond. The thing is drawn afterwards without the mask, so it can rise
    // above the diamond into the rest of the frame.
    cairo_push_group(cr);
    DrawTile(cr, g.name, value - g.first, value);
    cairo_pop_group_to_source(cr);
    cairo_mask_surface(cr, mask, 0, 0);
    DrawTileThing(cr, g.name, value - g.first, value);
  });
  cairo_surface_destroy(mask);
  return sheet;
}

assetgen::Bitmap DrawTilePickingSet() {
  assetgen::Bitmap frame(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) frame.at(x, y) = InTileDiamond(x, y) ? 0xFFFFFFFFu : 0u;
  assetgen::Bitmap sheet(512, 512);
  // Frame f goes to ((f % 8) * 64, (f / 8) * 64); for example, f = 10 lands at (128, 64).
  for (int f = 0; f < kTileValues; ++f) sheet.Blit(frame, (f % 8) * 64, (f / 8) * 64);
  return sheet;
}

}  // namespace voltgen
