// Units, the ways of waypoints they walk, and the waves that send them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/containers.h"

namespace voltline {

class TGameMap;

// Directions in which a unit leaves a waypoint.
enum : uint8_t { DIR_UP_LEFT = 0, DIR_UP_RIGHT = 1, DIR_DOWN_LEFT = 2, DIR_DOWN_RIGHT = 3 };

class TWaypoint {
 public:
  uint8_t X = 0;  // tile column
  uint8_t Y = 0;  // tile row
  uint8_t Direction = 0;

  void Init(uint8_t x, uint8_t y, uint8_t dir);
};

class TWay {
 public:
  platform::ObjectList<TWaypoint> Points;
  uint8_t NR = 0;

  void Init(uint8_t nr);
  void AddPoint(std::shared_ptr<TWaypoint> p);
};

class TUnit {
 public:
  float X = 0, Y = 0;  // top-left corner of the unit's image
  uint8_t Typ = 0;
  std::shared_ptr<TWay> Way;
  std::shared_ptr<TWaypoint> LastPoint;
  uint8_t LastPointNr = 0;
  std::shared_ptr<TWaypoint> NextPoint;
  uint8_t Direction = 0;
  uint8_t Frame = 0;
  uint8_t AnimationStyle = 0;
  int32_t Time = 0;
  uint8_t Turntime = 0;
  float Speed = 0;
  int32_t ShockedTime = 0;
  uint8_t Del = 0;
  int32_t Hitpoints = 0;
  int32_t MaxHitpoints = 0;
  int32_t Reward = 0;

  void Init(TGameMap* map, std::shared_ptr<TWay> way, uint8_t typ);
  std::shared_ptr<TWaypoint> GetNextPoint() const;
  void Update();
  void Render() const;
  void Move();
  void CheckCollisions();
  bool IsOnNextPoint() const;
  static uint8_t ConvertDirToFrame(uint8_t dir);
  float ConvertDirToXSpeed(double dir) const;
  float ConvertDirToYSpeed(double dir) const;
  void GetDamage(int32_t amount);
  // The unit got through: one life less.
  void DoDamage();
  void Die();
};

class TWave {
 public:
  int32_t CreationCooldown = 0;
  TGameMap* Map = nullptr;  // the map that holds this wave
  platform::ObjectList<std::string> Units;  // kinds still to spawn, as decimal text
  uint8_t Del = 0;
  uint8_t Active = 0;

  void Init(TGameMap* map);
  void Update();
  void SpawnUnits();
  void Enable();
};

}  // namespace voltline
