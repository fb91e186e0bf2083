// Laser and poison beams.
#include "towers/beam_effects.h"

#include <cmath>

#include "enemies/enemy.h"
#include "framework/color_helpers.h"
#include "platform/draw.h"
#include "platform/math.h"

namespace velmora {

template <class T>
std::shared_ptr<T> TBeamEffect::CreateBeam(double x, double y, std::shared_ptr<TEnemy> target,
                                           const platform::Image& image, double duration) {
  auto beam = Make<T>();
  beam->x = x;
  beam->y = y;
  beam->image = image;
  beam->tx = target->centerX;
  beam->ty = target->centerY;
  beam->target = std::move(target);
  beam->totalduration = duration;
  beam->duration = duration;
  return beam;
}

void TBeamEffect::remove() {
  image = platform::Image();
  target = nullptr;
  TShootEffect::remove();
}

// Ages the beam and keeps its end on a live enemy's centre; a dead enemy's last centre stays.
void TBeamEffect::process(double dt, TTileMap&) {
  duration -= dt;
  if (duration < 0) remove();
  if (target && !target->isDead) {
    tx = target->centerX;
    ty = target->centerY;
  }
}

std::shared_ptr<TLaserEffect> TLaserEffect::Create(double x, double y,
                                                   std::shared_ptr<TEnemy> target,
                                                   const platform::Image& image, double duration) {
  return CreateBeam<TLaserEffect>(x, y, std::move(target), image, duration);
}

// Fades out linearly over its lifetime.
void TLaserEffect::draw(double ox, double oy) {
  platform::SetColor(255, 255, 255);
  platform::SetAlpha(duration / totalduration);
  platform::SetBlend(platform::LIGHTBLEND);
  DrawImageLine(image, x + ox, y + oy, tx + ox, ty + oy);
  platform::SetBlend(platform::ALPHABLEND);
  platform::SetAlpha(1);
}

std::shared_ptr<TPoisonEffect> TPoisonEffect::Create(double x, double y,
                                                     std::shared_ptr<TEnemy> target,
                                                     const platform::Image& image,
                                                     double duration) {
  return CreateBeam<TPoisonEffect>(x, y, std::move(target), image, duration);
}

// Fades in and out: 0 at creation, full at half its lifetime, 0 at its end.
void TPoisonEffect::draw(double ox, double oy) {
  platform::SetColor(255, 255, 255);
  platform::SetAlpha(platform::Sin(180 * duration / totalduration));
  platform::SetBlend(platform::LIGHTBLEND);
  drawSpecialImageLine(image, x + ox, y + oy, tx + ox, ty + oy);
  platform::SetBlend(platform::ALPHABLEND);
  platform::SetAlpha(1);
}

// Steps of half a pixel along the line, so the copies stand every half image height; all of them
// turn by the doubled length, which spins the chain while its length changes.
void TPoisonEffect::drawSpecialImageLine(const platform::Image& image, double x1, double y1,
                                         double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double twiceLength = 2 * std::sqrt(dx * dx + dy * dy);
  const double ux = dx / twiceLength, uy = dy / twiceLength;
  platform::SetRotation(twiceLength);
  DrawImageSteps(image, x1, y1, ux, uy, platform::ToInt(twiceLength));
  platform::SetRotation(0);
}

}  // namespace velmora
