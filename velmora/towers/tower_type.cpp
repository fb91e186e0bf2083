// The tower table and the factory.
#include "towers/tower_type.h"

#include "towers/basic_tower.h"
#include "towers/black_hole_tower.h"
#include "towers/carrier_tower.h"
#include "towers/chameleon_tower.h"
#include "towers/effect_towers.h"
#include "towers/focus_tower.h"
#include "towers/splash_tower.h"
#include "towers/vulcan_tower.h"

namespace velmora {

// One entry per kind, indexed by kind id; empty until init has run.
std::array<std::shared_ptr<TTowerType>, TTowerType::TOWERCOUNT> TTowerType::info;
bool TTowerType::_init = false;

namespace {

// One row per kind, in kind-id order: display texts plus the price given to every new tower.
struct Row {
  const char* name;
  const char* description;
  const char* damage;
  int cost;
};

// Display texts only: the kinds' real numbers live in their own classes.
constexpr Row TABLE[TTowerType::TOWERCOUNT] = {
    {"Basic Tower", "simple, white basic tower", "single shot damage: 10", 50},
    {"Freeze Tower", "freezes enemies so they move slower",
     "single shot damage: 5 and 6 sec +2 slow", 100},
    {"Poison Tower", "poison deals huge damage over time", "single shot damage: 2 + 20 * 4 sec",
     150},
    {"Splash Tower", "Makes huge red splash damage",
     "area damage: 5 on Impact, 10 * 0.5 sec over time", 150},
    {"Weakening Tower", "weakens enemies so other towers make more damage",
     "damage: 2 and 2 sec +4 weakening", 300},
    {"Focus Tower", "high range, good against enemy with high hp",
     "increasing damage as longer this tower focusses one target", 300},
    {"Magnetic Tower", "Slows down everything within range", "", 300},
    {"Carrier Tower", "sends out 3 little multicolored fighters", "Fighters deal 20 dmg per shot",
     1000},
    {"Chameleon Tower", "a tower who slowly changes his color to the most damage making one", "",
     1000},
    {"Vulcan Tower", "a tower who spits pure damage", "pure unfocussed damage", 2500},
    {"Blackhole Tower", "A strong, dark tower",
     "200 Damage + Bonusdamage divided between max 10 enemies", 3500},
};

// Each known id maps to exactly one class; TTower::Make has already appended the tower to
// TTower::list. Any other id gives none and creates nothing.
std::shared_ptr<TTower> makeKind(int id) {
  switch (id) {
    case TTowerType::TOWER_BASIC: return TTower::Make<TBasicTower>();
    case TTowerType::TOWER_FREEZE: return TTower::Make<TFreezeTower>();
    case TTowerType::TOWER_POISON: return TTower::Make<TPoisonTower>();
    case TTowerType::TOWER_SPLASH: return TTower::Make<TSplashTower>();
    case TTowerType::TOWER_WEAKEN: return TTower::Make<TWeakenTower>();
    case TTowerType::TOWER_FOCUS: return TTower::Make<TFocusTower>();
    case TTowerType::TOWER_MAGNETIC: return TTower::Make<TMagneticTower>();
    case TTowerType::TOWER_CARRIER: return TTower::Make<TCarrierTower>();
    case TTowerType::TOWER_CHAMELEON: return TTower::Make<TChameleonTower>();
    case TTowerType::TOWER_VULCAN: return TTower::Make<TVulcanTower>();
    case TTowerType::TOWER_BLACKHOLE: return TTower::Make<TBlackHoleTower>();
    default: return nullptr;
  }
}

}  // namespace

void TTowerType::init() {
  if (_init) return;
  // Row id of TABLE becomes info[id], so TABLE must stay in the order of the TOWER_ ids.
  for (int id = 0; id < TOWERCOUNT; ++id) {
    auto entry = std::make_shared<TTowerType>();
    entry->name = TABLE[id].name;
    entry->description = TABLE[id].description;
    entry->damage = TABLE[id].damage;
    entry->cost = TABLE[id].cost;
    info[static_cast<size_t>(id)] = std::move(entry);
  }
  // Set only after all eleven entries exist.
  _init = true;
}

std::shared_ptr<TTowerType> TTowerType::getInfo(int id) {
  // Ids below 0 or from TOWERCOUNT on give none instead of indexing past the array.
  if (id < 0 || id >= TOWERCOUNT) return nullptr;
  return info[static_cast<size_t>(id)];
}

std::shared_ptr<TTower> TTowerType::CreateTower(int id) {
  auto tower = makeKind(id);
  // The price comes from the table entry, so init must have run first; for id 3 this makes a
  // splash tower costing 150.
  if (tower) tower->cost = getInfo(id)->cost;
  return tower;
}

}  // namespace velmora
