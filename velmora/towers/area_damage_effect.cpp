// Area damage: the impact, the damage over time and the growing, fading ellipse.
#include "towers/area_damage_effect.h"

#include "framework/listed.h"
#include "map/tile_map.h"
#include "platform/draw.h"
#include "platform/math.h"
#include "towers/range_scan.h"

namespace velmora {

platform::ObjectList<TAreaDamageEffect> TAreaDamageEffect::list;

std::shared_ptr<TAreaDamageEffect> TAreaDamageEffect::Create() {
  return makeListed<TAreaDamageEffect>(list, &TAreaDamageEffect::link);
}

void TAreaDamageEffect::reset() { list.Clear(); }

void TAreaDamageEffect::processAll(double dt, TTileMap& map) {
  for (const auto& effect : list) effect->process(dt, map);
}

void TAreaDamageEffect::go() { waiting = false; }
void TAreaDamageEffect::wait() { waiting = true; }

void TAreaDamageEffect::remove() {
  link.Remove();
  link = {};
}

void TAreaDamageEffect::process(double dt, TTileMap& map) {
  if (waiting) return;
  if (impact == 0) {
    impact = 1;
    dealAreaDamage(impactDamage, map);
  }
  lifetime -= dt;
  if (lifetime < 0) {
    remove();
    return;
  }
  dealAreaDamage(damage * dt / 1000, map);
}

// Every enemy registered within range, dead-flagged or not, takes the hit in the area's colour.
void TAreaDamageEffect::dealAreaDamage(double amount, const TTileMap& map) {
  ScanEnemiesInRange(map, l, r, range, [this, amount](const std::shared_ptr<TEnemy>& enemy) {
    enemy->receiveDamage(amount, color);
  });
}

// Grows fast at first and slowly later (the fifth root) while it fades from 0.2 to 0.
void TAreaDamageEffect::draw(TTileMap& map) {
  if (waiting) return;
  platform::SetAlpha(0.2 * lifetime / lifetimemax);
  applyIntColor(color);
  const double g = platform::Pow(1 - lifetime / lifetimemax, 0.2);
  const double hw = range * 64 * 0.5 * g;
  const double hh = range * 32 * 0.5 * g;
  platform::DrawOval(x - hw + map.offset_x, y - hh + map.offset_y, 2 * hw, 2 * hh);
  platform::SetAlpha(1);
  platform::SetColor(255, 255, 255);
}

}  // namespace velmora
