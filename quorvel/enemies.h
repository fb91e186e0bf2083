// Enemies (walkers steered by command fields, under simple physics) and their blood particles.
#pragma once
#include <cstdint>
#include <memory>

#include "globals.h"

namespace quorvel {

struct Gegner {
  float x = 0, y = 0;    // top-left corner in world pixels; the body is 32 x 48
  float xs = 0, ys = 0;  // pixels per frame; ys exactly 0 means standing
  int32_t bt = 0;        // clock time of the next animation step
  uint8_t b = 0;         // animation frame: 0 in the air, 1..6 walking
  uint8_t r = 0;         // 0 facing left, 1 facing right
  std::shared_ptr<KIKommandoFeld> lastKF;
  float LP = 0;                             // dies below 1
  uint8_t Typ = 0;                          // enemy level
  platform::ObjectList<Gegner>::Link link;  // place in Gegnerlist

  static std::shared_ptr<Gegner> Create(float x, float y, uint8_t Typ);
  virtual ~Gegner() = default;
  virtual void Update();
  virtual void Draw();
};

struct Blut {
  float x = 0, y = 0;
  float xs = 0, ys = 0;
  uint8_t rc = 0;     // red of the particle
  uint8_t scale = 0;  // side of the square in pixels
  int32_t Rotation = 0;
  platform::ObjectList<Blut>::Link link;  // place in BlutList

  static std::shared_ptr<Blut> Create(float x, float y);
  virtual ~Blut() = default;
  virtual void Update_Draw();
};

// Appends an enemy to Gegnerlist (keeping its link for removal).
void AddGegner(const std::shared_ptr<Gegner>& g);
// Spills count particles at (x, y) into BlutList. While blood is off nothing is kept: the
// particles would never move or leave the list, which would only grow.
void SpillBlood(float x, float y, int count);

// Tints by enemy level: green for level 0, red from level 10 on (channels clamp at 0..255).
void SetLevelTint(double level);

void UpdateGegner();
void DrawGegner();
void Blood();

}  // namespace quorvel
