// Towers and shots: target choice by truncated distance, aiming, firing on the millisecond clock,
// and shots that fly straight and damage the first enemy they touch.
#include "towers.h"

#include <cmath>

#include "enemies.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/timing.h"

namespace quorvel {

using platform::ToInt;

namespace {

// Rows are indexed by type minus 1 and hold label, price text, price, refund, range in pixels,
// reload in milliseconds and damage per hit. For example, type 1 may fire every 125 ms at enemies
// within 100 px for 0.5 damage.
constexpr TurmArt kTabelle[kTurmArten] = {
    {"Leichtes MG:", "100$", 100, 50, 100, 125, 0.5f},
    {"Doppeltes MG:", "150$", 150, 75, 120, 75, 1.0f},
    {"1. Gen. Laser:", "300$", 300, 150, 150, 100, 7.5f},
    {"2. Gen. Laser:", "500$", 500, 250, 200, 75, 20.0f},
    {"OMFG Laser:", "1000$", 1000, 500, 250, 50, 50.0f},
};
// Returned for any type outside 1..5. Its range of 0 means Turm::Update never finds a target,
// since no distance is below 0, so such a tower never fires.
constexpr TurmArt kUnbekannt = {"", "", 0, 0, 0, 0, 0.0f};

// Pixels a shot moves per Schuss::Update along the (sin, cos) of its angle.
constexpr float kShotSpeed = 5;

}  // namespace

const TurmArt& TurmTabelle(int typ) {
  return typ >= 1 && typ <= kTurmArten ? kTabelle[typ - 1] : kUnbekannt;
}

// Every type other than 1..4, including 0 and values above 5, gets G5.
const platform::Image& TurmBild(int typ) {
  switch (typ) {
    case 1: return Game.G1;
    case 2: return Game.G2;
    case 3: return Game.G3;
    case 4: return Game.G4;
    default: return Game.G5;
  }
}

std::shared_ptr<Turm> Turm::Create(uint16_t x, uint16_t y, uint8_t Typ) {
  auto t = std::make_shared<Turm>();
  t->x = x;
  t->y = y;
  t->Typ = Typ;
  t->Range = TurmTabelle(Typ).range;
  return t;
}

void Turm::Update() {
  const int32_t now = platform::MilliSecs();
  Ziel = nullptr;
  int32_t Weite = Range;
  for (const auto& g : Game.Gegnerlist) {
    const double dx = double(g->x) - x, dy = double(g->y) - y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d < Weite) {
      Ziel = g;
      Weite = ToInt(d);
    }
  }
  // Without a target, Winkel keeps the angle of the last one.
  if (Ziel) {
    const double dx = double(Ziel->x) - x + 32;
    const double dy = double(Ziel->y) - y + 16;
    Winkel = ToInt(platform::ATan2(dx, -dy) + 90);
  }
  // Cooldown starts at 0, so a tower fires as soon as it first has a target, and after that at
  // most once per reload. The shot starts at the cell centre, and its angle of -Winkel - 90 is in
  // Schuss's (sin, cos) convention.
  if (Cooldown < now && Ziel) {
    Cooldown = now + TurmTabelle(Typ).reload;
    AddSchuss(Schuss::Create(float(x + 16), float(y + 16), -Winkel - 90, kShotSpeed, Typ));
  }
}

void Turm::Draw() {
  // Rotation is reset afterwards so that later drawing is not turned.
  if (!NearScreen(float(x + 16), float(y + 16))) return;
  platform::SetColor(255, 255, 255);
  platform::SetRotation(Winkel);
  platform::DrawImage(TurmBild(Typ), x + 16 - Game.ScrollX, y + 16 - Game.ScrollY);
  platform::SetRotation(0);
}

std::shared_ptr<Schuss> Schuss::Create(float x, float y, int32_t winkel, float spd, uint8_t Typ) {
  auto s = std::make_shared<Schuss>();
  s->x = x;
  s->y = y;
  s->winkel = winkel;
  s->spd = spd;
  s->Typ = Typ;
  return s;
}

// The shot moves first and is then checked in order against three cases. It is removed outside the
// map bounds (both ends exclusive, e.g. 800 px when MapWidth is 24), on a cell whose Map value is
// 1, or on touching an enemy's 32x48 box measured from its x, y. Only the first enemy in list
// order is hit.
void Schuss::Update() {
  x = float(x + platform::Sin(winkel) * spd);
  y = float(y + platform::Cos(winkel) * spd);
  if (x <= 0 || x >= (int32_t(Game.MapWidth) + 1) * 32 || y <= 0 ||
      y >= (int32_t(Game.MapHeight) + 1) * 32) {
    link.Remove();
    return;
  }
  if (Game.Map(int(std::floor(x / 32)), int(std::floor(y / 32))) == 1) {
    link.Remove();
    return;
  }
  for (const auto& g : Game.Gegnerlist) {
    if (RectsOverlap(ToInt(x), ToInt(y), 1, 1, ToInt(g->x), ToInt(g->y), 32, 48)) {
      const int n = platform::Rand(3, 5);
      SpillBlood(x, y, n - 1);
      // Only LP is lowered here; the shot does not check whether the enemy is now dead.
      g->LP -= TurmTabelle(Typ).damage;
      link.Remove();
      return;
    }
  }
}

void Schuss::Draw() {
  if (!NearScreen(x, y)) return;
  const float sx = x - Game.ScrollX, sy = y - Game.ScrollY;
  // Types 1-3 draw a short line along the heading (3 px for type 1, 4 px otherwise), type 4 a red
  // 4 px circle, type 5 a blue 6 px circle, and any other type draws nothing.
  if (Typ >= 1 && Typ <= 3) {
    const double len = Typ == 1 ? 3 : 4;
    if (Typ == 1) platform::SetColor(76, 76, 76);
    if (Typ == 2) platform::SetColor(50, 50, 50);
    if (Typ == 3) platform::SetColor(0, 255, 0);
    platform::DrawLine(sx, sy, sx + platform::Sin(winkel) * len, sy + platform::Cos(winkel) * len);
  } else if (Typ == 4) {
    platform::SetColor(255, 0, 0);
    platform::DrawOval(sx - 2, sy - 2, 4, 4);
  } else if (Typ == 5) {
    platform::SetColor(0, 0, 255);
    platform::DrawOval(sx - 3, sy - 3, 6, 6);
  }
}

// The stored link lets an object take itself out of its list, as Schuss::Update does.
void AddTurm(const std::shared_ptr<Turm>& t) { t->link = Game.Turmlist.AddLast(t); }
void AddSchuss(const std::shared_ptr<Schuss>& s) { s->link = Game.SchussList.AddLast(s); }

void UpdateTuerme() {
  for (const auto& t : Game.Turmlist) t->Update();
}

void UpdateSchuesse() {
  for (const auto& s : Game.SchussList) s->Update();
}

void DrawTuerme() {
  for (const auto& t : Game.Turmlist) t->Draw();
}

void DrawSchuesse() {
  for (const auto& s : Game.SchussList) s->Draw();
}

}  // namespace quorvel
