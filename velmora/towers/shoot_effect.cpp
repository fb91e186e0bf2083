// The shot list, homing bullets and arcing gravity bombs.
#include "towers/shoot_effect.h"

#include <cmath>

#include "enemies/enemy.h"
#include "map/tile_map.h"
#include "particles/particle_emitter.h"
#include "platform/draw.h"
#include "platform/math.h"
#include "towers/area_damage_effect.h"

namespace velmora {

platform::ObjectList<TShootEffect> TShootEffect::list;

namespace {

// Heading of a step in degrees: 0 up the screen, 90 right. A step without a direction (nothing
// moved, or 0/0) keeps the old heading, so no NaN ever becomes a drawing rotation.
double headingOf(double sx, double sy, double previous) {
  if (!std::isfinite(sx) || !std::isfinite(sy) || (sx == 0 && sy == 0)) return previous;
  return platform::ATan2(sx, -sy);
}

void drawTurned(const platform::Image& image, double dir, double x, double y) {
  platform::SetRotation(dir);
  platform::SetColor(255, 255, 255);
  platform::DrawImage(image, x, y, 0);
}

}  // namespace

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

void TBullet::process(double dt, TTileMap&) {
  if (!target || target->isDead) {
    explode();
    return;
  }
  const double dx = target->centerX - x, dy = target->centerY - y;
  const double dist = std::sqrt(dx * dx + dy * dy);
  const double ux = dx / dist, uy = dy / dist;
  speed += acc * dt;
  const double sx = ux * dt * speed, sy = uy * dt * speed;
  totaldist += dt * speed;
  dir = headingOf(sx, sy, dir);
  if (dist * dist < sx * sx + sy * sy || dist == 0) {
    x = target->centerX;
    y = target->centerY;
    if (damage != 0) target->receiveDamage(damage, damageColor);
    explode();
    return;
  }
  if (maxdist > 0 && totaldist > maxdist) {
    explode();  // bursts in the air where it is
    return;
  }
  x += sx;
  y += sy;
}

void TBullet::draw(double ox, double oy) { drawTurned(image, dir, x + ox, y + oy); }

void TBullet::explode() {
  if (areaEffectDamage) {
    if (target && !target->isDead) {
      areaEffectDamage->l = target->l;
      areaEffectDamage->r = target->r;
      areaEffectDamage->go();
    } else {
      // Its target is gone, so it could never start: drop it rather than keep it for the level.
      areaEffectDamage->remove();
    }
  }
  if (impactEffect) {
    impactEffect->x = x;
    impactEffect->y = y;
    impactEffect->go();
  }
  remove();
}

void TGravityBomb::remove() {
  image = platform::Image();
  impactEffect = nullptr;
  areaEffectDamage = nullptr;
  TShootEffect::remove();
}

void TGravityBomb::process(double dt, TTileMap& map) {
  const double dx = tx - x, dy = ty - y;
  const double dist = std::sqrt(dx * dx + dy * dy);
  if (!inited) {
    totaldistance = dist;
    inited = true;
  }
  // Thrown onto its own ground point: nothing to fly, no share of it done (0/0) - it bursts here.
  if (totaldistance != 0) progress = 1 - dist / totaldistance;
  if (dist == 0) {
    explode(map);
    return;
  }
  const double ux = dx / dist, uy = dy / dist;
  speed += acc * dt;
  const double sx = ux * dt * speed, sy = uy * dt * speed;
  dir = headingOf(sx, sy, dir);
  const double step2 = sx * sx + sy * sy;
  if (dist * dist < step2) {
    explode(map);  // where it is; it is not moved onto the target
    return;
  }
  x += sx;
  y += sy;
  // A step that lands exactly on the target bursts there; otherwise the next update would have
  // no direction left to fly in.
  if (dist * dist == step2) explode(map);
}

void TGravityBomb::draw(double ox, double oy) {
  drawTurned(image, dir, x + ox, y + oy - platform::Sin(progress * 180) * totaldistance);
}

void TGravityBomb::explode(TTileMap& map) {
  if (areaEffectDamage) {
    int l = 0, r = 0;
    map.getLRforXYNoOffset(static_cast<float>(x), static_cast<float>(y), l, r);
    areaEffectDamage->l = static_cast<float>(l);
    areaEffectDamage->r = static_cast<float>(r);
    areaEffectDamage->go();
  }
  if (impactEffect) {
    impactEffect->x = x;
    impactEffect->y = y;
    impactEffect->go();
  }
  remove();
}

}  // namespace velmora
