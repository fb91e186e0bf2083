// An enemy walking one planned route: timed effects (freeze, poison, vulnerability), colour-scaled
// damage, a tinted picture with effect glows and a health bar. It leaves by leaking at the end of
// its route or by dying, which pays its credits and bursts into particles.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "map/astar.h"
#include "map/draw_object.h"
#include "platform/containers.h"
#include "platform/image.h"

namespace velmora {

class TEnemyTemplate;
class TTileMap;

class TEnemy : public TTileMapDrawObject {
 public:
  static constexpr int HPBARLENGHT = 20;
  static constexpr int HPBARHEIGHT = 2;
  static constexpr int EFFECTCOUNT = 3;
  static constexpr int EFFECT_FREEZE = 0;
  static constexpr int EFFECT_POISON = 1;
  static constexpr int EFFECT_VULNERABLE = 2;

  platform::ObjectList<TEnemy>::Link link;
  platform::Image image;
  double speed = 0;  // path cells per millisecond
  // The route given at spawn, cell = (l, r); kept even when its path is planned again.
  std::shared_ptr<const TRoute> way = std::make_shared<const TRoute>();
  double hp = 0;
  double maxhp = 0;
  uint32_t color = 0;
  int credits = 0;
  std::array<double, EFFECTCOUNT> effectDuration{};  // ms left; active while not 0
  std::array<double, EFFECTCOUNT> effectAmount{};
  std::shared_ptr<TEnemyTemplate> enemyTemplate;
  float l = 0, r = 0;              // fractional tile position
  float centerX = 0, centerY = 0;  // map point of its centre, set when placed and when drawn
  double progress = 0;             // real index into way
  bool isDead = false;             // hp reached 0, or removed

  // The living enemies in creation order.
  static platform::ObjectList<TEnemy> list;

  // A new enemy, already in list.
  static std::shared_ptr<TEnemy> Create();
  static void ProcessAll(double dt, TTileMap& map);
  static void removeAll();

  virtual void receiveDamage(double damage, uint32_t attackerColor);
  virtual void receiveEffect(double amount, double duration, uint32_t attackerColor, int slot);
  // One step: effects age, walk, leak, poison, death and payout, position, collision cell.
  virtual void process(double dt, TTileMap& map);
  void draw(TTileMap& map) override;
  // isDead = true and out of list; whoever still holds it sees it dead.
  virtual void remove();
};

}  // namespace velmora
