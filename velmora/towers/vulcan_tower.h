// Kind 9: waits for an enemy in range, then erupts, throwing 30 lava bombs at random points around
// itself, each leaving a burning area, and rests for 12 seconds.
#pragma once
#include <cstdint>

#include "particles/particle_emitter.h"
#include "platform/image.h"
#include "towers/tower.h"

namespace velmora {

class TVulcanTower : public TTower {
 public:
  static constexpr int STATE_RESTING = 0;
  static constexpr int STATE_LOOKING = 1;
  static constexpr int STATE_ERUPTING = 2;

  double nextShot = 0;
  int range = 4;
  uint32_t color = 0xFFFF2200;
  int bulletsPerErruption = 30;
  int bulletCounter = 0;
  float loadTime = 12000;  // rest after an eruption
  int state = STATE_RESTING;

  inline static platform::Image image;
  inline static platform::Image bulletimage;
  inline static platform::Image explosionImage;
  inline static TColorGradient explosionColorGradient;

  void process(double dt, TTileMap& map) override;
  void draw(TTileMap& map) override;

 private:
  void throwBomb();
};

}  // namespace velmora
