// The shared rule of the freeze, poison and weakening towers: whom to hit, and the hit itself.
#include "enemies/enemy.h"
#include "framework/color_helpers.h"
#include "towers/effect_towers.h"
#include "towers/tower_drawing.h"

namespace velmora {

TSingleEffectTower::TSingleEffectTower(int damage, uint32_t color, float loadTime, Effect effect)
    : damage(damage), color(color), loadTime(loadTime), effect(effect) {}

std::shared_ptr<TEnemy> TSingleEffectTower::chooseTarget(const TEnemyList& candidates) const {
  std::shared_ptr<TEnemy> choice;
  double best = 0;
  for (const auto& enemy : candidates) {
    if (enemy->isDead) continue;
    const double score = enemy->effectAmount[static_cast<size_t>(effect.slot)] /
                         (1 + calcColorDistance(color, enemy->color));
    if (!choice || score < best) {
      choice = enemy;
      best = score;
    }
  }
  return choice;
}

void TSingleEffectTower::process(double dt, TTileMap& map) {
  nextShot -= dt;
  if (nextShot >= 0) return;
  const auto target = chooseTarget(getTargetsInRange(static_cast<float>(range), map));
  if (!target) {
    nextShot = 0;  // look again next frame
    return;
  }
  target->receiveDamage(damage, color);
  target->receiveEffect(effect.amount, effect.duration, color, effect.slot);
  nextShot += loadTime;  // an overshoot carries over
  showHit(target);
}

void TSingleEffectTower::draw(TTileMap& map) { drawTintedTower(*this, picture(), color, map); }

}  // namespace velmora
