// The black-hole tower: one large hit split over up to ten enemies; a kill starts a ten-second
// killing spree whose bonus grows with every victim's hit points, shown as echoes of the tower.
#include "towers/black_hole_tower.h"

#include <algorithm>
#include <cmath>

#include "enemies/enemy.h"
#include "framework/color_helpers.h"
#include "map/tile_map.h"
#include "platform/draw.h"
#include "platform/math.h"
#include "towers/beam_effects.h"

namespace velmora {

namespace {

constexpr double SPREE_MS = 10000;
constexpr double BONUS_SHARE = static_cast<double>(0.1f);  // of a victim's maximum hit points
constexpr double HUE_PER_MS = static_cast<double>(0.0001f);  // one turn of the wheel a minute
constexpr double BEAM_MS = 500;
constexpr double RETRY_MS = 50;  // with nobody in range

}  // namespace

int TBlackHoleTower::echoCount() const {
  if (!(killingSpree > 0)) return 0;
  // ln of a bonus of 0 is minus infinity: the truncation then gives no echo at all.
  return std::max(0, platform::ToInt(std::log(bonusdamage)));
}

void TBlackHoleTower::process(double dt, TTileMap& map) {
  nextShot -= dt;
  clock += dt;
  if (killingSpree <= 0) {
    bonusdamage = 0;
  } else {
    killingSpree -= dt;
  }
  if (nextShot >= 0) return;

  const TEnemyList targets = getTargetsInRange(static_cast<float>(range), map);
  if (targets.empty()) {
    nextShot = RETRY_MS;
    return;
  }
  const double n = static_cast<double>(std::min(targets.size(), static_cast<size_t>(maxtargets)));
  int taken = 0;
  for (const auto& enemy : targets) {
    if (++taken > maxtargets) break;
    if (enemy->isDead) continue;  // still counts toward the ten
    enemy->receiveDamage((damage + bonusdamage) / n, color);
    if (enemy->isDead) {
      // The raised bonus already counts for the rest of this shot.
      killingSpree = SPREE_MS;
      bonusdamage += BONUS_SHARE * enemy->maxhp;
    }
    TLaserEffect::Create(x + 32.0, y - 16.0, enemy, laserimage, BEAM_MS);
  }
  nextShot += loadTime;
}

void TBlackHoleTower::draw(TTileMap& map) {
  const double px = x + map.offset_x, py = y + map.offset_y;
  platform::SetBlend(platform::ALPHABLEND);
  platform::SetColor(255, 255, 255);
  platform::SetAlpha(1);
  platform::DrawImage(image0, px, py, 0);
  const uint32_t hue = getSaturatedColor(clock * HUE_PER_MS);
  setIntColor(hue);
  platform::DrawImage(image1, px, py, 0);
  platform::SetColor(255, 255, 255);
  platform::DrawImage(image2, px, py, 0);

  // Echo 0 lies on the tower; each further one is a tenth larger and steps up and to the left.
  const int echoes = echoCount();
  for (int i = 0; i < echoes; ++i) {
    const double scale = 1 + 0.1f * static_cast<float>(i);
    platform::SetScale(scale, scale);
    applyIntColor(hue);
    platform::SetAlpha(0.5);
    platform::DrawImage(image1, px - 3.2 * i, py - 9.6 * i, 0);
    platform::SetColor(255, 255, 255);
    platform::DrawImage(image2, px - 3.2 * i, py - 9.6 * i, 0);
  }
  platform::SetScale(1, 1);
  platform::SetAlpha(1);
  platform::SetColor(255, 255, 255);
}

}  // namespace velmora
