// The waiting fire areas and fire bursts of the splash and vulcan towers.
#include "towers/impact_effects.h"

namespace velmora {

namespace {

constexpr double BURST_SPEED = 0.05;  // px per ms and axis
constexpr int BURST_MIN_MS = 500, BURST_MAX_MS = 2000;
constexpr int BURST_BLEND = 4;  // additive

}  // namespace

std::shared_ptr<TAreaDamageEffect> MakeWaitingFire(double impactDamage, double perSecond,
                                                   uint32_t color, float range,
                                                   double lifetimeMs) {
  auto fire = TAreaDamageEffect::Create();
  // Held until a bullet or bomb explodes: explode sets its l and r to the landing tile and calls
  // go(), or removes it when a bullet's target is gone.
  fire->wait();
  fire->impactDamage = impactDamage;
  fire->damage = perSecond;
  fire->color = color;
  fire->range = range;
  fire->lifetimemax = lifetimeMs;
  // Both lifetime fields start equal, so the fire begins with its full time.
  fire->lifetime = lifetimeMs;
  return fire;
}

std::shared_ptr<TParticleEmitter> MakeWaitingFireBurst(const platform::Image& image,
                                                       const TColorGradient& gradient, double x,
                                                       double y) {
  auto burst = TParticleExplosionEmitter::Create(image, gradient, x, y, BURST_SPEED, BURST_MIN_MS,
                                                 BURST_MAX_MS, BURST_BLEND);
  // Kept from showing until explode moves it to the shot's last x and y and calls go().
  burst->wait();
  return burst;
}

}  // namespace velmora
