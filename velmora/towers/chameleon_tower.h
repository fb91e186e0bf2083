// Kind 8: shifts its own colour toward the complement of the enemy it hits, so its colour-scaled
// hits grow stronger against that kind of enemy.
#pragma once
#include <array>
#include <cstdint>

#include "platform/image.h"
#include "towers/tower.h"

namespace velmora {

class TChameleonTower : public TTower {
 public:
  double nextShot = 0;
  int range = 6;
  int damage = 100;
  uint32_t color = 0xFFFFFFFF;  // changes with every hit
  float loadTime = 2000;
  int drawShot = 0;  // ms of beam left
  std::array<float, 2> lastShotTarget{0, 0};

  inline static platform::Image image;     // lower picture, untinted
  inline static platform::Image imageTop;  // tinted with the current colour
  inline static platform::Image laserimage;

  void process(double dt, TTileMap& map) override;
  void draw(TTileMap& map) override;

  // One hit's colour step: each channel moves a fifth of the way toward the complement of the
  // enemy's, truncated; always opaque.
  static uint32_t stepColor(uint32_t own, uint32_t enemy);
};

}  // namespace velmora
