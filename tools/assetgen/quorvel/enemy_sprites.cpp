// The walker's two sprite sheets (facing left and right), drawn pose by pose with Cairo.
#include "enemy_sprites.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/math.h"

namespace quorvel_assets {

namespace {

using platform::kPi;

// Greys only: the game multiplies the picture with the walker's tint.
constexpr double kOutline = 0.16;
constexpr double kLimb = 0.78;

struct Pose {
  double bob = 0;                   // body offset downwards
  double frontLeg = 0, backLeg = 0;  // leg swing in radians, positive = foot forward
  double frontLift = 0, backLift = 0;
  double arm = 0;                   // arm swing in radians
  bool inAir = false;
};

void Grey(cairo_t* cr, double v, double a = 1) { cairo_set_source_rgba(cr, v, v, v, a); }

// A leg from the hip down to a foot that rests on the frame's bottom edge when not lifted.
void Leg(cairo_t* cr, double hipX, double hipY, double swing, double lift, double shade) {
  const double length = 47.0 - hipY;
  const double footX = hipX + std::sin(swing) * length;
  const double footY = hipY + std::cos(swing) * length - lift;
  const double kneeX = (hipX + footX) / 2 + 1.5, kneeY = (hipY + footY) / 2;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, hipX, hipY);
  cairo_line_to(cr, kneeX, kneeY);
  cairo_line_to(cr, footX, footY - 1.5);
  Grey(cr, kOutline);
  cairo_set_line_width(cr, 5.2);
  cairo_stroke_preserve(cr);
  Grey(cr, kLimb * shade);
  cairo_set_line_width(cr, 3.0);
  cairo_stroke(cr);
  // Foot: a small rounded shoe pointing forward (right).
  cairo_save(cr);
  cairo_translate(cr, footX + 1.5, footY - 1.8);
  cairo_scale(cr, 3.6, 1.9);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  Grey(cr, 0.85 * shade);
  cairo_fill_preserve(cr);
  Grey(cr, kOutline);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
}

void Arm(cairo_t* cr, double shoulderX, double shoulderY, double swing, double shade, bool raised) {
  const double len = 6.5;
  // 0 = pointing down and a little forward; the arms reach up while in the air.
  const double angle = raised ? 2.0 + swing : 1.0 + swing;
  const double handX = shoulderX + std::sin(angle) * len, handY = shoulderY + std::cos(angle) * len;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, shoulderX, shoulderY);
  cairo_line_to(cr, handX, handY);
  Grey(cr, kOutline);
  cairo_set_line_width(cr, 4.4);
  cairo_stroke_preserve(cr);
  Grey(cr, kLimb * shade);
  cairo_set_line_width(cr, 2.4);
  cairo_stroke(cr);
  // Three little claws.
  for (int i = -1; i <= 1; ++i) {
    const double a = angle + i * 0.55;
    cairo_move_to(cr, handX, handY);
    cairo_line_to(cr, handX + std::sin(a) * 2.6, handY + std::cos(a) * 2.6);
  }
  Grey(cr, kOutline);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
}

// The round body with its belly, horns, big eye and toothy mouth, facing right.
void Body(cairo_t* cr, double cy) {
  const double cx = 16;
  // Horns first, so the body overlaps their roots.
  for (int side = 0; side < 2; ++side) {
    const double bx = side ? 20.5 : 11.0;
    cairo_move_to(cr, bx - 2.6, cy - 9.5);
    cairo_curve_to(cr, bx - 3.0, cy - 14.5, bx + (side ? 2.5 : -1.0), cy - 17.5, bx + (side ? 4.5 : 1.0), cy - 18.5);
    cairo_curve_to(cr, bx + (side ? 2.5 : 1.5), cy - 14.0, bx + 2.8, cy - 12.0, bx + 2.6, cy - 9.0);
    cairo_close_path(cr);
    Grey(cr, 0.78);
    cairo_fill_preserve(cr);
    Grey(cr, kOutline);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
  }

  // Body: a slightly pear-shaped blob, white on top shading to grey at the bottom.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_move_to(cr, 0, -12.5);
  cairo_curve_to(cr, 8.0, -12.5, 12.5, -6.0, 12.5, 1.5);
  cairo_curve_to(cr, 12.5, 8.5, 7.5, 12.0, 0, 12.0);
  cairo_curve_to(cr, -7.5, 12.0, -12.5, 8.5, -12.5, 1.5);
  cairo_curve_to(cr, -12.5, -6.0, -8.0, -12.5, 0, -12.5);
  cairo_close_path(cr);
  cairo_pattern_t* shade = cairo_pattern_create_radial(-3.5, -6.0, 1.0, 0, 0, 15.0);
  cairo_pattern_add_color_stop_rgb(shade, 0.0, 1.0, 1.0, 1.0);
  cairo_pattern_add_color_stop_rgb(shade, 0.55, 0.93, 0.93, 0.93);
  cairo_pattern_add_color_stop_rgb(shade, 1.0, 0.72, 0.72, 0.72);
  cairo_set_source(cr, shade);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(shade);
  Grey(cr, kOutline);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);

  // Belly patch and a few spots on the back.
  cairo_save(cr);
  cairo_translate(cr, 1.5, 5.0);
  cairo_scale(cr, 7.0, 5.5);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
  Grey(cr, 1.0, 0.75);
  cairo_fill(cr);
  Grey(cr, 0.7);
  for (const auto& spot : {std::pair<double, double>{-8.0, -3.0}, {-9.0, 3.0}, {-5.5, -8.0}}) {
    cairo_arc(cr, spot.first, spot.second, 1.4, 0, 2 * kPi);
    cairo_fill(cr);
  }

  // One big eye looking ahead.
  cairo_arc(cr, 5.0, -4.0, 4.6, 0, 2 * kPi);
  Grey(cr, 1.0);
  cairo_fill_preserve(cr);
  Grey(cr, kOutline);
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
  cairo_arc(cr, 6.6, -3.6, 2.3, 0, 2 * kPi);
  Grey(cr, 0.05);
  cairo_fill(cr);
  cairo_arc(cr, 7.3, -4.6, 0.8, 0, 2 * kPi);
  Grey(cr, 1.0);
  cairo_fill(cr);
  // Angry brow.
  cairo_move_to(cr, 0.5, -9.6);
  cairo_line_to(cr, 9.5, -7.2);
  Grey(cr, kOutline);
  cairo_set_line_width(cr, 1.6);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);

  // Mouth with two teeth.
  cairo_move_to(cr, 2.5, 4.0);
  cairo_curve_to(cr, 5.0, 6.5, 9.0, 5.5, 11.0, 2.5);
  Grey(cr, 0.12);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  for (double tx : {5.2, 8.4}) {
    cairo_move_to(cr, tx - 1.2, 4.9);
    cairo_line_to(cr, tx + 1.2, 4.9);
    cairo_line_to(cr, tx, 7.3);
    cairo_close_path(cr);
    Grey(cr, 1.0);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void DrawFrame(cairo_t* cr, const Pose& pose) {
  const double bodyY = 22.0 + pose.bob;
  const double hipY = bodyY + 9.0;
  // Far limbs first, a little darker, then the body, then the near limbs.
  Leg(cr, 13.0, hipY, pose.backLeg, pose.backLift, 0.8);
  Arm(cr, 6.0, bodyY + 4.0, -pose.arm - 0.6, 0.8, pose.inAir);
  Body(cr, bodyY);
  Leg(cr, 18.0, hipY, pose.frontLeg, pose.frontLift, 1.0);
  if (pose.inAir)  // both arms thrown up at the front edge of the body
    Arm(cr, 25.5, bodyY + 5.0, pose.arm, 1.0, true);
  else
    Arm(cr, 18.0, bodyY + 6.5, pose.arm, 1.0, false);
}

Pose PoseOf(int frame) {
  Pose p;
  if (frame == 0) {  // in the air: legs spread, arms up
    p.inAir = true;
    p.bob = -1.0;
    p.frontLeg = 0.55;
    p.backLeg = -0.5;
    p.frontLift = 3.0;
    p.backLift = 2.0;
    p.arm = 0.3;
    return p;
  }
  if (frame == 7) return p;  // standing still
  const double phase = (frame - 1) / 6.0 * 2 * kPi;
  p.frontLeg = 0.5 * std::sin(phase);
  p.backLeg = -p.frontLeg;
  p.frontLift = std::max(0.0, std::cos(phase)) * 3.0;
  p.backLift = std::max(0.0, -std::cos(phase)) * 3.0;
  p.bob = std::fabs(std::cos(phase)) * 1.2 - 0.6;
  p.arm = -0.6 * std::sin(phase);
  return p;
}

}  // namespace

assetgen::Bitmap EnemySheet(Facing facing) {
  assetgen::Canvas canvas(kEnemyFrameWidth * kEnemyFrames, kEnemyFrameHeight);
  cairo_t* cr = canvas.cr();
  for (int frame = 0; frame < kEnemyFrames; ++frame) {
    cairo_save(cr);
    cairo_rectangle(cr, frame * kEnemyFrameWidth, 0, kEnemyFrameWidth, kEnemyFrameHeight);
    cairo_clip(cr);
    cairo_translate(cr, frame * kEnemyFrameWidth, 0);
    if (facing == Facing::Left) {  // mirror the right-facing drawing inside its frame
      cairo_translate(cr, kEnemyFrameWidth, 0);
      cairo_scale(cr, -1, 1);
    }
    DrawFrame(cr, PoseOf(frame));
    cairo_restore(cr);
  }
  return canvas.ToBitmap();
}

}  // namespace quorvel_assets
