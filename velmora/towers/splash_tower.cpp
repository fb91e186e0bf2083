// The splash tower: an accelerating fire bomb at the first enemy in range, bursting into an area
// of fire wider than the tower's own reach.
#include "towers/splash_tower.h"

#include "enemies/enemy.h"
#include "towers/impact_effects.h"
#include "towers/shoot_effect.h"
#include "towers/tower_drawing.h"

namespace velmora {

namespace {

constexpr double BOMB_START_SPEED = 0.01;  // px per ms
constexpr double BOMB_ACC = 0.001;         // px per ms gained each ms
constexpr double FIRE_IMPACT = 5;
constexpr double FIRE_PER_SECOND = 10;
constexpr float FIRE_RANGE = 5.0f;  // tiles
constexpr double FIRE_MS = 500;

}  // namespace

void TSplashTower::process(double dt, TTileMap& map) {
  nextShot -= dt;
  if (nextShot >= 0) return;

  const TEnemyList targets = getTargetsInRange(static_cast<float>(range), map);
  if (targets.empty()) {
    nextShot = 0;
    return;
  }
  const std::shared_ptr<TEnemy>& target = targets.front();

  auto bullet = TShootEffect::Make<TBullet>();
  bullet->x = x + 32;
  bullet->y = y - 16;
  bullet->target = target;
  bullet->speed = BOMB_START_SPEED;
  bullet->acc = BOMB_ACC;
  bullet->maxdist = range * 64;  // bursts in the air after flying this far
  bullet->image = bulletimage;
  bullet->damage = 0;            // all its harm comes from the fire
  bullet->areaEffectDamage =
      MakeWaitingFire(FIRE_IMPACT, FIRE_PER_SECOND, color, FIRE_RANGE, FIRE_MS);
  nextShot += loadTime;
  bullet->impactEffect = MakeWaitingFireBurst(explosionImage, explosionColorGradient,
                                              target->centerX, target->centerY);
}

void TSplashTower::draw(TTileMap& map) { drawTintedTower(*this, image, color, map); }

}  // namespace velmora
