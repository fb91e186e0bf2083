// The carrier tower and its fighters. The carrier launches one fighter per update until it has
// three; each fighter circles it, picks an enemy near it, chases that enemy on a figure-eight
// course and fires a short beam whenever it passes close. Selling the carrier takes its fighters.
#include "towers/carrier_tower.h"

#include <cmath>

#include "enemies/enemy.h"
#include "framework/color_helpers.h"
#include "map/tile_map.h"
#include "platform/draw.h"
#include "platform/math.h"
#include "platform/random.h"
#include "towers/tower_drawing.h"

namespace velmora {

namespace {

constexpr double FIGHTER_SPEED = static_cast<double>(0.15f);
constexpr float SEARCH_RANGE = 8;    // tiles from the carrier
constexpr double FIRING_DISTANCE = 100;  // pixels from the target's centre
// Patrol: an ellipse round the carrier's beam point, once every 3600 ms.
constexpr double PATROL_RX = 128, PATROL_RY = 64, PATROL_RATE = 0.1;
// Attack: a figure eight across the enemy, the sideways swing twice as fast as the vertical one.
constexpr double ATTACK_RX = 256, ATTACK_RY = 64;
constexpr double ATTACK_RATE_X = static_cast<double>(0.1f);
constexpr double ATTACK_RATE_Y = static_cast<double>(0.05f);
constexpr double CORE_SCALE = static_cast<double>(0.9f);  // the beam's white core

}  // namespace

// ---- carrier ------------------------------------------------------------------------------

void TCarrierTower::process(double, TTileMap&) {
  if (_init) {
    _init = false;  // the update right after building does nothing
    return;
  }
  if (fighters.Count() < static_cast<size_t>(fighersCapacity)) spawnFighter();
}

void TCarrierTower::draw(TTileMap& map) { drawTintedTower(*this, image, color, map); }

void TCarrierTower::remove() {
  for (const auto& fighter : fighters) fighter->remove();
  TTower::remove();
}

void TCarrierTower::spawnFighter() {
  auto fighter = TShootEffect::Make<TFighter>();
  fighter->x = x + 32.0;
  fighter->y = y - 16.0;
  fighter->clock = platform::Rand(1, 3600);  // fighters start at different points of the patrol
  fighter->color = getSaturatedColor(platform::Rnd(0, 6));
  fighter->speed = FIGHTER_SPEED;
  fighter->tower = std::static_pointer_cast<TCarrierTower>(link.Value());
  fighter->image = fighterimage;
  fighter->_towerLink = fighters.AddLast(fighter);
}

// ---- fighter ------------------------------------------------------------------------------

void TFighter::remove() {
  tower.reset();
  _towerLink = {};
  image = platform::Image();
  TShootEffect::remove();
}

void TFighter::flyTo(double dt, double gx, double gy) {
  const double dx = gx - x, dy = gy - y;
  const double d = std::sqrt(dx * dx + dy * dy);
  // On the goal there is no direction to fly: stay there and keep the old heading.
  if (!(d > 0)) return;
  const double sx = dt * speed * dx / d, sy = dt * speed * dy / d;
  dir = platform::ATan2(sx, -sy);
  if (d * d >= sx * sx + sy * sy) {
    x += sx;
    y += sy;
  } else {
    x = gx;
    y = gy;
  }
}

std::shared_ptr<TEnemy> TFighter::chooseTarget(const TEnemyList& candidates) const {
  std::shared_ptr<TEnemy> choice;
  double best = 0;
  for (const auto& enemy : candidates) {
    if (enemy->isDead) continue;
    // Unlike the towers' rule there is no 1 + here: an enemy of the fighter's own colour scores
    // infinitely high.
    const double score = enemy->hp / calcColorDistance(color, enemy->color);
    if (!choice || score < best) {
      choice = enemy;
      best = score;
    }
  }
  return choice;
}

void TFighter::process(double dt, TTileMap& map) {
  const auto carrier = tower.lock();
  if (!carrier) return;  // left with its carrier
  clock += dt;
  drawShot = platform::ToInt(drawShot - dt);
  if (drawShot < 0) drawShot = 0;

  const double patrolX = carrier->x + 32.0 + PATROL_RX * platform::Sin(PATROL_RATE * clock);
  const double patrolY = carrier->y - 16.0 + PATROL_RY * platform::Cos(PATROL_RATE * clock);
  switch (state) {
    case STATE_PATROL:
      flyTo(dt, patrolX, patrolY);
      if (std::fmod(clock, 1000) > 500) state = STATE_SEARCH;
      break;
    case STATE_SEARCH:
      flyTo(dt, patrolX, patrolY);
      target = chooseTarget(carrier->getTargetsInRange(SEARCH_RANGE, map));
      if (target && !target->isDead) {
        state = STATE_ATTACK;
      } else {
        target = nullptr;
        state = STATE_PATROL;
      }
      break;
    case STATE_ATTACK:
      if (!target || target->isDead) {
        target = nullptr;
        state = STATE_PATROL;
        drawShot = 0;
        break;
      }
      flyTo(dt, target->centerX + ATTACK_RX * platform::Sin(ATTACK_RATE_X * clock),
            target->centerY + ATTACK_RY * platform::Cos(ATTACK_RATE_Y * clock));
      nextShot -= dt;  // the cooldown runs only while attacking
      if (nextShot < 0 && distance(x, y, target->centerX, target->centerY) < FIRING_DISTANCE) {
        drawShot = platform::ToInt(loadTime * 0.25);
        target->receiveDamage(damage, color);
        nextShot = loadTime;
      }
      break;
    default:
      break;
  }
}

void TFighter::draw(double ox, double oy) {
  platform::SetBlend(platform::ALPHABLEND);
  if (drawShot > 0 && target) {
    // A beam in the fighter's colour with a narrower white core, fading over 250 ms and staying
    // on the target while it moves.
    const double x1 = x + ox, y1 = y + oy;
    const double x2 = target->centerX + ox, y2 = target->centerY + oy;
    setIntColor(color);
    platform::SetAlpha(drawShot / (loadTime * 0.25));
    platform::SetScale(1, 1);
    DrawImageLine(TCarrierTower::fighterlaser, x1, y1, x2, y2);
    platform::SetScale(CORE_SCALE, CORE_SCALE);
    platform::SetColor(255, 255, 255);
    DrawImageLine(TCarrierTower::fighterlaser, x1, y1, x2, y2);
    platform::SetScale(1, 1);
  }
  platform::SetAlpha(1);
  platform::SetRotation(dir);
  setIntColor(color);
  platform::DrawImage(image, x + ox, y + oy, 0);
  platform::SetRotation(0);
  platform::SetColor(255, 255, 255);
}

}  // namespace velmora
