// Kind 0: fires a fast homing bullet at the enemy whose health left, divided by how strongly the
// tower's white hurts it, is smallest.
#pragma once
#include <array>
#include <cstdint>

#include "platform/image.h"
#include "towers/tower.h"

namespace velmora {

class TBasicTower : public TTower {
 public:
  double nextShot = 0;  // fires once below 0
  int range = 5;
  int damage = 10;
  uint32_t color = 0xFFFFFFFF;
  float loadTime = 2000;
  int drawShot = 0;                            // kept in the record, unused
  std::array<float, 2> lastShotTarget{0, 0};   // kept in the record, unused

  inline static platform::Image image;
  inline static platform::Image bulletimage;

  void process(double dt, TTileMap& map) override;
  void draw(TTileMap& map) override;
};

}  // namespace velmora
