// The weakening tower: makes the least weakened enemy take more damage from everything, and shows
// the hit as a wavy lightning that lasts fifteen drawn frames.
#include <cmath>

#include "enemies/enemy.h"
#include "map/tile_map.h"
#include "platform/draw.h"
#include "platform/math.h"
#include "towers/effect_towers.h"

namespace velmora {

namespace {

constexpr double SEGMENT = 10;  // pixels per lightning segment
constexpr double SWING = 5;     // radius of the segment ends' swing

}  // namespace

TWeakenTower::TWeakenTower()
    : TSingleEffectTower(2, 0xFF8822FF, 1000, {TEnemy::EFFECT_VULNERABLE, 4, 10000}) {}

void TWeakenTower::showHit(const std::shared_ptr<TEnemy>& enemy) {
  drawShot = LIGHTNING_FRAMES;
  lastShotTargetE = enemy;
}

void TWeakenTower::process(double dt, TTileMap& map) {
  TSingleEffectTower::process(dt, map);
  // The lightning's end follows the enemy while it lives and stays at its last centre after.
  if (lastShotTargetE) {
    lastShotTarget = {lastShotTargetE->centerX, lastShotTargetE->centerY};
    if (lastShotTargetE->isDead) lastShotTargetE = nullptr;
  }
}

void TWeakenTower::draw(TTileMap& map) {
  TSingleEffectTower::draw(map);
  if (drawShot != 0) drawLightning(map);
}

void TWeakenTower::drawLightning(const TTileMap& map) {
  drawShot -= 1;  // one step per drawn frame
  const double fade = drawShot / static_cast<double>(LIGHTNING_FRAMES);
  double sx = x + 32.0, sy = y - 16.0;
  const double dx = lastShotTarget[0] - sx, dy = lastShotTarget[1] - sy;
  const double length = std::sqrt(dx * dx + dy * dy);
  sx += map.offset_x;
  sy += map.offset_y;
  // The segment ends swing on small circles, one turn over the beam, the phase moving a degree
  // per frame.
  const auto point = [&](double s, double& px, double& py) {
    const double angle = drawShot + 360 * s / length;
    px = sx + dx * s / length + SWING * platform::Sin(angle);
    py = sy + dy * s / length + SWING * platform::Cos(angle);
  };
  static constexpr double SHIFTS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  platform::SetBlend(platform::LIGHTBLEND);
  for (double t = 0; t < length; t += SEGMENT) {
    double x1, y1, x2, y2;
    point(t, x1, y1);
    point(t + SEGMENT, x2, y2);
    applyIntColor(color);
    platform::SetAlpha(0.5 * fade);
    for (const auto& shift : SHIFTS) {
      platform::DrawLine(x1 + shift[0], y1 + shift[1], x2 + shift[0], y2 + shift[1]);
    }
    platform::SetColor(255, 255, 255);
    platform::SetAlpha(fade);
    platform::DrawLine(x1, y1, x2, y2);
  }
  platform::SetBlend(platform::ALPHABLEND);
  platform::SetAlpha(1);
  platform::SetColor(255, 255, 255);
}

}  // namespace velmora
