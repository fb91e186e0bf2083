// Short-lived beams a tower shows at the moment it hits: a straight beam that fades out, and a
// chain of spinning copies that fades in and out. They deal nothing; they follow their enemy
// while it lives and end when their time runs out.
#pragma once
#include <memory>

#include "towers/shoot_effect.h"

namespace velmora {

// What both beams hold and how they age.
class TBeamEffect : public TShootEffect {
 public:
  platform::Image image;
  std::shared_ptr<TEnemy> target;
  double x = 0, y = 0;  // start point
  double totalduration = 0;
  double tx = 0, ty = 0;  // end point: the target's centre
  double duration = 0;    // ms left

  void remove() override;
  void process(double dt, TTileMap& map) override;

 protected:
  // A new beam of kind T in list, from (x, y) to the target's centre now.
  template <class T>
  static std::shared_ptr<T> CreateBeam(double x, double y, std::shared_ptr<TEnemy> target,
                                       const platform::Image& image, double duration);
};

class TLaserEffect : public TBeamEffect {
 public:
  static std::shared_ptr<TLaserEffect> Create(double x, double y, std::shared_ptr<TEnemy> target,
                                              const platform::Image& image, double duration);
  void draw(double ox, double oy) override;
};

class TPoisonEffect : public TBeamEffect {
 public:
  static std::shared_ptr<TPoisonEffect> Create(double x, double y,
                                               std::shared_ptr<TEnemy> target,
                                               const platform::Image& image, double duration);
  void draw(double ox, double oy) override;
  // Copies every half image height, all turned by twice the chain's length in degrees.
  virtual void drawSpecialImageLine(const platform::Image& image, double x1, double y1, double x2,
                                    double y2);
};

}  // namespace velmora
