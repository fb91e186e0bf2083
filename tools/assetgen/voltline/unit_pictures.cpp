// The six unit models (three on the ground, three in the air) and their sprite sheets.
#include "unit_pictures.h"

#include <cmath>

#include "iso_model.h"
#include "platform/math.h"
#include "sheet.h"

namespace voltgen {
namespace {

using platform::kPi;
// kEnemyRed is the marking on the tank, the robot and all three flyers.
const Rgb kEnemyRed = Hex(0xc8372d), kTrack = Hex(0x3b3a38), kSteel = Hex(0x8a9096);

// Models face world +x; the caller turns them to the frame's heading.

Model Tank(int phase) {
  Model m;
  const Rgb hull = Hex(0x7a6a3c);
  for (const double side : {-1.0, 1.0}) {
    // For side -1, y0 is -0.19 and y1 is -0.29, so min and max are needed to give each box its
    // corners in order.
    const double y0 = side * 0.19, y1 = side * 0.29;
    m.Box({-0.34, std::min(y0, y1), 0.0}, {0.34, std::max(y0, y1), 0.15}, kTrack);
    // Track links slide backwards with the walk phase.
    for (int i = 0; i < 6; ++i) {
      // Each walk phase moves every link 0.03 toward -x, which is the back of the model, since
      // models face +x.
      const double x = -0.3 + i * 0.12 - phase * 0.03;
      // Each link is 0.005 wider than the track on both sides and rises to 0.155, just above the
      // track's top of 0.15, so the links stay visible on it.
      m.Box({x, std::min(y0, y1) - 0.005, 0.05}, {x + 0.04, std::max(y0, y1) + 0.005, 0.155}, Hex(0x55524c));
      m.SetLastBias(0.02);
    }
  }
  m.Box({-0.3, -0.19, 0.04}, {0.3, 0.19, 0.18}, hull);
  m.Box({-0.12, -0.13, 0.18}, {0.14, 0.13, 0.3}, Scale(hull, 1.1));
  m.Box({-0.1, 0.08, 0.3}, {-0.02, 0.12, 0.33}, kEnemyRed);
  m.Cylinder({0.14, 0, 0.24}, {0.3, 0, 0}, 0.035, Scale(hull, 0.8), 8);
  return m;
}

// `phase` indexes four-entry tables, so it must be 0 to 3.
Model Robot(int phase) {
  Model m;
  const Rgb body = Hex(0x9aa3ad), joint = Hex(0x50565e);
  // Walk cycle: left foot forward, feet together, right foot forward, feet together.
  const double stride[4] = {0.12, 0.0, -0.12, 0.0};
  const double lift[4] = {0.0, 0.04, 0.0, 0.04};
  for (const double side : {-1.0, 1.0}) {
    // The two legs get opposite signs. At phase 0 the +y foot is 0.12 forward and the -y foot 0.12
    // back.
    const double s = stride[phase] * side;
    const double y0 = side * 0.06, y1 = side * 0.15;
    // Only the +y foot lifts, and only in phases 1 and 3.
    m.Box({-0.07 + s, std::min(y0, y1), 0.0 + (side > 0 ? lift[phase] : 0)}, {0.09 + s, std::max(y0, y1), 0.05 + (side > 0 ? lift[phase] : 0)}, joint);
    // The leg moves half as far as its foot.
    m.Box({-0.04 + s * 0.5, std::min(y0, y1) + 0.01, 0.05}, {0.04 + s * 0.5, std::max(y0, y1) - 0.01, 0.25}, body);
  }
  // The body rises 0.015 on odd phases, when the feet are together.
  const double bob = phase % 2 ? 0.015 : 0.0;
  m.Box({-0.1, -0.15, 0.25 + bob}, {0.1, 0.15, 0.45 + bob}, body);
  m.Box({-0.06, -0.1, 0.45 + bob}, {0.07, 0.1, 0.55 + bob}, Scale(body, 1.1));
  m.Box({0.07, -0.07, 0.48 + bob}, {0.08, 0.07, 0.52 + bob}, kEnemyRed, 1);  // visor
  for (const double side : {-1.0, 1.0}) {
    // Each arm swings against its own leg at 0.8 of the stride. At phase 0 the -y arm is 0.096
    // forward.
    const double swing = -stride[phase] * side * 0.8;
    const double y0 = side * 0.15, y1 = side * 0.21;
    m.Box({-0.04 + swing, std::min(y0, y1), 0.2 + bob}, {0.05 + swing, std::max(y0, y1), 0.43 + bob}, joint);
  }
  // A gun on the right arm.
  m.Cylinder({0.05 - stride[phase] * 0.8, -0.18, 0.24 + bob}, {0.16, 0, 0}, 0.025, Hex(0x33363a), 6);
  return m;
}

Model Jeep(int phase) {
  Model m;
  const Rgb paint = Hex(0xb49a62);
  // Only the body bounces, on odd phases; the wheels stay on the ground.
  const double bounce = phase % 2 ? 0.012 : 0.0;
  for (const double x : {-0.2, 0.2})
    for (const double side : {-1.0, 1.0}) {
      // The axis points outward along y, so each wheel spans |y| 0.17 to 0.24.
      m.Cylinder({x, side * 0.17, 0.075}, {0, side * 0.07, 0}, 0.075, Hex(0x2c2c2c), 12);
      // A hub mark turns with the wheel.
      const double a = phase * kPi / 2 + x;
      const double hx = x + std::cos(a) * 0.04, hz = 0.075 + std::sin(a) * 0.04;
      // At |y| 0.245 the mark sits just outside the wheel face at 0.24.
      m.Box({hx - 0.012, side * 0.245 - 0.006, hz - 0.012}, {hx + 0.012, side * 0.245 + 0.006, hz + 0.012}, Hex(0x9a9a9a));
      m.SetLastBias(0.05);
    }
  m.Box({-0.3, -0.17, 0.09 + bounce}, {0.3, 0.17, 0.19 + bounce}, paint);
  m.Box({0.12, -0.16, 0.19 + bounce}, {0.28, 0.16, 0.23 + bounce}, Scale(paint, 1.08));   // bonnet
  m.Box({0.06, -0.16, 0.19 + bounce}, {0.09, 0.16, 0.3 + bounce}, Hex(0x9fc6d8), 1);      // windscreen
  m.Box({-0.28, -0.12, 0.19 + bounce}, {-0.08, 0.12, 0.24 + bounce}, Scale(paint, 0.8));  // seats
  // A roll bar with a gun.
  m.Box({-0.12, -0.16, 0.19 + bounce}, {-0.09, 0.16, 0.36 + bounce}, Hex(0x4c4c4c));
  m.Cylinder({-0.1, 0, 0.36 + bounce}, {0.22, 0, 0}, 0.02, Hex(0x2f2f2f), 6);
  // Both headlight boxes poke 0.01 past the body's front at x 0.3.
  m.Box({0.28, -0.12, 0.14 + bounce}, {0.31, -0.06, 0.17 + bounce}, Hex(0xffe9a0), 1);
  m.Box({0.28, 0.06, 0.14 + bounce}, {0.31, 0.12, 0.17 + bounce}, Hex(0xffe9a0), 1);
  return m;
}

// Flying units: the body model plus spinning discs drawn over it.
struct Flyer {
  // The body's z is relative to the flying height, which is added only when painting.
  Model body;
  std::vector<std::pair<Vec3, double>> rotors;  // centre and radius, in model coordinates
  // Every factory overrides both defaults. `shadow` is the shadow size passed to DrawShadow.
  double height = 0.5;
  double shadow = 0.3;
};

Flyer Drone() {
  Flyer f;
  f.height = 0.36;
  f.shadow = 0.22;
  const Rgb shell = Hex(0x4b4f57);
  f.body.Box({-0.1, -0.1, -0.04}, {0.1, 0.1, 0.06}, shell);
  f.body.Box({0.06, -0.05, -0.03}, {0.11, 0.05, 0.03}, kEnemyRed, 1);
  // Four arms on the diagonals, each ending 0.2 from the centre, so each motor sits at (±0.141,
  // ±0.141).
  for (const double a : {45.0, 135.0, 225.0, 315.0}) {
    const double c = std::cos(a * kPi / 180), s = std::sin(a * kPi / 180);
    f.body.Cylinder({0, 0, 0.02}, {c * 0.2, s * 0.2, 0}, 0.015, Scale(shell, 0.8), 6);
    f.body.Cylinder({c * 0.2, s * 0.2, 0.0}, {0, 0, 0.05}, 0.025, Scale(shell, 1.2), 8);
    // Each rotor disc sits at 0.055, just above its motor's top at 0.05.
    f.rotors.push_back({{c * 0.2, s * 0.2, 0.055}, 0.09});
  }
  return f;
}

Flyer Helicopter() {
  Flyer f;
  f.height = 0.34;
  f.shadow = 0.3;
  const Rgb paint = Hex(0x4f6a3a);
  f.body.Lathe({-0.2, 0, 0.06}, {0.42, 0, 0}, {{0, 0.05}, {0.25, 0.11}, {0.7, 0.11}, {1, 0.05}}, paint, 14);
  f.body.Cylinder({-0.45, 0, 0.1}, {0.27, 0, 0}, 0.025, Scale(paint, 0.9), 8);  // tail boom
  f.body.Box({-0.47, -0.005, 0.1}, {-0.4, 0.005, 0.22}, Scale(paint, 0.8));      // fin
  f.body.Box({0.12, -0.08, 0.09}, {0.21, 0.08, 0.14}, Hex(0x9fc6d8), 1);         // canopy
  f.body.Box({-0.15, -0.14, -0.04}, {0.15, -0.12, -0.02}, Hex(0x333333));        // skids
  f.body.Box({-0.15, 0.12, -0.04}, {0.15, 0.14, -0.02}, Hex(0x333333));
  f.body.Cylinder({0, 0, 0.17}, {0, 0, 0.05}, 0.025, Hex(0x333333), 8);
  f.body.Box({-0.07, -0.125, 0.0}, {0.05, -0.115, 0.05}, kEnemyRed);
  // The rotor sits on the mast's top, at 0.17 + 0.05.
  f.rotors.push_back({{0, 0, 0.22}, 0.36});
  return f;
}

Flyer Airship() {
  Flyer f;
  f.height = 0.36;
  f.shadow = 0.42;
  const Rgb hull = Hex(0x6d5f78);
  f.body.Lathe({-0.42, 0, 0.14}, {0.84, 0, 0},
               {{0, 0.0}, {0.08, 0.09}, {0.25, 0.15}, {0.6, 0.16}, {0.88, 0.11}, {1, 0.0}}, hull, 16);
  f.body.Box({-0.12, -0.05, -0.04}, {0.14, 0.05, 0.02}, Hex(0x3d3d44));  // gondola
  f.body.Box({0.1, -0.045, -0.02}, {0.145, 0.045, 0.01}, Hex(0xffd26a), 1);
  f.body.Box({-0.43, -0.005, 0.14}, {-0.3, 0.005, 0.34}, Scale(hull, 0.75));  // fins
  f.body.Box({-0.43, -0.18, 0.135}, {-0.3, 0.18, 0.145}, Scale(hull, 0.75));
  f.body.Box({-0.05, -0.16, 0.2}, {0.1, -0.155, 0.26}, kEnemyRed);
  f.body.Box({-0.05, 0.155, 0.2}, {0.1, 0.16, 0.26}, kEnemyRed);
  return f;
}

// The Flyer is taken by value, so turning its body changes only this copy.
void PaintFlyer(cairo_t* cr, Flyer flyer, double heading, const View& view) {
  // The shadow stays at the ground point and is not lifted by the height.
  DrawShadow(cr, view, 0, 0, flyer.shadow, 0.35);
  flyer.body.Turn(heading, {0, 0, flyer.height});
  DrawModel(cr, flyer.body, view);
  // The rotors are not part of the body, so their centres are turned here by hand with the same
  // rotation about z and then raised by the height.
  const double a = heading * kPi / 180, c = std::cos(a), s = std::sin(a);
  for (const auto& [p, r] : flyer.rotors)
    DrawDisc(cr, view, {p.x * c - p.y * s, p.x * s + p.y * c, p.z + flyer.height}, r, Hex(0xc8d0d8), 0.35);
}

}  // namespace

// Direction 0 gives 90, which is world +y. It projects to screen (-1, 0.5), down and to the left.
// Directions 2, 4 and 6 give 180, 270 and 360.
double UnitFrameHeading(int direction) { return 90.0 + 45.0 * direction; }

assetgen::Bitmap DrawUnitSheet(const std::string& name, int frames) {
  // The unit's ground point at (32, 32); units are drawn a little larger than the tiles'
  // scale so that they read well on the road.
  const View view{32, 32, 40};
  return DrawSheet(frames, 8, 64, 64, [&](cairo_t* cr, int frame) {
    // With 32 frames, phases run 0 to 3. The flyers ignore the phase.
    const double heading = UnitFrameHeading(frame % 8);
    const int phase = frame / 8;
    if (name == "air1") return PaintFlyer(cr, Drone(), heading, view);
    if (name == "air2") return PaintFlyer(cr, Helicopter(), heading, view);
    if (name == "air3") return PaintFlyer(cr, Airship(), heading, view);
    // Any other name draws the jeep.
    Model m = name == "tank" ? Tank(phase) : name == "robot" ? Robot(phase) : Jeep(phase);
    DrawShadow(cr, view, 0, 0, name == "robot" ? 0.2 : 0.32, 0.4);
    // The model turns after the shadow is drawn; the shadow is always placed at the ground point.
    m.Turn(heading);
    DrawModel(cr, m, view);
  });
}

}  // namespace voltgen
