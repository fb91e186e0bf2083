// Kind 5: locks on to one enemy and burns it continuously, harder the longer it holds it.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/image.h"
#include "towers/tower.h"

namespace velmora {

class TFocusTower : public TTower {
 public:
  double nextShot = 0;
  int range = 8;
  double damage = 6.0;  // per second at the start of a focus
  uint32_t color = 0xFFFFFF00;
  float loadTime = 1000;  // pause after losing a target
  std::shared_ptr<TEnemy> target;
  double targetDuration = 0;

  inline static platform::Image image;
  inline static platform::Image laserimage;

  void process(double dt, TTileMap& map) override;
  void draw(TTileMap& map) override;
};

}  // namespace velmora
