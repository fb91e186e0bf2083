// Kind 7: keeps three small fighters in the air. Each circles the carrier, looks for an enemy
// near it, chases that enemy on a swinging course and fires short laser shots whenever it passes
// close, until the enemy is gone.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/containers.h"
#include "platform/image.h"
#include "towers/shoot_effect.h"
#include "towers/tower.h"

namespace velmora {

class TFighter;

class TCarrierTower : public TTower {
 public:
  uint32_t color = 0xFFFFFFFF;
  int fighersCapacity = 3;
  platform::ObjectList<TFighter> fighters;
  bool _init = true;  // set until the first update has passed

  inline static platform::Image image;
  inline static platform::Image fighterimage;
  inline static platform::Image fighterlaser;

  void process(double dt, TTileMap& map) override;
  void draw(TTileMap& map) override;
  // Removes every fighter, then the tower.
  void remove() override;
  void spawnFighter();
};

class TFighter : public TShootEffect {
 public:
  static constexpr int STATE_PATROL = 0;
  static constexpr int STATE_SEARCH = 1;
  static constexpr int STATE_ATTACK = 2;

  double x = 0, y = 0;
  double dir = 0;  // heading in degrees: 0 up the screen, 90 right
  std::weak_ptr<TCarrierTower> tower;  // the carrier owns its fighters, not the other way round
  platform::ObjectList<TFighter>::Link _towerLink;
  platform::Image image;
  double clock = 0;
  double speed = 0;  // pixels per ms
  double damage = 30;
  uint32_t color = 0xFFFFFFFF;
  double loadTime = 1000;
  double nextShot = 0;
  int drawShot = 0;  // ms of shot beam left
  int state = STATE_PATROL;
  std::shared_ptr<TEnemy> target;

  void remove() override;
  void process(double dt, TTileMap& map) override;
  void draw(double ox, double oy) override;
  // One step of dt toward the goal, landing on it when it is closer than a step; the heading
  // follows the step, and stays as it was when the fighter already stands on the goal.
  void flyTo(double dt, double gx, double gy);
  // The live enemy with the lowest hp / colour distance; the first of equals.
  std::shared_ptr<TEnemy> chooseTarget(const TEnemyList& candidates) const;
};

}  // namespace velmora
