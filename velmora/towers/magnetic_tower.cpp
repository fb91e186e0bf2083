// The magnetic tower: slows every enemy in range at once, however many, and never hurts them.
#include "enemies/enemy.h"
#include "towers/beam_effects.h"
#include "towers/effect_towers.h"
#include "towers/tower_drawing.h"

namespace velmora {

namespace {

constexpr double FREEZE_AMOUNT = 3;
constexpr double BEAM_MS = 500;
constexpr double RETRY_MS = 50;  // with nobody in range

}  // namespace

void TMagneticTower::process(double dt, TTileMap& map) {
  nextShot -= dt;
  if (nextShot >= 0) return;
  const TEnemyList targets = getTargetsInRange(static_cast<float>(range), map);
  if (targets.empty()) {
    nextShot = RETRY_MS;
    return;
  }
  for (const auto& enemy : targets) {
    if (enemy->isDead) continue;
    enemy->receiveEffect(FREEZE_AMOUNT, loadTime, color, TEnemy::EFFECT_FREEZE);
    TPoisonEffect::Create(x + 32.0, y - 16.0, enemy, laserimage, BEAM_MS);
  }
  nextShot += loadTime;
}

void TMagneticTower::draw(TTileMap& map) { drawTintedTower(*this, image, color, map); }

}  // namespace velmora
