// Units walking their ways, turning at waypoints, leaking and dying; waves spawning them.
#include "units.h"

#include <algorithm>
#include <cmath>

#include "game.h"
#include "game_map.h"
#include "globals.h"
#include "kind_tables.h"
#include "platform/image.h"
#include "platform/math.h"
#include "platform/text.h"
#include "towers.h"

namespace voltline {

void TWaypoint::Init(uint8_t x, uint8_t y, uint8_t dir) {
  X = x;
  Y = y;
  Direction = dir;
}

void TWay::Init(uint8_t nr) {
  Points = platform::ObjectList<TWaypoint>();
  NR = nr;
}

void TWay::AddPoint(std::shared_ptr<TWaypoint> p) { Points.AddLast(std::move(p)); }

// The map argument is unused. The way needs at least one point, since its first point gives the
// start position and direction.
void TUnit::Init(TGameMap* /*map*/, std::shared_ptr<TWay> way, uint8_t typ) {
  Way = std::move(way);
  LastPoint = Way->Points.First();
  LastPointNr = 0;
  NextPoint = GetNextPoint();
  X = float(TileToScreenX(LastPoint->X, LastPoint->Y));
  Y = float(TileToScreenY(LastPoint->Y));
  Typ = typ;
  AnimationStyle = Globals.UnitAnimStyle[typ];
  Direction = LastPoint->Direction;
  Frame = ConvertDirToFrame(Direction);
  Speed = Globals.UnitSpeed[typ];
  Hitpoints = MaxHitpoints = Globals.UnitHitpoints[typ];
  Reward = Globals.UnitReward[typ];
}

std::shared_ptr<TWaypoint> TUnit::GetNextPoint() const {
  if (size_t(LastPointNr) + 1 < Way->Points.Count()) {
    return Way->Points.ValueAtIndex(size_t(LastPointNr) + 1);
  }
  return nullptr;
}

void TUnit::Update() {
  // A shocked unit freezes completely: no movement, waypoint check or animation time.
  if (ShockedTime > 0) {
    --ShockedTime;
    return;
  }
  CheckCollisions();
  // Reaching the last waypoint flags the unit, which must not move after that.
  if (Del != 0) return;
  // After a turn Turntime is set to 1 and rises to 2 in the same update, then on to 5, so the unit
  // stands still for four updates before the settled frame is set.
  if (Turntime == 0) {
    Move();
  } else {
    ++Turntime;
  }
  ++Time;
  if (Turntime == 5) {
    Turntime = 0;
    Frame = ConvertDirToFrame(Direction);
  }
}

void TUnit::Render() const {
  if (AnimationStyle == 0) {
    // Style 0 bobs 1 px every 10 ticks; style 1 steps through four rows of eight frames.
    platform::DrawImage(UnitSheet(Typ), X, Y + (Time / 10) % 2, Frame);
  } else if (AnimationStyle == 1) {
    platform::DrawImage(UnitSheet(Typ), X, Y, Frame + ((Time / 10) % 4) * 8);
  }
}

void TUnit::Move() {
  X += ConvertDirToXSpeed(Direction);
  Y += ConvertDirToYSpeed(Direction);
}

void TUnit::CheckCollisions() {
  if (!IsOnNextPoint()) return;
  // Snapping onto the waypoint removes drift from the float steps.
  X = float(TileToScreenX(NextPoint->X, NextPoint->Y));
  Y = float(TileToScreenY(NextPoint->Y));
  Direction = NextPoint->Direction;
  Turntime = 1;
  // In-between frame for the turn.
  const uint8_t oldFrame = ConvertDirToFrame(LastPoint->Direction);
  const uint8_t newFrame = ConvertDirToFrame(NextPoint->Direction);
  // From DOWN_RIGHT (6) to UP_RIGHT (4), 6 == 4 + 2 gives frame 5; from DOWN_LEFT (0) to
  // DOWN_RIGHT (6) the step lands on 7.
  if (oldFrame == newFrame + 2) {
    --Frame;
  } else {
    ++Frame;
    if (oldFrame == 0 && newFrame == 6) Frame = 7;
  }
  // The eight frames go round: a second turn in place (a waypoint repeated on its tile) steps
  // on from 7 to 0 rather than past the end of the sheet.
  Frame %= 8;
  LastPoint = NextPoint;
  ++LastPointNr;
  NextPoint = GetNextPoint();
  // No waypoint left means the unit reached the end.
  if (!NextPoint) DoDamage();
}

bool TUnit::IsOnNextPoint() const {
  if (!NextPoint) return false;
  const double dx = double(X) - TileToScreenX(NextPoint->X, NextPoint->Y);
  const double dy = double(Y) - TileToScreenY(NextPoint->Y);
  // The unit arrives once it is closer than Speed px to the waypoint's screen position.
  return std::sqrt(dx * dx + dy * dy) < Speed;
}

uint8_t TUnit::ConvertDirToFrame(uint8_t dir) {
  switch (dir) {
    case DIR_UP_LEFT: return 2;
    case DIR_UP_RIGHT: return 4;
    case DIR_DOWN_LEFT: return 0;
    case DIR_DOWN_RIGHT: return 6;
    default: return 0;
  }
}

float TUnit::ConvertDirToXSpeed(double dir) const {
  // Odd directions go right: 1 and 3 give +Speed, 0 and 2 give -Speed.
  return float(platform::FMod(dir, 2) * 2 - 1) * Speed;
}

float TUnit::ConvertDirToYSpeed(double dir) const {
  // Directions 0 and 1 go up, 2 and 3 down, at half the x speed.
  return float(platform::Floor(platform::ToInt(dir) / 2) * 2 - 1) * Speed / 2;
}

void TUnit::GetDamage(int32_t amount) {
  // A flagged unit takes no more damage, so its reward is paid once.
  if (Del == 1) return;
  Hitpoints -= amount;
  if (Hitpoints <= 0) Die();
}

void TUnit::Die() {
  AddMoney(Reward);
  Del = 1;
}

void TUnit::DoDamage() {
  Del = 1;
  --Globals.Lives;
  // Defeat shows only when Lives reaches exactly 0.
  if (Globals.Lives == 0) ShowDefeat();
}

void TWave::Init(TGameMap* map) {
  Map = map;
  Units = platform::ObjectList<std::string>();
}

void TWave::Enable() { Active = 1; }

void TWave::Update() {
  // The cooldown set at a spawn, for example 50 for Speed 1 from (300 - 100) / 4, is decremented
  // in the same update, so the next spawn comes 50 updates later.
  if (CreationCooldown == 0) SpawnUnits();
  --CreationCooldown;
}

void TWave::SpawnUnits() {
  // Each call spawns one unit per way, with kinds taken from the front of the list. The wave flags
  // itself on the first call that finds the list empty.
  for (const auto& way : Map->Ways) {
    if (Units.IsEmpty()) {
      Del = 1;
      return;
    }
    const int kind = platform::TextToInt(*Units.RemoveFirst());
    auto unit = std::make_shared<TUnit>();
    unit->Init(Map, way, uint8_t(kind));
    Map->AddUnit(unit);
    // A unit faster than 2.96 would give a cooldown below 1, which the countdown never meets
    // again: the wave would stop for good.
    CreationCooldown = std::max(1, platform::ToInt((300 - double(unit->Speed) * 100) / 4));
  }
}

}  // namespace voltline
