// Laser and poison beams.
#include "towers/beam_effects.h"

#include "enemies/enemy.h"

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

void TBeamEffect::process(double, TTileMap&) {}

std::shared_ptr<TLaserEffect> TLaserEffect::Create(double x, double y,
                                                   std::shared_ptr<TEnemy> target,
                                                   const platform::Image& image, double duration) {
  return CreateBeam<TLaserEffect>(x, y, std::move(target), image, duration);
}

void TLaserEffect::draw(double, double) {}

std::shared_ptr<TPoisonEffect> TPoisonEffect::Create(double x, double y,
                                                     std::shared_ptr<TEnemy> target,
                                                     const platform::Image& image,
                                                     double duration) {
  return CreateBeam<TPoisonEffect>(x, y, std::move(target), image, duration);
}

void TPoisonEffect::draw(double, double) {}
void TPoisonEffect::drawSpecialImageLine(const platform::Image&, double, double, double, double) {}

}  // namespace velmora
