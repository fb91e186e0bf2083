// Enemies: walking, effects, damage, leaking, dying and drawing.
#include "enemies/enemy.h"

#include <cmath>

#include "enemies/enemy_template.h"
#include "framework/color_helpers.h"
#include "framework/listed.h"
#include "framework/saturated_sum.h"
#include "map/tile_map.h"
#include "particles/particle_emitter.h"
#include "platform/draw.h"
#include "platform/math.h"

namespace velmora {

// The shared list of live enemies. Each enemy's `link` ties it to this list, and remove() unlinks
// it.
platform::ObjectList<TEnemy> TEnemy::list;

namespace {

// The green of poison: only its colour distance to the enemy matters.
constexpr uint32_t POISON_COLOR = 0x0000FF00;
// Explosion of a killed enemy: the single-precision 0.04 px/ms, lifetimes 500..1500, alpha blend.
constexpr double EXPLOSION_SPEED = static_cast<double>(0.04f);
// The lifetimes of the explosion particles, in ms, passed with the speed and blend to the
// explosion emitter.
constexpr int EXPLOSION_MIN_MS = 500;
constexpr int EXPLOSION_MAX_MS = 1500;
constexpr int EXPLOSION_BLEND = 3;

}  // namespace

std::shared_ptr<TEnemy> TEnemy::Create() { return makeListed<TEnemy>(list, &TEnemy::link); }

void TEnemy::ProcessAll(double dt, TTileMap& map) {
  for (const auto& enemy : list) enemy->process(dt, map);
}

void TEnemy::removeAll() {
  for (const auto& enemy : list) enemy->remove();
  // Each enemy is first marked dead and unlinked, so anyone still holding one sees it dead; then
  // the list is emptied.
  list.Clear();
}

void TEnemy::receiveDamage(double damage, uint32_t attackerColor) {
  // Vulnerability multiplies damage by its amount + 1: an amount of 0.5 deals 1.5 times the
  // damage.
  if (effectDuration[EFFECT_VULNERABLE] != 0) damage *= effectAmount[EFFECT_VULNERABLE] + 1;
  hp -= damage * calcColorDistance(color, attackerColor);
  // The negated test also catches NaN. Only the flag is set here; payout and removal wait for
  // process().
  if (!(hp > 0)) isDead = true;
}

void TEnemy::receiveEffect(double amount, double duration, uint32_t attackerColor, int slot) {
  if (slot < 0 || slot >= EFFECTCOUNT) return;
  const double d = calcColorDistance(color, attackerColor);
  double& oldAmount = effectAmount[static_cast<size_t>(slot)];
  double& oldDuration = effectDuration[static_cast<size_t>(slot)];
  const double newDuration = oldDuration + duration;
  if (slot == EFFECT_FREEZE) {
    // A freeze that ended exactly this frame (duration 0) adds nothing to the new one.
    oldAmount = (oldDuration == 0 ? 0 : oldAmount) + amount * d;
  } else {
    // Poison builds up unscaled; both keep the mean of their strengths weighted by duration.
    const double strength = slot == EFFECT_POISON ? amount : amount * d;
    // For example, poison at 10 with 1000 ms left, given 20 for 3000 ms, becomes (60000 + 10000) /
    // 4000 = 17.5 with 4000 ms left.
    oldAmount = (strength * duration + oldAmount * oldDuration) / newDuration;
  }
  oldDuration = newDuration;
}

void TEnemy::process(double dt, TTileMap& map) {
  if (!link.Linked()) return;  // removed: already paid for or counted as leaked

  for (int i = 0; i < EFFECTCOUNT; ++i) {
    effectDuration[i] -= dt;
    // Clamping to 0 and clearing the amount keeps "active while not 0" exact.
    if (effectDuration[i] < 0) {
      effectDuration[i] = 0;
      effectAmount[i] = 0;
    }
  }

  double step = dt * speed;
  if (effectDuration[EFFECT_FREEZE] != 0) {
    // The slowdown divides speed by ln(amount + 1) + 1. An amount of about 1.718 halves the speed.
    step *= 1 / (std::log(effectAmount[EFFECT_FREEZE] + 1) + 1);
  }
  progress += step;

  // On a 10-cell route, progress 9.01 has ceil 10 and leaks. This check comes before death and
  // before indexing `way`, so a dying enemy that reaches the end counts as leaked, and the ceil
  // index below never runs past the route.
  if (std::ceil(progress) >= static_cast<double>(way->size())) {
    map.leftThrough += 1;
    remove();
    return;
  }

  if (effectDuration[EFFECT_POISON] != 0) {
    // Poison's amount is damage per second, hence dt / 1000.
    receiveDamage(effectAmount[EFFECT_POISON] * dt / 1000, POISON_COLOR);
  }

  if (!(hp > 0)) {
    map.kills += 1;
    // saturatedSum adds the credits to both totals so that neither total wraps.
    map.points = saturatedSum(map.points, credits);
    map.credits = saturatedSum(map.credits, credits);
    if (enemyTemplate) {
      TParticleExplosionEmitter::Create(enemyTemplate->explosionImage,
                                        enemyTemplate->explosionColorGradient, centerX, centerY,
                                        EXPLOSION_SPEED, EXPLOSION_MIN_MS, EXPLOSION_MAX_MS,
                                        EXPLOSION_BLEND);
    }
    remove();
    return;
  }

  // The position is interpolated between the cells either side of `progress`, with f as the
  // fraction between them.
  const TCell& a = (*way)[static_cast<size_t>(platform::ToInt(std::floor(progress)))];
  const TCell& b = (*way)[static_cast<size_t>(platform::ToInt(std::ceil(progress)))];
  const double f = std::fmod(progress, 1.0);
  l = static_cast<float>(a[0] + f * (b[0] - a[0]));
  r = static_cast<float>(a[1] + f * (b[1] - a[1]));

  // The enemy is registered each step in the collision cell for its tile position.
  map.collision(platform::ToInt(l), platform::ToInt(r)).push_back(link.Value());
}

void TEnemy::draw(TTileMap& map) {
  centerX = x + 32;
  centerY = y + 16;
  // The screen point adds the map's scroll offset to the centre.
  const double sx = centerX + map.offset_x;
  const double sy = centerY + map.offset_y;

  applyIntColor(color);
  platform::SetBlend(platform::ALPHABLEND);
  platform::SetAlpha(1);
  platform::DrawImage(image, sx, sy, 0);

  // Each active effect draws one extra pass: the picture tinted, at half alpha, additively
  // blended, at 1.2 times the size. The state is reset after each pass.
  struct Glow {
    int slot, red, green, blue;
  };
  static constexpr Glow GLOWS[] = {
      {EFFECT_POISON, 0, 255, 0}, {EFFECT_VULNERABLE, 128, 0, 255}, {EFFECT_FREEZE, 0, 128, 255}};
  for (const Glow& glow : GLOWS) {
    if (effectDuration[glow.slot] == 0) continue;
    platform::SetColor(glow.red, glow.green, glow.blue);
    platform::SetAlpha(0.5);
    platform::SetBlend(platform::LIGHTBLEND);
    platform::SetScale(1.2, 1.2);
    platform::DrawImage(image, sx, sy, 0);
    platform::SetScale(1, 1);
    platform::SetAlpha(1);
    platform::SetBlend(platform::ALPHABLEND);
  }

  // With HPBARLENGHT 20, starting 10 px left of the centre centres the bar. It sits 4 px above the
  // picture's top.
  const int bx = platform::ToInt(sx - 10);
  const int by = platform::ToInt(sy - platform::ImageHeight(image) * 0.5 - 4);
  float fraction = static_cast<float>(hp / maxhp);
  if (fraction < 0) fraction = 0;
  platform::SetColor(255, 0, 0);
  // For hp 25 of 100, the green part is 5 px and the red part 15 px, starting at bx + 5.
  platform::DrawRect(bx + HPBARLENGHT * fraction, by, HPBARLENGHT * (1 - fraction), HPBARHEIGHT);
  platform::SetColor(0, 255, 0);
  platform::DrawRect(bx, by, HPBARLENGHT * fraction, HPBARHEIGHT);
  // The colour is reset to white for later drawing.
  platform::SetColor(255, 255, 255);
}

// Once unlinked, process() returns at its first check, so the enemy is neither paid for nor
// counted twice.
void TEnemy::remove() {
  isDead = true;
  link.Remove();
}

}  // namespace velmora
