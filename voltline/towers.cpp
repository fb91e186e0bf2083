// Towers, shots, lightning, sprite effects and money.
#include "towers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game_map.h"
#include "globals.h"
#include "gui.h"
#include "kind_tables.h"
#include "platform/draw.h"
#include "platform/image.h"
#include "platform/math.h"
#include "platform/random.h"
#include "units.h"

namespace voltline {
namespace {

double Distance(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

// Frame of a rotating tower for each 45-degree sector, counter-clockwise from the right.
constexpr uint8_t kSectorFrame[8] = {5, 4, 3, 2, 1, 0, 7, 6};

}  // namespace

// With ATan2 in degrees and screen y growing downwards, subtracting from 360 makes angles turn
// counter-clockwise on screen, and FMod folds 360 back to 0: a target 10 px straight above gives
// ATan2(-10, 0) = -90, so 450, then 90.
double GetAngle(int x1, int y1, int x2, int y2) {
  return platform::FMod(360 - platform::ATan2(y2 - y1, x2 - x1), 360);
}

// Circles that only touch, at distance exactly r1 + r2, do not count.
uint8_t CirclesCollide(int x1, int y1, int r1, int x2, int y2, int r2) {
  return Distance(x1, y1, x2, y2) < r1 + r2 ? 1 : 0;
}

void AddMoney(int32_t amount) {
  // Money stops at the ends of its 32 bits instead of wrapping: a rich player never turns broke.
  const int64_t sum = int64_t(Globals.Money) + amount;
  Globals.Money = int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
  // The floating text shows the amount asked for, not the clamped change, and it is skipped
  // without a panel while the money still changes.
  auto text = std::make_shared<TInfoText>();
  text->Init(amount);
  if (Globals.PanelFrame) Globals.PanelFrame->AddInfotext(text);
}

// --- towers ---

void TTower::Init(uint8_t x, uint8_t y, uint8_t typ) {
  X = x;
  Y = y;
  SX = TileToScreenX(x, y);
  SY = TileToScreenY(y) - 17;
  Typ = typ;
  // Range, fire rate and extra value are copied from the per-kind tables when the tower is built.
  Range = Globals.TowerRange[typ];
  Firerate = Globals.TowerFirerate[typ];
  ExtraValue = Globals.TowerExtraValue[typ];
}

void TTower::Update() {
  if (Globals.TowerRotates[Typ] == 1) AimTower(*this);
  if (Cooldown > 0) {
    --Cooldown;
  } else if (Cooldown == 0) {
    switch (Typ) {
      case TOWER_GUN: FireGunTower(*this); break;
      case TOWER_SHOCK: FireShockTower(*this); break;
      case TOWER_TESLA: FireTeslaTower(*this); break;
      default: break;
    }
  }
}

void TTower::Render() const { platform::DrawImage(TowerSheet(Typ), SX, SY, Frame); }

void TTower::CheckIfClicked() {
  // The click area is centred on SX + 32, SY + 42, the same point the tower aims and measures
  // range from; with radii 20 and 2, a click closer than 22 px selects.
  if (CirclesCollide(SX + 32, SY + 42, 20, Globals.CursorX, Globals.CursorY, 2)) {
    Globals.SelectionMode = SELECT_TOWER;
    Globals.SelectedTower = shared_from_this();
  }
}

void PlaceTower() {
  const uint8_t column = Globals.CurrentMap->GetTileC(Globals.CursorX, Globals.CursorY, 1);
  const uint8_t row = Globals.CurrentMap->GetTileC(Globals.CursorX, Globals.CursorY, 2);
  TTile* tile = Globals.CurrentMap->TileAt(column, row);
  // A click off the map gives no tile, and an unbuildable tile is left alone; in both cases
  // nothing is charged.
  if (!tile || tile->CanBuildTower != 1) return;
  auto tower = std::make_shared<TTower>();
  tower->Init(column, row, Globals.BuildType);
  Globals.CurrentMap->AddTower(tower);
  // Clearing the flag keeps a second tower off this tile.
  tile->CanBuildTower = 0;
  Globals.SelectionMode = SELECT_NONE;
  AddMoney(-Globals.TowerPrice[Globals.BuildType]);
}

std::shared_ptr<TUnit> GetNearestUnit(const TTower& tower) {
  std::shared_ptr<TUnit> nearest;
  // Only a unit within Range can replace this start value, so nullptr comes back when none is in
  // range.
  int best = 999999;
  for (const auto& unit : Globals.CurrentMap->Units) {
    const int d = platform::ToInt(
        Distance(tower.SX + 32, tower.SY + 42, double(unit->X) + 32, double(unit->Y) + 32));
    // Strict < keeps the earlier unit in list order on equal distances, while the range test
    // includes the boundary.
    if (d < best && d <= tower.Range) {
      nearest = unit;
      best = d;
    }
  }
  return nearest;
}

double GetTargetAngle(const TTower& tower) {
  const auto unit = GetNearestUnit(tower);
  // Real angles lie in [0, 360), so -1 cannot clash with one.
  if (!unit) return -1;
  return GetAngle(tower.SX + 32, tower.SY + 42, platform::ToInt(unit->X + 32),
                  platform::ToInt(unit->Y + 32));
}

void AimTower(TTower& tower) {
  const double a = GetTargetAngle(tower);
  // Without a target the tower falls back to the frame it showed before its latest aim.
  if (a <= -1) {
    tower.Frame = tower.LastFrame;
    return;
  }
  // Snaps down to a 45-degree sector: 100 degrees gives 90, index 2, frame 3. The % 360 turns a
  // 360 from ToInt back into sector 0, keeping the index within 0..7.
  const int sector = ((platform::ToInt(a) / 45) * 45) % 360;
  tower.LastFrame = tower.Frame;
  tower.Frame = kSectorFrame[sector / 45];
}

void FireGunTower(TTower& tower) {
  const double a = GetTargetAngle(tower);
  if (a <= -1) return;
  // The smoke sits in the sector's direction, 30 px across and 25 px vertically from the aim
  // point; Sin is subtracted because screen y grows downwards.
  const double sector = platform::ToInt(a / 45) * 45;
  auto smoke = std::make_shared<TEffect>();
  smoke->Init(platform::ToInt(tower.SX + 32 + platform::Cos(sector) * 30),
              platform::ToInt(tower.SY + 42 - platform::Sin(sector) * 25), EFFECT_SMOKE, 1);
  Globals.CurrentMap->AddEffect(smoke);
  auto shot = std::make_shared<TShot>();
  shot->Init(float(tower.SX + 32), float(tower.SY + 42), tower.shared_from_this(),
             GetNearestUnit(tower));
  Globals.CurrentMap->AddShot(shot);
  tower.Cooldown = tower.Firerate;
}

void FireShockTower(TTower& tower) {
  bool hit = false;
  for (const auto& unit : Globals.CurrentMap->Units) {
    // This test measures between the top-left corners of tower and unit and leaves out the
    // boundary.
    const int d = platform::ToInt(Distance(tower.SX, tower.SY, unit->X, unit->Y));
    if (d < tower.Range) {
      // Every unit in range gets the same freeze time, replacing what it had left.
      unit->ShockedTime = tower.ExtraValue;
      tower.Cooldown = tower.Firerate;
      hit = true;
    }
  }
  // With no unit in range there is no ring and no cooldown, so the tower checks again next frame.
  if (hit) {
    auto ring = std::make_shared<TEffect>();
    // Range 130 gives a ring scale of 10.
    ring->Init(tower.SX + 32, tower.SY + 36, EFFECT_SHOCK, float(tower.Range / 13.0));
    Globals.CurrentMap->AddEffect(ring);
  }
}

void FireTeslaTower(TTower& tower) {
  const auto unit = GetNearestUnit(tower);
  if (!unit) return;
  auto zarvek = std::make_shared<TZarvek>();
  zarvek->Init(tower.SX + 32, tower.SY + 16, platform::ToInt(unit->X + 32),
               platform::ToInt(unit->Y + 32));
  Globals.CurrentMap->Zarveks.AddLast(zarvek);
  // Damage lands at once; the lightning is only drawn.
  unit->GetDamage(tower.ExtraValue);
  // Like the other towers it waits Firerate frames, so its data and reload pie mean something.
  tower.Cooldown = tower.Firerate;
}

// --- shots ---

void TShot::Init(float x, float y, std::shared_ptr<TTower> source, std::shared_ptr<TUnit> target) {
  X = x;
  Y = y;
  Source = std::move(source);
  Target = std::move(target);
}

void TShot::Update() {
  if (!Target) {
    Explode();
    return;
  }
  // The angle is recomputed each frame, so the shot follows a moving target.
  Angle = float(GetAngle(platform::ToInt(X), platform::ToInt(Y), platform::ToInt(Target->X + 32),
                         platform::ToInt(Target->Y + 32)));
  // Fifteen 1 px steps give 15 px a frame while testing every pixel, so the 20 px box cannot be
  // jumped over.
  for (int step = 0; step < 15; ++step) {
    X += float(platform::Cos(Angle));
    Y -= float(platform::Sin(Angle));
    if (HitTarget()) {
      Explode();
      // If the target already died, GetDamage ignores the hit, so the shot explodes but pays no
      // second reward.
      Target->GetDamage(Source->ExtraValue);
      return;
    }
  }
}

void TShot::Render() const {
  platform::DrawLine(X, Y, X + platform::Cos(Angle), Y - platform::Sin(Angle));
}

bool TShot::HitTarget() const {
  const int tx = platform::ToInt(Target->X + 20);
  const int ty = platform::ToInt(Target->Y + 20);
  // The hit box is the square 20 to 40 px in from the unit's top-left corner, edges included.
  return tx <= X && X <= tx + 20 && ty <= Y && Y <= ty + 20;
}

void TShot::Explode() {
  Del = 1;
  auto explosion = std::make_shared<TEffect>();
  explosion->Init(platform::ToInt(X), platform::ToInt(Y), EFFECT_EXPLOSION, 1);
  Globals.CurrentMap->AddEffect(explosion);
}

// --- lightning ---

void TZarvek::Init(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  X1 = x1;
  Y1 = y1;
  X2 = x2;
  Y2 = y2;
}

void TZarvek::Update() {
  const double angle = GetAngle(X1, Y1, X2, Y2);
  // Nine guided segments each a tenth of the distance: at 200 px they are 20 px long, and the last
  // segment closes the gap.
  const int len = platform::ToInt(Distance(X1, Y1, X2, Y2)) / 10;
  for (int bolt = 0; bolt < 3; ++bolt) {
    for (int s = 0; s < 10; ++s) {
      // Each segment starts where the previous one of the same bolt ended, so s must run upwards.
      const int sx = s == 0 ? X1 : LineCoords[s - 1][2][bolt];
      const int sy = s == 0 ? Y1 : LineCoords[s - 1][3][bolt];
      int ex, ey;
      if (s < 9) {
        const int r1 = platform::Rand(-20, 20);
        const int r2 = platform::Rand(-20, 20);
        // x and y get separate random turns of up to 20 degrees, bending the bolt.
        ex = platform::ToInt(sx + platform::Cos(angle + r1) * len);
        ey = platform::ToInt(sy - platform::Sin(angle + r2) * len);
      } else {
        ex = X2 + platform::Rand(-10, 10);
        ey = Y2 + platform::Rand(-10, 10);
      }
      LineCoords[s][0][bolt] = sx;
      LineCoords[s][1][bolt] = sy;
      LineCoords[s][2][bolt] = ex;
      LineCoords[s][3][bolt] = ey;
    }
  }
}

void TZarvek::Render() const {
  for (int bolt = 0; bolt < 3; ++bolt) {
    // Each bolt gets a random shade from pure blue (c = 0) to white (c = 255), redrawn each frame.
    const int c = platform::Rand(0, 255);
    platform::SetColor(c, c, 255);
    for (int s = 0; s < 10; ++s) {
      platform::DrawLine(LineCoords[s][0][bolt], LineCoords[s][1][bolt], LineCoords[s][2][bolt],
                         LineCoords[s][3][bolt]);
    }
  }
  platform::SetColor(255, 255, 255);
}

// --- effects ---

void TEffect::Init(int x, int y, uint8_t typ, float scale) {
  X = float(x);
  Y = float(y);
  Typ = typ;
  Scale = scale;
  Time = 0;
  Frame = 0;
  Del = 0;
}

void TEffect::Update() {
  switch (Typ) {
    case EFFECT_SMOKE:
      Time += 0.25f;
      Y -= 0.5f;
      break;
    case EFFECT_EXPLOSION: Time += 1.0f; break;
    case EFFECT_SHOCK: Time += 1.5f; break;
    default: break;
  }
  const int frames = Globals.EffectFrames[Typ];
  // Frame advances once per 2 units of Time: smoke needs 8 updates per frame, explosions 2.
  Frame = uint8_t(platform::ToInt(platform::FMod(Time / 2.0, frames)));
  // An unknown type never advances Time, so it stays on frame 0.
  if (Frame == frames - 1) Del = 1;
}

void TEffect::Render() const {
  // Scale goes back to 1 so later images are not scaled.
  platform::SetScale(Scale, Scale);
  platform::DrawImage(Globals.EffectImages[Typ], X, Y, Frame);
  platform::SetScale(1, 1);
}

}  // namespace voltline
