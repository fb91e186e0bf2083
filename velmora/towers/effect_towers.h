// Kinds whose main work is a timed effect: freeze (slows one enemy), poison (poisons one enemy),
// weakening (one enemy takes more damage from everything) and magnetic (slows everyone in range).
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/image.h"
#include "towers/tower.h"

namespace velmora {

// What the freeze, poison and weakening towers share: each hit goes to the enemy that carries
// least of the tower's effect, weighted toward colours far from the tower's own, and deals a
// little damage besides the effect.
class TSingleEffectTower : public TTower {
 public:
  double nextShot = 0;  // ms until the next shot; a new tower looks at once
  int range = 4;
  int damage = 0;
  uint32_t color = 0;
  float loadTime = 0;

  void process(double dt, TTileMap& map) override;
  void draw(TTileMap& map) override;

  // The live enemy of the candidates with the lowest effect amount / (1 + colour distance); the
  // first of equals; none when every candidate is dead.
  std::shared_ptr<TEnemy> chooseTarget(const TEnemyList& candidates) const;

 protected:
  struct Effect {
    int slot;         // TEnemy::EFFECT_...
    double amount;
    double duration;  // ms
  };
  TSingleEffectTower(int damage, uint32_t color, float loadTime, Effect effect);

  // How the hit shows: a beam, or the weakening lightning.
  virtual void showHit(const std::shared_ptr<TEnemy>& enemy) = 0;
  virtual const platform::Image& picture() const = 0;

  const Effect effect;
};

class TFreezeTower : public TSingleEffectTower {
 public:
  TFreezeTower();

  inline static platform::Image image;
  inline static platform::Image laserimage;

 protected:
  void showHit(const std::shared_ptr<TEnemy>& enemy) override;
  const platform::Image& picture() const override { return image; }
};

class TPoisonTower : public TSingleEffectTower {
 public:
  TPoisonTower();

  inline static platform::Image image;
  inline static platform::Image laserimage;

 protected:
  void showHit(const std::shared_ptr<TEnemy>& enemy) override;
  const platform::Image& picture() const override { return image; }
};

class TWeakenTower : public TSingleEffectTower {
 public:
  static constexpr int LIGHTNING_FRAMES = 15;

  int drawShot = 0;  // frames of lightning still to draw
  std::array<float, 2> lastShotTarget{0, 0};  // where the lightning ends
  std::shared_ptr<TEnemy> lastShotTargetE;    // the enemy last hit, while it lives

  TWeakenTower();

  inline static platform::Image image;

  void process(double dt, TTileMap& map) override;
  // The tower, then its lightning: part of the depth-sorted drawing, not of the shots.
  void draw(TTileMap& map) override;

 protected:
  void showHit(const std::shared_ptr<TEnemy>& enemy) override;
  const platform::Image& picture() const override { return image; }

 private:
  void drawLightning(const TTileMap& map);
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
