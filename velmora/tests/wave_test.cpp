// Enemy kinds, the wave queue and the spawners' release times.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game_run.h"
#include "world_fixture.h"

namespace velmora {
namespace {

using testworld::WorldTest;

// 2^-10 cells per ms: lateness x speed is exact, so each release's lateness reads back exactly.
constexpr double SPEED = 1.0 / 1024;

class WaveTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    MakeMap({std::string(200, '#')});
    AddPath("lane", 0, 0, 0, 199);
    ASSERT_TRUE(map->checkPath());
    MakeKind("walker", 0xFFFF0000, 100, SPEED);
  }
};

TEST_F(WaveTest, SpawnersReleaseOnTimeEachAsLateAsItIs) {
  struct Case {
    const char* what;
    double startms;
    int msbetween, amount;
    double dt;
    std::map<int, std::vector<double>> releases;  // step -> latenesses, ascending
    int finishStep;
    int released;
  };
  const std::vector<Case> cases = {
      {"one a second, 25 ms frames", 0, 1000, 3, 25, {{1, {25}}, {40, {0}}, {80, {0}}}, 121, 3},
      {"30 ms frames", 0, 100, 4, 30, {{1, {30}}, {4, {20}}, {7, {10}}, {10, {0}}}, 14, 4},
      {"250 ms steps (Space)", 0, 100, 5, 250, {{1, {50, 150, 250}}, {2, {100, 200}}}, 3, 5},
      {"250 ms steps, a later start", 500, 100, 3, 250, {{3, {50, 150, 250}}}, 4, 3},
      {"250 ms steps jumping past the end", 0, 100, 7, 250,
       {{1, {50, 150, 250}}, {2, {0, 100, 200}}, {3, {150}}}, 3, 7},
      {"one step over the whole window", 0, 100, 5, 1000, {{1, {600, 700, 800, 900, 1000}}}, 1, 5},
      {"one step over the only release", 0, 100, 1, 250, {{1, {250}}}, 1, 1},
      {"nothing to release", 100, 100, 0, 25, {}, 5, 0},
      // Its window was over before the wave began: the first step finishes it, releasing none
      // (the loader refuses such a start; the spawner owes nothing either way).
      {"a start long before 0", -100000, 100, 1000, 25, {}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TEnemy::removeAll();
    const auto spawner = TSpawner::Create("walker", "lane", c.amount, c.startms, c.msbetween);
    std::map<int, std::vector<double>> seen;
    int finished = 0;
    for (int step = 1; step <= 400 && finished == 0; ++step) {
      const size_t before = TEnemy::list.Count();
      if (spawner->process(c.dt, *map)) finished = step;
      size_t index = 0;
      for (const auto& enemy : TEnemy::list) {
        if (index++ >= before) seen[step].push_back(enemy->progress / SPEED);
      }
      std::sort(seen[step].begin(), seen[step].end());
      if (seen[step].empty()) seen.erase(step);
    }
    EXPECT_EQ(seen, c.releases);
    EXPECT_EQ(finished, c.finishStep);
    EXPECT_EQ(spawner->amountSpawned, c.released);
    EXPECT_EQ(static_cast<int>(TEnemy::list.Count()), c.released);
    EXPECT_TRUE(spawner->process(c.dt, *map));  // a finished spawner stays finished
    EXPECT_EQ(static_cast<int>(TEnemy::list.Count()), c.released);
  }
}

TEST_F(WaveTest, AReleasedEnemyIsPlacedCountedAndRegistered) {
  const auto spawner = TSpawner::Create("walker", "lane", 1, 0, 100);
  const auto enemy = spawner->spawn(2048, *map);  // two cells late
  EXPECT_EQ(map->totalSpawnedEnemies, 1);
  EXPECT_DOUBLE_EQ(enemy->progress, 2);
  EXPECT_FLOAT_EQ(enemy->r, 2);
  EXPECT_EQ(enemy->way, TPath::getById("lane")->path);
  EXPECT_DOUBLE_EQ(enemy->hp, 100);
  EXPECT_DOUBLE_EQ(enemy->maxhp, 100);
  EXPECT_EQ(enemy->color, 0xFFFF0000u);
  EXPECT_EQ(enemy->enemyTemplate, TEnemyTemplate::getByName("walker"));
  // The centre as placed at the first cell, before walking on.
  EXPECT_FLOAT_EQ(enemy->centerX, 400 + 32 * (0 - 0));
  EXPECT_FLOAT_EQ(enemy->centerY, 300 + 16 * (0 + 0));
  // Registered where it stands now (and where it stood a moment earlier, until the next update
  // empties the cells).
  const auto& cell = map->collision(0, 2);
  EXPECT_NE(std::find(cell.begin(), cell.end(), enemy), cell.end());
  map->process(0);
  int found = 0;
  for (int r = 0; r < map->RSIZE; ++r) found += static_cast<int>(map->collision(0, r).size());
  EXPECT_EQ(found, 1);
  EXPECT_EQ(map->collision(0, 2).size(), 1u);
}

TEST_F(WaveTest, WavesQueueAndEndWhenTheirSpawnersHaveFinished) {
  const auto first = TWave::Create("First", 10);
  const auto second = TWave::Create("Second", 20);
  first->addSpawner(TSpawner::Create("walker", "lane", 1, 0, 100));
  first->addSpawner(TSpawner::Create("walker", "lane", 2, 500, 100));
  EXPECT_EQ(TWave::peekNextWave(), first);
  EXPECT_EQ(TWave::getNextWave(), first);
  EXPECT_EQ(TWave::peekNextWave(), second);
  EXPECT_EQ(TWave::list.Count(), 1u);

  // The first spawner ends after 100 ms and leaves the list; the second after 700 ms.
  EXPECT_FALSE(first->process(50, *map));
  EXPECT_EQ(first->spawner.Count(), 2u);
  EXPECT_FALSE(first->process(100, *map));
  EXPECT_EQ(first->spawner.Count(), 1u);
  int steps = 2;
  do {
    ++steps;
  } while (!first->process(50, *map));
  EXPECT_EQ(steps, 14);  // passedTime 750 > 700
  EXPECT_TRUE(first->spawner.IsEmpty());
  EXPECT_EQ(TEnemy::list.Count(), 3u);

  // A wave without spawners is over at its first step.
  EXPECT_TRUE(TWave::getNextWave()->process(16, *map));
  EXPECT_EQ(TWave::getNextWave(), nullptr);
  EXPECT_EQ(TWave::peekNextWave(), nullptr);
}

TEST_F(WaveTest, AKindTintsTheGreyExplosionAndStandsOnItsFeet) {
  const auto kind = MakeKind("ember", 0xFFFF2200, 80, 0.0015, 6, "res/enemy_ember.png");
  const TColorGradient grey = TParticleEmitter::LoadColorGradient("res/explosionFarbverlaufGrey.png");
  ASSERT_EQ(kind->explosionColorGradient.size(), grey.size());
  ASSERT_GE(grey.size(), 2u);
  for (size_t i = 0; i < grey.size(); ++i) {
    const std::array<int, 4> expected = {grey[i][0], 255, 34, 0};
    EXPECT_EQ(kind->explosionColorGradient[i], expected) << i;
  }
  EXPECT_EQ(grey.front()[0], 255);  // the ramp fades out
  EXPECT_EQ(grey.back()[0], 0);
  EXPECT_DOUBLE_EQ(platform::ImageHandleX(kind->image), 16);
  EXPECT_DOUBLE_EQ(platform::ImageHandleY(kind->image), 24);
  EXPECT_DOUBLE_EQ(platform::ImageHandleX(kind->explosionImage),
                   kind->explosionImage.Width() / 2.0);

  // A second kind of the same name replaces the first for later spawners; the first lives on
  // in its enemies.
  const auto early = TSpawner::Create("ember", "lane", 1, 0, 100)->spawn(0, *map);
  const auto replacement = MakeKind("ember", 0xFF00FF00, 50, 0.001);
  const auto late = TSpawner::Create("ember", "lane", 1, 0, 100)->spawn(0, *map);
  EXPECT_EQ(early->enemyTemplate, kind);
  EXPECT_EQ(late->enemyTemplate, replacement);
  EXPECT_EQ(TEnemyTemplate::map.Count(), 2u);  // walker and ember
}

using EnemyKindDeathTest = ::testing::Test;

// Every picture a kind needs is loaded when the kind is made; a missing one ends the program at
// once with one line naming it, the explosion's as every other picture of the game.
TEST_F(EnemyKindDeathTest, AMissingPictureEndsTheProgramNamingIt) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"res/expl1.png", "^res/expl1\\.png: cannot load the picture: [^\n]+\n$"},
      {"res/explosionFarbverlaufGrey.png",
       "^res/explosionFarbverlaufGrey\\.png: cannot load the picture: [^\n]+\n$"},
      {"res/enemy_grub.png",
       "^res/enemy_grub\\.png: cannot load the picture: [^\n]+\n$"},
  };
  for (const auto& [picture, line] : cases) {
    SCOPED_TRACE(picture);
    testsupport::GameFolder folder;
    std::filesystem::remove(folder.file(picture));
    EXPECT_EXIT(
        {
          TEnemyTemplate::Create("k", "res/enemy_grub.png", 0xFFFF0000, 1, 10, 0.001);
          std::exit(0);
        },
        ::testing::ExitedWithCode(1), line);
  }
}

// The picture's name comes from a level file: a terminal must not read it as commands.
TEST_F(EnemyKindDeathTest, AnUnreadablePictureLineShowsTheLevelsTextsEscaped) {
  testsupport::GameFolder folder;
  EXPECT_EXIT(
      {
        TEnemyTemplate::Create("k\x1b[31m", "res/\x01.png", 0xFFFF0000, 1, 10, 0.001);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1),
      "^res/\\\\x01\\.png: cannot load the picture: [^\n]+\n$");
}

}  // namespace
}  // namespace velmora
