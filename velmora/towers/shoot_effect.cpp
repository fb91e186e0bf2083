// The shot list, bullets and gravity bombs.
#include "towers/shoot_effect.h"

#include "towers/area_damage_effect.h"

namespace velmora {

platform::ObjectList<TShootEffect> TShootEffect::list;

void TShootEffect::reset() {
  for (const auto& shot : list) shot->remove();
  list.Clear();
}

void TShootEffect::processAll(double dt, TTileMap& map) {
  for (const auto& shot : list) shot->process(dt, map);
}

void TShootEffect::drawAll(double ox, double oy) {
  for (const auto& shot : list) shot->draw(ox, oy);
}

void TShootEffect::remove() { _link.Remove(); }

void TBullet::remove() {
  image = platform::Image();
  target = nullptr;
  impactEffect = nullptr;
  areaEffectDamage = nullptr;
  TShootEffect::remove();
}

void TBullet::process(double, TTileMap&) {}
void TBullet::draw(double, double) {}
void TBullet::explode() {}

void TGravityBomb::remove() {
  image = platform::Image();
  impactEffect = nullptr;
  areaEffectDamage = nullptr;
  TShootEffect::remove();
}

void TGravityBomb::process(double, TTileMap&) {}
void TGravityBomb::draw(double, double) {}
void TGravityBomb::explode(TTileMap&) {}

}  // namespace velmora
