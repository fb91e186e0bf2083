// All eleven tower kinds fighting one wave on a small winding map, updated and drawn frame by
// frame as the game screen does: every kind gets to do its work, and every enemy ends either
// killed or leaked. (Run the test binary with a real display to watch the scene.)
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "towers/basic_tower.h"
#include "towers/black_hole_tower.h"
#include "towers/carrier_tower.h"
#include "towers/chameleon_tower.h"
#include "towers/effect_towers.h"
#include "towers/focus_tower.h"
#include "towers/splash_tower.h"
#include "towers/tower_type.h"
#include "towers/vulcan_tower.h"
#include "world_fixture.h"

namespace velmora {
namespace {

// Four corridors joined alternately at their ends; build slots everywhere else.
const std::vector<std::string> WINDING = {
    "oooooooooooo",  //
    "o##########o",  //
    "oooooooooo#o",  //
    "oooooooooo#o",  //
    "o##########o",  //
    "o#oooooooooo",  //
    "o#oooooooooo",  //
    "o##########o",  //
    "oooooooooo#o",  //
    "oooooooooo#o",  //
    "o##########o",  //
    "oooooooooooo",  //
};

// A tower kind and the two coordinates passed to setTower as they stand.
struct Placement {
  int kind, l, r;
};
const std::vector<Placement> TOWERS = {
    {TTowerType::TOWER_BASIC, 2, 2},      {TTowerType::TOWER_FREEZE, 2, 5},
    {TTowerType::TOWER_POISON, 2, 8},     {TTowerType::TOWER_SPLASH, 6, 3},
    {TTowerType::TOWER_WEAKEN, 6, 6},     {TTowerType::TOWER_FOCUS, 6, 9},
    {TTowerType::TOWER_MAGNETIC, 8, 2},   {TTowerType::TOWER_CARRIER, 8, 5},
    {TTowerType::TOWER_CHAMELEON, 8, 8},  {TTowerType::TOWER_VULCAN, 5, 10},
    {TTowerType::TOWER_BLACKHOLE, 11, 6},
};

class AllTowersSceneTest : public testworld::WorldTest {};

// The order matters: the map and display come first, then the credits, then the path, which must
// pass checkPath before any tower is built.
TEST_F(AllTowersSceneTest, ElevenKindsFightOneWave) {
  MakeMap(WINDING);
  OpenDisplay();
  // Enough credits that no placement can fail for lack of money.
  map->credits = 100000;
  AddPath("winding", 1, 1, 10, 1);
  ASSERT_TRUE(map->checkPath());
  for (const Placement& p : TOWERS) {
    // Every placement must be accepted. On failure, the kind is printed.
    ASSERT_EQ(map->setTower(p.kind, p.l, p.r), TTileMap::BUILD_OK) << p.kind;
  }
  // Eight colours, so that every tower's colour matters somewhere.
  const std::vector<std::pair<std::string, uint32_t>> kinds = {
      {"res/enemy_grub.png", 0xFFFF3030},  {"res/enemy_runner.png", 0xFFFFD800},
      {"res/enemy_beetle.png", 0xFF3050FF}, {"res/enemy_wisp.png", 0xFFFFFFFF},
      {"res/enemy_shade.png", 0xFF303030}, {"res/enemy_slime.png", 0xFF00FF00},
      {"res/enemy_ember.png", 0xFFFF00FF}, {"res/enemy_titan.png", 0xFF8822FF},
  };
  auto wave = TWave::Create("all kinds", 100);
  for (size_t i = 0; i < kinds.size(); ++i) {
    const std::string name = "kind" + std::to_string(i);
    MakeKind(name, kinds[i].second, 300, 0.0025, 5, kinds[i].first);
    // Five enemies of each of the eight kinds give the 40 spawned enemies checked at the end.
    wave->addSpawner(TSpawner::Create(name, "winding", 5, 400.0 * i, 1600));
  }

  std::map<int, bool> worked;  // by kind id
  // Once a kind is marked as having worked, it stays marked. Later frames can only add to the
  // record, never clear it.
  auto note = [&](int kind, bool did) { worked[kind] = worked[kind] || did; };
  const auto running = TWave::getNextWave();
  bool spawning = true;
  // Runs at most 2500 frames of 16 ms each, stopping early once the wave has finished spawning and
  // no enemy is left.
  for (int frame = 0; frame < 2500 && (spawning || !TEnemy::list.IsEmpty()); ++frame) {
    // The wave is processed only until it reports that it is finished, and never again after that.
    if (spawning) spawning = !running->process(16, *map);
    // Each frame runs in the same order: update the map, clear the screen, draw, and show the
    // frame.
    map->process(16);
    platform::Cls();
    map->draw();
    platform::Flip(false);
    // After every frame, each tower is checked for a field that changes only while it works. For a
    // carrier, any one of its fighters firing is enough.
    for (const auto& tower : TTower::list) {
      if (auto* t = dynamic_cast<TBasicTower*>(tower.get())) note(0, t->nextShot > 50);
      if (auto* t = dynamic_cast<TFreezeTower*>(tower.get())) note(1, t->nextShot > 50);
      if (auto* t = dynamic_cast<TPoisonTower*>(tower.get())) note(2, t->nextShot > 50);
      if (auto* t = dynamic_cast<TSplashTower*>(tower.get())) note(3, t->nextShot > 50);
      if (auto* t = dynamic_cast<TWeakenTower*>(tower.get())) note(4, t->drawShot > 0);
      if (auto* t = dynamic_cast<TFocusTower*>(tower.get())) note(5, t->targetDuration > 1000);
      if (auto* t = dynamic_cast<TMagneticTower*>(tower.get())) note(6, t->nextShot > 50);
      if (auto* t = dynamic_cast<TCarrierTower*>(tower.get())) {
        for (const auto& fighter : t->fighters) note(7, fighter->drawShot > 0);
      }
      if (auto* t = dynamic_cast<TChameleonTower*>(tower.get())) note(8, t->drawShot > 0);
      if (auto* t = dynamic_cast<TVulcanTower*>(tower.get())) note(9, t->state == 2);
      if (auto* t = dynamic_cast<TBlackHoleTower*>(tower.get())) note(10, t->killingSpree > 0);
    }
  }
  // Every placed kind must have been seen working at least once during the run.
  for (const Placement& p : TOWERS) {
    EXPECT_TRUE(worked[p.kind]) << TTowerType::getInfo(p.kind)->name << " never did its work";
  }
  // No enemy may be left alive. Kills plus leaks must add up to the 40 spawned, so none went
  // missing, and more than half must have been killed.
  EXPECT_TRUE(TEnemy::list.IsEmpty());
  EXPECT_EQ(map->totalSpawnedEnemies, 40);
  EXPECT_EQ(map->kills + map->leftThrough, 40);
  EXPECT_GT(map->kills, 20);
  // The chameleon at (8, 8) must have ended with a colour other than opaque white.
  const auto chameleon = std::static_pointer_cast<TChameleonTower>(map->towerObject(8, 8));
  EXPECT_NE(chameleon->color, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace velmora
