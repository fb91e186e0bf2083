// Towers and their weapons: building, selecting, target choice and aiming, the gun tower's homing
// shots, the shock tower's freezing ring, the tesla tower's lightning, sprite effects and money.
#pragma once
#include <cstdint>
#include <memory>

namespace voltline {

class TUnit;

enum : uint8_t { TOWER_GUN = 1, TOWER_SHOCK = 2, TOWER_TESLA = 3 };
enum : uint8_t { EFFECT_SMOKE = 1, EFFECT_EXPLOSION = 2, EFFECT_SHOCK = 3 };

class TTower : public std::enable_shared_from_this<TTower> {
 public:
  uint8_t X = 0, Y = 0;    // tile column and row
  int32_t SX = 0, SY = 0;  // top-left corner of the tower's image
  uint8_t Typ = 0;
  uint8_t Frame = 0;
  uint8_t LastFrame = 0;
  int32_t Cooldown = 0;
  int32_t Firerate = 0;
  int32_t Range = 0;
  int32_t ExtraValue = 0;
  uint8_t Clicked = 0;

  void Init(uint8_t x, uint8_t y, uint8_t typ);
  void Update();
  void Render() const;
  // Selects this tower when the cursor is on it.
  void CheckIfClicked();
};

class TShot {
 public:
  float X = 0, Y = 0;
  float Angle = 0;  // degrees, direction of flight this frame
  std::shared_ptr<TTower> Source;
  std::shared_ptr<TUnit> Target;
  uint8_t Del = 0;

  void Init(float x, float y, std::shared_ptr<TTower> source, std::shared_ptr<TUnit> target);
  void Update();
  void Render() const;
  bool HitTarget() const;
  void Explode();
};

// One lightning discharge: three jagged bolts of ten segments each.
class TZarvek {
 public:
  int32_t LineCoords[10][4][3] = {};  // [segment][x1, y1, x2, y2][bolt]
  int32_t X1 = 0, Y1 = 0;
  int32_t X2 = 0, Y2 = 0;
  uint8_t Del = 0;

  void Init(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void Update();
  void Render() const;
};

class TEffect {
 public:
  float X = 0, Y = 0;  // centre
  uint8_t Typ = 0;
  float Time = 0;
  uint8_t Frame = 0;
  float Scale = 1;
  uint8_t Del = 0;

  void Init(int x, int y, uint8_t typ, float scale);
  void Update();
  void Render() const;
};

// Builds a tower of kind BuildType on the tile under the cursor, if that tile allows it.
void PlaceTower();

void AimTower(TTower& tower);
void FireGunTower(TTower& tower);
void FireShockTower(TTower& tower);
void FireTeslaTower(TTower& tower);
// The nearest unit within the tower's range (boundary included), or nullptr.
std::shared_ptr<TUnit> GetNearestUnit(const TTower& tower);
// Direction from the tower to its nearest unit in degrees, -1 without one.
double GetTargetAngle(const TTower& tower);

// Changes the money and shows the change as a floating text on the panel.
void AddMoney(int32_t amount);

// Direction from point 1 to point 2 in degrees [0, 360): 0 right, 90 up.
double GetAngle(int x1, int y1, int x2, int y2);
// 1 when the two circles overlap (centres closer than r1 + r2).
uint8_t CirclesCollide(int x1, int y1, int r1, int x2, int y2, int r2);

}  // namespace voltline
