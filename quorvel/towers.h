// Towers (turrets on single cells that aim at the nearest enemy) and their shots, with the tower
// table that building and the display read.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "globals.h"

namespace quorvel {

struct TurmArt {
  const char* label;      // in the tower drop-down
  const char* priceText;  // in the display and the drop-down
  int32_t price;
  int32_t refund;  // paid back when a stronger tower replaces it
  uint16_t range;  // pixels
  int32_t reload;  // milliseconds
  float damage;
};

inline constexpr int kTurmArten = 5;

// Row of tower type 1..5; other types get an inert row (no range, no damage).
const TurmArt& TurmTabelle(int typ);
// Turret picture of type 1..5 (G1..G5).
const platform::Image& TurmBild(int typ);

struct Turm {
  int32_t x = 0, y = 0;  // top-left of its cell
  uint8_t Typ = 0;
  uint16_t Range = 0;
  int32_t Winkel = 0;  // turret angle in degrees
  std::shared_ptr<Gegner> Ziel;
  int32_t Cooldown = 0;                   // clock time after which it may fire again
  platform::ObjectList<Turm>::Link link;  // place in Turmlist

  static std::shared_ptr<Turm> Create(uint16_t x, uint16_t y, uint8_t Typ);
  virtual ~Turm() = default;
  virtual void Update();
  virtual void Draw();
};

struct Schuss {
  float x = 0, y = 0;
  int32_t winkel = 0;  // moves by (sin, cos) of it: 0 straight down, 90 to the right
  float spd = 0;
  uint8_t Typ = 0;
  platform::ObjectList<Schuss>::Link link;  // place in SchussList

  static std::shared_ptr<Schuss> Create(float x, float y, int32_t winkel, float spd, uint8_t Typ);
  virtual ~Schuss() = default;
  virtual void Update();
  virtual void Draw();
};

void AddTurm(const std::shared_ptr<Turm>& t);
void AddSchuss(const std::shared_ptr<Schuss>& s);

void UpdateTuerme();
void UpdateSchuesse();
void DrawTuerme();
void DrawSchuesse();

}  // namespace quorvel
