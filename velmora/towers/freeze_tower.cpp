// The freeze tower: slows the enemy that is least frozen and shows the hit as a fading ice beam.
#include "enemies/enemy.h"
#include "towers/beam_effects.h"
#include "towers/effect_towers.h"

namespace velmora {

TFreezeTower::TFreezeTower()
    : TSingleEffectTower(10, 0xFF0088FF, 3000, {TEnemy::EFFECT_FREEZE, 6, 6000}) {}

void TFreezeTower::showHit(const std::shared_ptr<TEnemy>& enemy) {
  TLaserEffect::Create(x + 32.0, y - 16.0, enemy, laserimage, 500);
}

}  // namespace velmora
