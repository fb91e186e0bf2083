// Everything a tower sends out lives in one list of shots: homing bullets, arcing bombs, beams
// and the carrier's fighters. A bullet or bomb may carry a waiting explosion and a waiting area
// damage, both started at its impact. Positions are map pixels without the scroll offset.
#pragma once
#include <cstdint>
#include <memory>

#include "framework/listed.h"
#include "platform/containers.h"
#include "platform/image.h"

namespace velmora {

class TAreaDamageEffect;
class TEnemy;
class TParticleEmitter;
class TTileMap;

class TShootEffect {
 public:
  virtual ~TShootEffect() = default;

  platform::ObjectList<TShootEffect>::Link _link;

  // Every live shot, beam and fighter, in creation order.
  static platform::ObjectList<TShootEffect> list;

  static void reset();
  static void processAll(double dt, TTileMap& map);
  static void drawAll(double ox, double oy);

  virtual void remove();
  virtual void process(double dt, TTileMap& map) = 0;
  virtual void draw(double ox, double oy) = 0;

  // A new shot of kind T, already the last element of list.
  template <class T>
  static std::shared_ptr<T> Make() {
    return makeListed<T>(list, &TShootEffect::_link);
  }
};

// Homes on its target's current centre; hits it, or bursts after maxdist pixels or when the
// target is dead.
class TBullet : public TShootEffect {
 public:
  platform::Image image;  // drawn centred, turned to the heading
  std::shared_ptr<TEnemy> target;
  double damage = 0;  // of the direct hit; 0 = no direct hit
  uint32_t damageColor = 0;
  double x = 0, y = 0;
  double speed = 0;  // pixels per ms
  double acc = 0;    // speed gained per ms
  double totaldist = 0;
  double maxdist = -1;  // 0 or less: no limit
  double dir = 0;       // heading in degrees: 0 up the screen, 90 right
  std::shared_ptr<TParticleEmitter> impactEffect;
  std::shared_ptr<TAreaDamageEffect> areaEffectDamage;

  void remove() override;
  void process(double dt, TTileMap& map) override;
  void draw(double ox, double oy) override;
  virtual void explode();
};

// Flies to a map point along an arc as high as the ground distance, then bursts where it is.
class TGravityBomb : public TShootEffect {
 public:
  platform::Image image;  // drawn centred
  double x = 0, y = 0;    // ground point
  double tx = 0, ty = 0;  // target point
  double speed = 0;
  double acc = 0;
  double progress = 0;  // share of the flight done, 0..1
  double dir = 0;
  double totaldistance = 0;  // ground distance at the first update; also the arc's height
  std::shared_ptr<TParticleEmitter> impactEffect;
  std::shared_ptr<TAreaDamageEffect> areaEffectDamage;
  bool inited = false;

  void remove() override;
  void process(double dt, TTileMap& map) override;
  void draw(double ox, double oy) override;
  virtual void explode(TTileMap& map);
};

}  // namespace velmora
