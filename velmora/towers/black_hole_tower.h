// Kind 10: splits one large hit over up to ten enemies; a kill starts a ten-second killing spree
// whose bonus grows with the victims' hit points.
#pragma once
#include <cstdint>

#include "platform/image.h"
#include "towers/tower.h"

namespace velmora {

class TBlackHoleTower : public TTower {
 public:
  double nextShot = 0;
  int range = 4;
  int damage = 500;  // one shot, before splitting
  uint32_t color = 0xFF000000;
  float loadTime = 1000;
  int maxtargets = 10;
  double killingSpree = 0;  // ms left
  double bonusdamage = 0;
  double clock = 0;  // drives the hue ring

  inline static platform::Image image0;
  inline static platform::Image image1;  // drawn in the cycling hue
  inline static platform::Image image2;
  inline static platform::Image laserimage;

  void process(double dt, TTileMap& map) override;
  void draw(TTileMap& map) override;

  // Echoes drawn during a spree: ln of the bonus, truncated; none below e and none at 0.
  int echoCount() const;
};

}  // namespace velmora
