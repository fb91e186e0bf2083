// The tower table: name, description, damage line and price of each of the eleven kinds, and the
// factory that turns a kind id into a new tower.
#pragma once
#include <array>
#include <memory>
#include <string>

namespace velmora {

class TTower;

class TTowerType {
 public:
  static constexpr int TOWERCOUNT = 11;
  static constexpr int TOWER_BASIC = 0;
  static constexpr int TOWER_FREEZE = 1;
  static constexpr int TOWER_POISON = 2;
  static constexpr int TOWER_SPLASH = 3;
  static constexpr int TOWER_WEAKEN = 4;
  static constexpr int TOWER_FOCUS = 5;
  static constexpr int TOWER_MAGNETIC = 6;
  static constexpr int TOWER_CARRIER = 7;
  static constexpr int TOWER_CHAMELEON = 8;
  static constexpr int TOWER_VULCAN = 9;
  static constexpr int TOWER_BLACKHOLE = 10;

  std::string name;
  std::string description;
  std::string damage;  // a display text; may be empty
  int cost = 0;

  static std::array<std::shared_ptr<TTowerType>, TOWERCOUNT> info;
  static bool _init;

  // Fills the table the first time; later calls return at once.
  static void init();
  // The entry of kind id 0..10; none for any other id.
  static std::shared_ptr<TTowerType> getInfo(int id);
  // A new tower of the kind, with its cost, already in TTower::list; none for an unknown id.
  static std::shared_ptr<TTower> CreateTower(int id);
};

}  // namespace velmora
