// The gun, shock and tesla tower models, their sprite sheets and panel buttons.
#include "tower_pictures.h"

#include <cmath>

#include "iso_model.h"
#include "platform/math.h"
#include "sheet.h"

namespace voltgen {
namespace {

using platform::kPi;
const Rgb kConcrete = Hex(0xa3a6a2), kGunMetal = Hex(0x56606a), kCopper = Hex(0xc07a3c),
          kVolt = Hex(0x7fd8ff);

// The world heading (degrees) whose projection points to `screenAngle` on the screen.
double HeadingForScreenAngle(double screenAngle) {
  // The angle is measured counter-clockwise from the right while screen y grows downward, so the
  // sine is negated; the next line inverts the projection screen (x - y, (x + y) / 2).
  const double sx = std::cos(screenAngle * kPi / 180), sy = -std::sin(screenAngle * kPi / 180);
  // Inverse of the projection: screen (x - y, (x + y) / 2).
  const double wx = sy + sx / 2, wy = sy - sx / 2;
  // Only the direction matters, so the vector needs no normalising. For example, screen angle 0
  // gives wx = 0.5 and wy = -0.5, which is heading -45, and that heading projects straight to the
  // right.
  return std::atan2(wy, wx) * 180 / kPi;
}

// Two stacked tiers, the lower one darker. The upper tier starts at z 0.12 and is 0.1 high, which
// puts its top at the z 0.22 where every tower's parts begin.
void Pedestal(Model& m, Rgb colour) {
  m.Cone({0, 0, 0}, 0.12, 0.4, 0.36, Scale(colour, 0.85), 8);
  m.Cone({0, 0, 0.12}, 0.1, 0.3, 0.27, colour, 8);
}

// The turret is built as its own model so that only it turns to `heading`, while the pedestal
// stays as it is. Its barrels run along world +x from x 0.1, with the muzzles at 0.55.
Model GunTower(double heading) {
  Model base;
  Pedestal(base, kConcrete);
  Model turret;
  turret.Cylinder({0, 0, 0.22}, {0, 0, 0.08}, 0.2, Scale(kGunMetal, 0.9), 12);
  turret.Box({-0.18, -0.15, 0.3}, {0.14, 0.15, 0.5}, kGunMetal);
  turret.Box({-0.2, -0.12, 0.5}, {0.06, 0.12, 0.55}, Scale(kGunMetal, 1.15));
  turret.Box({0.04, -0.17, 0.36}, {0.1, -0.15, 0.46}, Hex(0xe8b530));  // a stripe of paint
  for (const double side : {-0.07, 0.07}) {
    turret.Cylinder({0.1, side, 0.41}, {0.5, 0, 0}, 0.035, Hex(0x33383d), 8);
    turret.Cylinder({0.55, side, 0.41}, {0.07, 0, 0}, 0.048, Hex(0x2a2e32), 8);
  }
  // Turning the turret before adding it rotates the turret alone; turning `base` afterwards would
  // also spin the pedestal.
  turret.Turn(heading);
  base.Add(turret);
  return base;
}

Model ShockTower() {
  Model m;
  Pedestal(m, kConcrete);
  m.Cylinder({0, 0, 0.22}, {0, 0, 0.22}, 0.16, Hex(0x4e5a66), 14);
  // Emitter rings around a charged core.
  m.Lathe({0, 0, 0.44}, {0, 0, 0.06}, {{0, 0.3}, {1, 0.3}}, Hex(0x3b6f8f), 20);
  m.Cylinder({0, 0, 0.5}, {0, 0, 0.1}, 0.12, Hex(0x5d6b78), 14);
  m.Lathe({0, 0, 0.6}, {0, 0, 0.05}, {{0, 0.22}, {1, 0.22}}, Hex(0x3b6f8f), 20);
  return m;
}

Model TeslaTower() {
  Model m;
  Pedestal(m, kConcrete);
  // A coil of copper windings between dark spacers, narrowing to the tip.
  for (int i = 0; i < 5; ++i) {
    // Each turn of the coil is 0.07 of copper plus a 0.04 spacer, so z steps by 0.11 and the turns
    // touch. At i = 4, z = 0.66 and r = 0.082, and the last spacer ends at 0.77, where the cap
    // starts.
    const double z = 0.22 + i * 0.11, r = 0.13 - i * 0.012;
    m.Cylinder({0, 0, z}, {0, 0, 0.07}, r, kCopper, 14);
    m.Cylinder({0, 0, z + 0.07}, {0, 0, 0.04}, r * 0.7, Hex(0x3a3330), 12);
  }
  m.Lathe({0, 0, 0.77}, {0, 0, 0.08}, {{0, 0.06}, {0.5, 0.2}, {1, 0.06}}, Hex(0xb8bec4), 20);
  return m;
}

// A radial gradient runs from white at the centre to the colour at 35% of the radius, then fades
// to transparent at `r`.
void Glow(cairo_t* cr, double x, double y, double r, Rgb c, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, alpha * 0.8);
  cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  cairo_fill(cr);
  // cairo_set_source holds its own reference to the pattern, so the pattern can be released once
  // the fill is done.
  cairo_pattern_destroy(p);
}

void PaintTower(cairo_t* cr, const std::string& name, int frame, const View& view) {
  // The shadow is drawn first so that the model covers it.
  DrawShadow(cr, view, 0.05, 0.05, 0.36, 0.4);
  if (name == "guntower") {
    DrawModel(cr, GunTower(HeadingForScreenAngle(GunFrameAngle(frame))), view);
  } else if (name == "shocktower") {
    DrawModel(cr, ShockTower(), view);
    double x, y;
    view.Project({0, 0, 0.72}, x, y);
    // The glow radius follows the view's scale: 7 px at scale 32, and about 5.9 px on the button's
    // scale of 27.
    Glow(cr, x, y, 7 * view.scale / 32, kVolt, 0.95);
  } else {
    DrawModel(cr, TeslaTower(), view);
    double x, y;
    view.Project({0, 0, 0.98}, x, y);
    Glow(cr, x, y, 6 * view.scale / 32, kVolt, 1.0);
  }
}

}  // namespace

// Each later frame turns 45 degrees clockwise. Frame 5 gives 22.5, frame 0 gives 967.5 mod 360 =
// 247.5, and frame 7 gives 292.5. Adding 720 keeps the fmod argument positive for frames up to 21,
// since fmod keeps the sign of a negative argument.
double GunFrameAngle(int frame) { return std::fmod(22.5 + 45.0 * (5 - frame) + 720.0, 360.0); }

assetgen::Bitmap DrawTowerSheet(const std::string& name, int frames) {
  const View view{32, 49, 32};
  return DrawSheet(frames, 8, 64, 64, [&](cairo_t* cr, int frame) { PaintTower(cr, name, frame, view); });
}

assetgen::Bitmap DrawTowerButton(const std::string& name) {
  assetgen::Canvas canvas(64, 64);
  cairo_t* cr = canvas.cr();
  // The rect is inset by 1.5 so the 2 px stroke, which reaches 1 px each side of the path, spans
  // 0.5 to 63.5 and stays on the 64 px canvas.
  RoundedRect(cr, 1.5, 1.5, 61, 61, 7);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 64);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.32, 0.36, 0.42);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.14, 0.16, 0.2);
  cairo_set_source(cr, p);
  // The preserve variant keeps the path so that the same outline can be stroked after the fill.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(cr, 2);
  SetColour(cr, Hex(0x8fb8d8));
  cairo_stroke(cr);
  // The tower, shown a little smaller and to the left of the hotkey corner.
  const View view{27, 55, 27};
  // Frame 2 points the gun at 157.5 degrees, up and to the left; the other towers ignore the
  // frame.
  PaintTower(cr, name, 2, view);
  return canvas.ToBitmap();
}

}  // namespace voltgen
