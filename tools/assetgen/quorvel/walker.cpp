// StepWalker: one frame of a walker's motion, fields, gravity and collisions as the game has them.
#include "walker.h"

#include <climits>
#include <cmath>

namespace quorvel_assets {

namespace {

// Truncation toward zero; out of range gives the smallest 32-bit value, as in the game.
int32_t Int(double v) {
  if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
  return int32_t(v);
}

// Touching counts; widths and heights arrive as their low 16 bits.
bool RectsOverlap(int32_t x0, int32_t y0, int32_t w0, int32_t h0, int32_t x2, int32_t y2, int32_t w2,
                  int32_t h2) {
  const int32_t uw0 = w0 & 0xFFFF, uh0 = h0 & 0xFFFF, uw2 = w2 & 0xFFFF, uh2 = h2 & 0xFFFF;
  if (x0 > x2 + uw2 || x0 + uw0 < x2) return false;
  if (y0 > y2 + uh2 || y0 + uh0 < y2) return false;
  return true;
}

void ObeyFields(const Level& level, Walker& w, const RandomInt& random) {
  for (size_t i = 0; i < level.fields.size(); ++i) {
    const CommandField& f = level.fields[i];
    if (!RectsOverlap(Int(w.x), Int(w.y), 32, 48, f.left * 32, f.top * 32, f.width * 32, f.height * 32)) continue;
    if (int(i) == w.lastField) continue;
    w.lastField = int(i);
    switch (f.command) {
      case 1: w.r = 0; break;
      case 2: w.r = 1; break;
      case 3: w.ys = -7.5f; break;
      case 4:
        if (random(1, 100) > 60) w.ys = -7.5f; else w.r = 0;
        break;
      case 5:
        if (random(1, 100) > 60) w.ys = -7.5f; else w.r = 1;
        break;
      case 6:
        w.r = random(1, 100) > 50 ? 0 : 1;
        break;
      default: break;
    }
  }
}

void Collide(const Level& level, Walker& w) {
  const int cx = int(std::floor(w.x / 32)), cy = int(std::floor(w.y / 32));
  for (int ix = cx - 1; ix <= cx + 2; ++ix)
    for (int iy = cy - 1; iy <= cy + 2; ++iy) {
      if (!level.IsSolid(ix, iy)) continue;
      const int32_t cellX = ix * 32, cellY = iy * 32;
      if (RectsOverlap(Int(w.x + 1), Int(w.y + 48), 30, Int(w.ys), cellX, cellY, 32, 32) && w.ys > 0)
        w.ys = float(cellY) - (w.y + 48);
      if (RectsOverlap(Int(w.x + 32), Int(w.y + 1), Int(w.xs), 46, cellX, cellY, 32, 32) && w.xs > 0)
        w.xs = float(cellX) - (w.x + 32);
      if (RectsOverlap(Int(w.x - std::fabs(w.xs)), Int(w.y + 1), Int(std::fabs(w.xs)), 46, cellX, cellY, 32, 32) &&
          w.xs < 0)
        w.xs = float(cellX + 32) - w.x;
      if (RectsOverlap(Int(w.x + 1), Int(w.y - std::fabs(w.ys)), 30, Int(std::fabs(w.ys)), cellX, cellY, 32, 32) &&
          w.ys < 0)
        w.ys = float(cellY + 32) - w.y;
    }
}

}  // namespace

bool StepWalker(const Level& level, Walker& w, const RandomInt& random) {
  if (w.ys == 0) ObeyFields(level, w, random);
  if (w.r == 0 && w.ys == 0 && w.xs > -3.5f) w.xs -= 0.5f;
  if (w.r == 1 && w.ys == 0 && w.xs < 3.5f) w.xs += 0.5f;
  if (w.ys != 0 && w.xs < 0) w.xs += 0.025f;
  if (w.ys != 0 && w.xs > 0) w.xs -= 0.025f;
  w.ys += 0.5f;
  Collide(level, w);
  w.x += w.xs;
  w.y += w.ys;
  return !(w.x > float(level.columns * 32));
}

WalkResult Walk(const Level& level, const RandomInt& random, int maxFrames,
                const std::function<void(const Walker&)>& visit) {
  Walker w;
  for (int frame = 1; frame <= maxFrames; ++frame) {
    const bool inside = StepWalker(level, w, random);
    if (visit) visit(w);
    if (!inside) return {WalkEnd::OffRight, frame};
    // Off the left or below the grid nothing solid is ever met again: the walker is lost.
    if (w.x + 32 < 0) return {WalkEnd::OffLeft, frame};
    if (w.y > float(level.rows * 32)) return {WalkEnd::OffBottom, frame};
  }
  return {WalkEnd::TimedOut, maxFrames};
}

}  // namespace quorvel_assets
