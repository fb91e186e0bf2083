// The basic tower: a fast homing bullet at the enemy it finishes soonest in its own colour.
#include "towers/basic_tower.h"

#include <limits>

#include "enemies/enemy.h"
#include "framework/color_helpers.h"
#include "towers/shoot_effect.h"
#include "towers/tower_drawing.h"

namespace velmora {

void TBasicTower::process(double dt, TTileMap& map) {
  nextShot -= dt;
  if (nextShot >= 0) return;

  // Health left over how strongly white hurts it: an enemy of the tower's own colour weighs
  // infinitely and is chosen only when nothing else is in range. Ties go to the earlier one.
  std::shared_ptr<TEnemy> choice;
  double best = 0;
  for (const auto& enemy : getTargetsInRange(static_cast<float>(range), map)) {
    if (enemy->isDead) continue;
    const double distance = calcColorDistance(color, enemy->color);
    const double weight =
        distance == 0 ? std::numeric_limits<double>::infinity() : enemy->hp / distance;
    if (!choice || weight < best) {
      choice = enemy;
      best = weight;
    }
  }
  if (!choice) {
    nextShot = 0;  // fire on the first later update that finds an enemy
    return;
  }

  auto bullet = TShootEffect::Make<TBullet>();
  bullet->x = x + 32;
  bullet->y = y - 16;
  bullet->target = choice;
  bullet->speed = 0.5;
  bullet->image = bulletimage;
  bullet->damage = damage;
  bullet->damageColor = color;
  nextShot += loadTime;  // the overshoot carries over
}

void TBasicTower::draw(TTileMap& map) { drawTintedTower(*this, image, color, map); }

}  // namespace velmora
