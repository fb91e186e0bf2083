// The vulcan tower: rests, looks for an enemy in range, then erupts, throwing lava bombs at random
// points around itself whatever happens to that enemy.
#include "towers/vulcan_tower.h"

#include "platform/math.h"
#include "platform/random.h"
#include "towers/impact_effects.h"
#include "towers/shoot_effect.h"
#include "towers/tower_drawing.h"

namespace velmora {

namespace {

constexpr double LOOK_AGAIN_MS = 50;
constexpr double BOMB_SPEED = 0.1;  // px per ms
constexpr double LAVA_IMPACT = 40;
constexpr double LAVA_PER_SECOND = 100;
constexpr float LAVA_RANGE = 3.0f;  // tiles
constexpr double LAVA_MS = 1500;

}  // namespace

void TVulcanTower::process(double dt, TTileMap& map) {
  switch (state) {
    case STATE_RESTING:
      nextShot -= dt;
      if (nextShot < 0) state = STATE_LOOKING;
      break;
    case STATE_LOOKING:
      if (!getTargetsInRange(static_cast<float>(range), map).empty()) {
        state = STATE_ERUPTING;
        bulletCounter = 0;
      } else {
        nextShot = LOOK_AGAIN_MS;
        state = STATE_RESTING;
      }
      break;
    case STATE_ERUPTING:
      if (bulletCounter >= bulletsPerErruption) {
        state = STATE_RESTING;
        nextShot += loadTime;  // the rest starts when the eruption ends
      } else if (platform::Rand(0, 2) == 0) {
        throwBomb();
        bulletCounter += 1;
      }
      break;
    default:
      break;
  }
}

// One lava bomb to a random point of a disc round the tower's map point (the top-left of its
// tile's box), nearer points more often than far ones.
void TVulcanTower::throwBomb() {
  auto bomb = TShootEffect::Make<TGravityBomb>();
  bomb->x = x + 32;
  bomb->y = y - 16;
  const double d = platform::Rnd(0, 48.0 * range);
  const double a = platform::Rnd(0, 360);
  bomb->tx = x + platform::Sin(a) * d;
  bomb->ty = y + platform::Cos(a) * d;
  bomb->speed = BOMB_SPEED;
  bomb->acc = 0;
  bomb->image = bulletimage;
  bomb->areaEffectDamage =
      MakeWaitingFire(LAVA_IMPACT, LAVA_PER_SECOND, color, LAVA_RANGE, LAVA_MS);
  // The bomb moves the burst to where it lands.
  bomb->impactEffect = MakeWaitingFireBurst(explosionImage, explosionColorGradient, 0, 0);
}

void TVulcanTower::draw(TTileMap& map) { drawTintedTower(*this, image, color, map); }

}  // namespace velmora
