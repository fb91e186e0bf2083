// The chameleon tower: every hit moves its colour a fifth of the way toward the complement of the
// enemy it hits, so its colour-scaled hits grow against that kind of enemy.
#include "towers/chameleon_tower.h"

#include "enemies/enemy.h"
#include "framework/color_helpers.h"
#include "map/tile_map.h"
#include "platform/draw.h"
#include "platform/math.h"

namespace velmora {

namespace {

// The share of the gap closed per hit: the single-precision 0.2, its complement in double.
constexpr double STEP = static_cast<double>(0.2f);
constexpr int BEAM_MS = 500;

uint32_t channel(uint32_t color, int shift) { return (color >> shift) & 0xFFu; }

}  // namespace

uint32_t TChameleonTower::stepColor(uint32_t own, uint32_t enemy) {
  uint32_t result = 0xFF000000u;
  for (const int shift : {16, 8, 0}) {
    const double v = channel(own, shift);
    const double complement = 255.0 - channel(enemy, shift);
    const int stepped = platform::ToInt((1 - STEP) * v + STEP * complement);
    result += static_cast<uint32_t>(stepped) << shift;
  }
  return result;
}

void TChameleonTower::process(double dt, TTileMap& map) {
  nextShot -= dt;
  if (nextShot < 0) {
    const TEnemyList targets = getTargetsInRange(static_cast<float>(range), map);
    if (!targets.empty()) {
      const auto& target = targets.front();
      color = stepColor(color, target->color);
      target->receiveDamage(damage, color);  // the new colour already counts
      nextShot += loadTime;
      drawShot = BEAM_MS;
      lastShotTarget = {target->centerX, target->centerY};  // the beam stays where it hit
    } else {
      nextShot = 0;
    }
  }
  drawShot = platform::ToInt(drawShot - dt);
  if (drawShot < 0) drawShot = 0;
}

void TChameleonTower::draw(TTileMap& map) {
  const double ox = map.offset_x, oy = map.offset_y;
  platform::SetBlend(platform::ALPHABLEND);
  platform::SetColor(255, 255, 255);
  platform::SetAlpha(1);
  platform::DrawImage(image, x + ox, y + oy, 0);
  setIntColor(color);
  platform::DrawImage(imageTop, x + ox, y + oy, 0);
  if (drawShot > 0) {
    // A white core inside a rim of the tower's colour, fading over the beam's time.
    const double x1 = x + 32.0 + ox, y1 = y - 16.0 + oy;
    const double x2 = lastShotTarget[0] + ox, y2 = lastShotTarget[1] + oy;
    platform::SetAlpha(drawShot / static_cast<double>(BEAM_MS));
    platform::SetScale(1.1, 1.1);
    DrawImageLine(laserimage, x1, y1, x2, y2);
    platform::SetScale(1, 1);
    platform::SetColor(255, 255, 255);
    DrawImageLine(laserimage, x1, y1, x2, y2);
    platform::SetAlpha(1);
  }
  platform::SetColor(255, 255, 255);
}

}  // namespace velmora
