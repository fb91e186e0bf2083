// Kind 3: sends an accelerating, homing fire bomb at the first enemy in range; it bursts into a
// short area of fire wider than the tower's reach.
#pragma once
#include <cstdint>

#include "particles/particle_emitter.h"
#include "platform/image.h"
#include "towers/tower.h"

namespace velmora {

class TSplashTower : public TTower {
 public:
  double nextShot = 0;
  int range = 3;
  uint32_t color = 0xFFFF2200;
  float loadTime = 2000;
  int drawShot = 0;  // never changed

  inline static platform::Image image;
  inline static platform::Image bulletimage;
  inline static platform::Image explosionImage;
  inline static TColorGradient explosionColorGradient;

  void process(double dt, TTileMap& map) override;
  void draw(TTileMap& map) override;
};

}  // namespace velmora
