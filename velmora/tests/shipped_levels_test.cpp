// The five shipped levels: each loads, plans every path and resolves every spawn; played without
// a single tower, each is lost as its leak limits say, and the world keeps its books straight
// (every enemy in exactly one collision cell after every update, every release counted once).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/stream.h"
#include "towers/tower_type.h"
#include "world_fixture.h"
#include "xml/xml_reader.h"

namespace velmora {
namespace {

using testworld::WorldTest;

struct Shipped {
  std::string file;
  int side;   // map rows and columns
  int paths;
};

// The level files as the level list names them.
std::vector<std::string> ListedLevels() {
  platform::Stream stream = platform::ReadFile("res/levelreihenfolge.xml");
  EXPECT_TRUE(stream);
  const auto document = TXMLReader::ReadXMLDocument(stream);
  std::vector<std::string> files;
  const auto list = document->children.First();
  if (list) {
    for (const auto& entry : list->children) files.push_back(entry->getValue("file"));
  }
  return files;
}

const std::vector<Shipped>& Levels() {
  static const std::vector<Shipped> levels = {{"level/level1.xml", 12, 1},
                                              {"level/level2.xml", 14, 1},
                                              {"level/level3.xml", 16, 2},
                                              {"level/level4.xml", 20, 2},
                                              {"level/level5.xml", 24, 3}};
  return levels;
}

class ShippedLevels : public WorldTest {
 protected:
  // Every live enemy sits in exactly one collision cell, the one under it; no cell holds anyone
  // else.
  void ExpectEachEnemyInOneCell(int update) {
    size_t entries = 0;
    for (int l = 0; l < map->LSIZE; ++l) {
      for (int r = 0; r < map->RSIZE; ++r) entries += map->collision(l, r).size();
    }
    ASSERT_EQ(entries, TEnemy::list.Count()) << "update " << update;
    for (const auto& enemy : TEnemy::list) {
      const auto& cell = map->collision(platform::ToInt(enemy->l), platform::ToInt(enemy->r));
      ASSERT_EQ(std::count(cell.begin(), cell.end(), enemy), 1) << "update " << update;
    }
  }

  static int Releases(const TWave& wave) {
    int amount = 0;
    for (const auto& spawner : wave.spawner) amount += spawner->amount;
    return amount;
  }
};

TEST_F(ShippedLevels, TheLevelListNamesTheFiveLevels) {
  std::vector<std::string> expected;
  for (const Shipped& level : Levels()) expected.push_back(level.file);
  EXPECT_EQ(ListedLevels(), expected);
}

TEST_F(ShippedLevels, EveryLevelLoadsPlansEveryPathAndResolvesEverySpawn) {
  for (const Shipped& level : Levels()) {
    SCOPED_TRACE(level.file);
    if (map) map->remove();
    map = TTileMap::Create(level.file);
    EXPECT_EQ(map->RSIZE, level.side);
    EXPECT_EQ(map->LSIZE, level.side);
    EXPECT_GE(map->credits, 200);
    EXPECT_TRUE(map->leftThroughTolleranceAbsolute > 0 || map->leftThroughTolleranceRelative > 0);
    EXPECT_TRUE(map->checkPath());
    EXPECT_EQ(static_cast<int>(TPath::list.Count()), level.paths);
    for (const auto& path : TPath::list) {
      SCOPED_TRACE(path->id);
      ASSERT_FALSE(path->path->empty());
      EXPECT_EQ(path->path->front(), (TCell{path->startR, path->startL}));
      EXPECT_EQ(path->path->back(), (TCell{path->endR, path->endL}));
      for (const TCell& cell : *path->path) {
        EXPECT_NE(map->fieldoptions(cell[0], cell[1]) & TTileMap::FIELDOPTION_ISPASSABLE, 0);
      }
    }
    EXPECT_GE(TWave::list.Count(), 6u);
    EXPECT_LE(TWave::list.Count(), 15u);
    for (const auto& wave : TWave::list) {
      EXPECT_FALSE(wave->spawner.IsEmpty()) << wave->displayname;
      for (const auto& spawner : wave->spawner) {
        EXPECT_TRUE(spawner->enemy) << wave->displayname;
        EXPECT_TRUE(spawner->path) << wave->displayname;
        EXPECT_GT(spawner->msbetween, 0);
        EXPECT_GT(spawner->amount, 0);
      }
    }
    EXPECT_EQ(TEnemyTemplate::map.Count(), 8u);
    for (const auto& [name, kind] : TEnemyTemplate::map) {
      EXPECT_GT(kind->hp, 0) << name;
      EXPECT_GT(kind->speed, 0) << name;
      EXPECT_TRUE(kind->image) << name;
    }
  }
}

// Level 1 without towers, as the game screen runs it in 25 ms frames: the first wave leaks all
// grubs, the second brings the tenth leak and with it the end. After that no wave is run any
// more, and the enemies already out walk on and leak too.
TEST_F(ShippedLevels, LevelOneWithoutTowersIsLostAtItsTenthLeak) {
  map = TTileMap::Create("level/level1.xml");
  ASSERT_EQ(map->leftThroughTolleranceAbsolute, 10);
  const int startCredits = map->credits;
  std::shared_ptr<TWave> wave = TWave::getNextWave();
  const int firstReward = wave->credits;
  int wavesDone = 0, update = 0;
  while (!map->gameover && update < 100000) {
    const bool done = wave->process(25, *map);
    map->process(25);
    ExpectEachEnemyInOneCell(++update);
    if (HasFatalFailure()) return;
    if (!map->gameover && done && TEnemy::list.IsEmpty()) {
      map->credits += wave->credits;
      ++wavesDone;
      wave = TWave::getNextWave();
      ASSERT_TRUE(wave);
    }
  }
  ASSERT_TRUE(map->gameover);
  EXPECT_EQ(map->leftThrough, 10);
  EXPECT_EQ(wavesDone, 1);
  EXPECT_EQ(map->credits, startCredits + firstReward);
  EXPECT_EQ(map->kills, 0);
  EXPECT_EQ(map->points, 0);

  // The world runs on under the loss box; the rest of those already out leak as well.
  const int spawned = map->totalSpawnedEnemies;
  EXPECT_GT(spawned, 10);
  for (int i = 0; i < 2000 && !TEnemy::list.IsEmpty(); ++i) {
    map->process(25);
    ExpectEachEnemyInOneCell(++update);
    if (HasFatalFailure()) return;
  }
  EXPECT_TRUE(TEnemy::list.IsEmpty());
  EXPECT_EQ(map->leftThrough, spawned);
  EXPECT_TRUE(map->gameover);
}

// Level 1 is meant to be won with its start credits and basic towers alone. A simple player:
// in every build phase it spends what it has on basic towers, first lining the maze so that the
// way winds through it, then on the build slots beside the way; during the waves it only
// watches. Played in 25 ms frames with the build phases skipped (no tower needs them).
TEST_F(ShippedLevels, LevelOneIsWonWithBasicTowersAlone) {
  map = TTileMap::Create("level/level1.xml");
  const std::vector<TCell> plan = {
      // Walls across the maze, each leaving one gap on alternating sides.
      {3, 4}, {3, 5}, {5, 7}, {5, 6}, {5, 5}, {5, 4}, {7, 5}, {7, 6},
      // The build slots beside the way and around the maze.
      {8, 4}, {8, 6}, {1, 4}, {1, 6}, {4, 2}, {4, 8}, {6, 2}, {6, 8}, {2, 3}, {2, 7},
      {9, 4}, {9, 6}, {0, 4}, {0, 6}, {3, 3}, {3, 7}, {7, 3}, {7, 7}, {10, 4}, {10, 6}};
  size_t next = 0;
  int waves = 0, update = 0;
  while (const auto wave = TWave::getNextWave()) {
    map->BUILDINGALLOWED = 1;
    while (next < plan.size() && map->credits >= 50) {
      const int result = map->addTower(TTowerType::TOWER_BASIC, plan[next][0], plan[next][1]);
      ASSERT_NE(result, TTileMap::BUILD_TOO_EXPENSIVE);
      ++next;
    }
    map->BUILDINGALLOWED = 0;
    bool done = false;
    while (!(done && TEnemy::list.IsEmpty()) && !map->gameover && update < 100000) {
      done = wave->process(25, *map);
      map->process(25);
      ++update;
    }
    ASSERT_FALSE(map->gameover) << "lost in wave " << waves + 1 << " (" << wave->displayname
                                << ") with " << TTower::list.Count() << " towers";
    map->credits += wave->credits;
    ++waves;
  }
  EXPECT_EQ(waves, 6);
  EXPECT_LT(map->leftThrough, 10);
  EXPECT_GT(map->kills, 0);
}

// Every wave of every level, run without towers in the 250 ms steps of a held Space key and past
// game over: every release the level file asks for is made once and leaks once, none is dropped.
TEST_F(ShippedLevels, EveryReleaseOfEveryLevelIsMadeAndLeaksOnceAtTenfoldSpeed) {
  for (const Shipped& level : Levels()) {
    SCOPED_TRACE(level.file);
    if (map) map->remove();
    map = TTileMap::Create(level.file);
    int expected = 0, update = 0;
    while (const auto wave = TWave::getNextWave()) {
      expected += Releases(*wave);
      bool done = false;
      while (!(done && TEnemy::list.IsEmpty()) && update < 200000) {
        done = wave->process(250, *map);
        map->process(250);
        ExpectEachEnemyInOneCell(++update);
        if (HasFatalFailure()) return;
      }
    }
    EXPECT_EQ(map->totalSpawnedEnemies, expected);
    EXPECT_EQ(map->leftThrough, expected);
    EXPECT_EQ(map->kills, 0);
    EXPECT_TRUE(map->gameover);
  }
}

}  // namespace
}  // namespace velmora
