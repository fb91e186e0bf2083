// The focus tower: locks on to the enemy with the least health for its colour and burns it every
// frame, harder the longer it holds it, until the enemy dies or leaves the range.
#include "towers/focus_tower.h"

#include "enemies/enemy.h"
#include "framework/color_helpers.h"
#include "map/tile_map.h"
#include "platform/draw.h"
#include "towers/tower_drawing.h"

namespace velmora {

namespace {

constexpr double RETRY_MS = 50;  // with nobody in range

}  // namespace

void TFocusTower::process(double dt, TTileMap& map) {
  nextShot -= dt;
  if (nextShot < 0 && !target) {
    targetDuration = 0;
    double best = 0;
    for (const auto& enemy : getTargetsInRange(static_cast<float>(range), map)) {
      if (enemy->isDead) continue;
      const double score = enemy->hp / (1 + calcColorDistance(color, enemy->color));
      if (!target || score < best) {
        target = enemy;
        best = score;
      }
    }
    if (!target) nextShot = RETRY_MS;
    return;  // the frame of locking on deals nothing
  }
  if (!target) return;
  if (target->isDead) {
    target = nullptr;
    nextShot = loadTime;
    return;
  }
  const double dl = target->l - l, dr = target->r - r;
  if (dl * dl + dr * dr >= static_cast<double>(range) * range) {
    target = nullptr;
    nextShot = loadTime;
    return;
  }
  targetDuration += dt;
  target->receiveDamage(damage * dt / 1000 * (1000 + 1.5 * targetDuration) / 1000, color);
}

void TFocusTower::draw(TTileMap& map) {
  drawTintedTower(*this, image, color, map);
  if (!target) return;
  // The beam shows at full strength for as long as a target is held.
  DrawImageLine(laserimage, x + 32.0 + map.offset_x, y - 16.0 + map.offset_y,
                target->centerX + map.offset_x, target->centerY + map.offset_y);
  platform::SetColor(255, 255, 255);
}

}  // namespace velmora
