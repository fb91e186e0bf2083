// Kinds whose main work is a timed effect: freeze (slows one enemy), poison (poisons one enemy),
// weakening (one enemy takes more damage from everything) and magnetic (slows everyone in range).
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/image.h"
#include "towers/tower.h"

namespace velmora {

class TFreezeTower : public TTower {
 public:
  double nextShot = 0;
  int range = 4;
  int damage = 10;
  uint32_t color = 0xFF0088FF;
  float loadTime = 3000;

  inline static platform::Image image;
  inline static platform::Image laserimage;

  void process(double dt, TTileMap& map) override;
  void draw(TTileMap& map) override;
};

class TPoisonTower : public TTower {
 public:
  double nextShot = 0;
  int range = 4;
  int damage = 2;
  uint32_t color = 0xFF11FF11;
  float loadTime = 2000;

  inline static platform::Image image;
  inline static platform::Image laserimage;

  void process(double dt, TTileMap& map) override;
  void draw(TTileMap& map) override;
};

class TWeakenTower : public TTower {
 public:
  double nextShot = 0;
  int range = 4;
  int damage = 2;
  uint32_t color = 0xFF8822FF;
  float loadTime = 1000;
  int drawShot = 0;  // frames of lightning still to draw
  std::array<float, 2> lastShotTarget{0, 0};  // where the lightning ends
  std::shared_ptr<TEnemy> lastShotTargetE;    // the enemy last hit, while it lives

  inline static platform::Image image;

  void process(double dt, TTileMap& map) override;
  void draw(TTileMap& map) override;
};

class TMagneticTower : public TTower {
 public:
  double nextShot = 0;
  int range = 5;
  int damage = 0;  // deals no damage
  uint32_t color = 0xFF888888;
  float loadTime = 1000;

  inline static platform::Image image;
  inline static platform::Image laserimage;

  void process(double dt, TTileMap& map) override;
  void draw(TTileMap& map) override;
};

}  // namespace velmora
