// What the splash and vulcan towers hang on their shots: a fire area and a burst of fire
// particles, both made waiting so that nothing burns or shows until the shot starts them where it
// lands.
#pragma once
#include <cstdint>
#include <memory>

#include "particles/particle_emitter.h"
#include "platform/image.h"
#include "towers/area_damage_effect.h"

namespace velmora {

// A new area effect in its list, waiting, that deals `impactDamage` once and then `perSecond`
// for `lifetimeMs`, within `range` tiles, in `color`.
std::shared_ptr<TAreaDamageEffect> MakeWaitingFire(double impactDamage, double perSecond,
                                                   uint32_t color, float range,
                                                   double lifetimeMs);

// A new explosion in the emitter list, waiting: ten additive particles of up to 0.05 px per ms
// that live 500 to 2000 ms.
std::shared_ptr<TParticleEmitter> MakeWaitingFireBurst(const platform::Image& image,
                                                       const TColorGradient& gradient, double x,
                                                       double y);

}  // namespace velmora
