// Area damage: impact, damage over time and the growing, fading ellipse.
#include "towers/area_damage_effect.h"

#include "framework/listed.h"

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

void TAreaDamageEffect::draw(TTileMap&) {}
void TAreaDamageEffect::process(double, TTileMap&) {}
void TAreaDamageEffect::dealAreaDamage(double, const TTileMap&) {}

}  // namespace velmora
