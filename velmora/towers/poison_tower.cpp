// The poison tower: poisons the enemy that carries least poison and shows the hit as a spinning
// green chain.
#include "enemies/enemy.h"
#include "towers/beam_effects.h"
#include "towers/effect_towers.h"

namespace velmora {

TPoisonTower::TPoisonTower()
    : TSingleEffectTower(2, 0xFF11FF11, 2000, {TEnemy::EFFECT_POISON, 5, 8000}) {}

void TPoisonTower::showHit(const std::shared_ptr<TEnemy>& enemy) {
  TPoisonEffect::Create(x + 32.0, y - 16.0, enemy, laserimage, 500);
}

}  // namespace velmora
