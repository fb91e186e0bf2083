// Enemies: walking, effects, colour-scaled damage, leaking and dying exactly once, drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/pixmap.h"
#include "world_fixture.h"

namespace velmora {
namespace {

using testworld::WorldTest;

constexpr uint32_t WHITE = 0xFFFFFFFF, BLACK = 0xFF000000, RED = 0xFFFF0000;

class EnemyTest : public WorldTest {
 protected:
  // A straight way of `length` tiles along row 0 with one path over it.
  TTileMap& MakeLane(int length) {
    TTileMap& m = MakeMap({std::string(static_cast<size_t>(length), '#')});
    AddPath("lane", 0, 0, 0, length - 1);
    EXPECT_TRUE(m.checkPath());
    return m;
  }
  // One enemy of a new white kind released on the lane without lateness.
  std::shared_ptr<TEnemy> Release(double hp = 100, double speed = 0.001, int credits = 7) {
    MakeKind("walker", WHITE, hp, speed, credits);
    return TSpawner::Create("walker", "lane", 1, 0, 100)->spawn(0, *map);
  }
};

TEST_F(EnemyTest, FreezeSlowsByTheLogarithmOfItsStrength) {
  const std::vector<std::pair<double, double>> factors = {
      {1, 0.5906}, {3, 0.4191}, {6, 0.3395}, {12, 0.2805}};
  for (const auto& [amount, factor] : factors) {
    SCOPED_TRACE(amount);
    MakeLane(50);
    const auto enemy = Release();
    enemy->receiveEffect(amount, 10000, BLACK, TEnemy::EFFECT_FREEZE);  // distance 1
    map->process(100);
    EXPECT_NEAR(enemy->progress, 0.1 * factor, 0.00005);
  }
  // Two hits of 6 at full distance add up to 12, and their durations add too.
  MakeLane(50);
  const auto enemy = Release();
  enemy->receiveEffect(6, 6000, BLACK, TEnemy::EFFECT_FREEZE);
  enemy->receiveEffect(6, 6000, BLACK, TEnemy::EFFECT_FREEZE);
  EXPECT_DOUBLE_EQ(enemy->effectAmount[TEnemy::EFFECT_FREEZE], 12);
  EXPECT_DOUBLE_EQ(enemy->effectDuration[TEnemy::EFFECT_FREEZE], 12000);
}

TEST_F(EnemyTest, EffectsAddOrKeepTheirDurationWeightedMean) {
  struct Hit {
    double amount, duration;
    uint32_t color;
    int slot;
  };
  struct Case {
    const char* what;
    std::vector<Hit> hits;
    int slot;
    double amount, duration;
  };
  const std::vector<Case> cases = {
      {"poison 5 and 1, 8 s each: mean 3 for 16 s",
       {{5, 8000, BLACK, TEnemy::EFFECT_POISON}, {1, 8000, BLACK, TEnemy::EFFECT_POISON}},
       TEnemy::EFFECT_POISON, 3, 16000},
      {"poison is not scaled by colour", {{5, 8000, WHITE, TEnemy::EFFECT_POISON}},
       TEnemy::EFFECT_POISON, 5, 8000},
      {"freeze of the enemy's own colour adds no strength but its time",
       {{6, 6000, WHITE, TEnemy::EFFECT_FREEZE}}, TEnemy::EFFECT_FREEZE, 0, 6000},
      {"vulnerability of the enemy's colour weakens an existing one",
       {{4, 10000, BLACK, TEnemy::EFFECT_VULNERABLE}, {4, 10000, WHITE, TEnemy::EFFECT_VULNERABLE}},
       TEnemy::EFFECT_VULNERABLE, 2, 20000},
      {"vulnerability scaled by colour distance",
       {{4, 10000, 0xFF0088FF, TEnemy::EFFECT_VULNERABLE}}, TEnemy::EFFECT_VULNERABLE,
       4 * 0.63710, 10000},
      {"an unknown slot changes nothing", {{4, 10000, BLACK, 3}, {4, 10000, BLACK, -1}},
       TEnemy::EFFECT_FREEZE, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeLane(5);
    const auto enemy = Release();
    for (const Hit& h : c.hits) enemy->receiveEffect(h.amount, h.duration, h.color, h.slot);
    EXPECT_NEAR(enemy->effectAmount[static_cast<size_t>(c.slot)], c.amount, 0.0001);
    EXPECT_DOUBLE_EQ(enemy->effectDuration[static_cast<size_t>(c.slot)], c.duration);
  }
}

TEST_F(EnemyTest, DamageIsScaledByColourDistanceAndVulnerability) {
  MakeLane(50);
  auto enemy = Release(100);
  enemy->receiveDamage(40, WHITE);  // its own colour: nothing
  EXPECT_DOUBLE_EQ(enemy->hp, 100);
  enemy->receiveDamage(40, BLACK);
  EXPECT_DOUBLE_EQ(enemy->hp, 60);
  enemy->receiveDamage(10, RED);
  EXPECT_NEAR(enemy->hp, 60 - 10 * std::sqrt(2.0 / 3.0), 1e-9);
  EXPECT_FALSE(enemy->isDead);

  // Vulnerability 4 makes every damage five times as large, poison ticks included.
  enemy = Release(1000);
  enemy->receiveEffect(4, 10000, BLACK, TEnemy::EFFECT_VULNERABLE);
  enemy->receiveDamage(10, BLACK);
  EXPECT_DOUBLE_EQ(enemy->hp, 950);
  enemy->receiveEffect(10, 8000, BLACK, TEnemy::EFFECT_POISON);
  map->process(100);  // 10 per second for 0.1 s, times five, at distance 1 from green
  EXPECT_NEAR(enemy->hp, 950 - 5 * std::sqrt(2.0 / 3.0), 1e-9);

  // A pure green enemy takes no poison damage at all.
  MakeKind("slime", 0xFF00FF00, 100, 0.001);
  const auto slime = TSpawner::Create("slime", "lane", 1, 0, 100)->spawn(0, *map);
  slime->receiveEffect(50, 8000, BLACK, TEnemy::EFFECT_POISON);
  map->process(1000);
  EXPECT_DOUBLE_EQ(slime->hp, 100);
}

// With whole-millisecond frames a freeze can end on exactly 0 ms left: it is over, and a new hit
// in that frame must start from nothing, not from the strength that just ended.
TEST_F(EnemyTest, AFreezeHitRightAfterAnotherEndedStartsFromNothing) {
  MakeLane(50);
  const auto enemy = Release();
  enemy->receiveEffect(6, 100, BLACK, TEnemy::EFFECT_FREEZE);
  map->process(100);
  ASSERT_DOUBLE_EQ(enemy->effectDuration[TEnemy::EFFECT_FREEZE], 0);
  enemy->receiveEffect(1, 1000, BLACK, TEnemy::EFFECT_FREEZE);
  EXPECT_DOUBLE_EQ(enemy->effectAmount[TEnemy::EFFECT_FREEZE], 1);
  EXPECT_DOUBLE_EQ(enemy->effectDuration[TEnemy::EFFECT_FREEZE], 1000);
  const double before = enemy->progress;
  map->process(100);
  EXPECT_NEAR(enemy->progress - before, 0.1 * 0.5906, 0.00005);

  // Poison and vulnerability at exactly 0 already weigh the old strength by 0 ms.
  enemy->receiveEffect(8, 100, BLACK, TEnemy::EFFECT_POISON);
  map->process(100);
  enemy->receiveEffect(2, 1000, BLACK, TEnemy::EFFECT_POISON);
  EXPECT_DOUBLE_EQ(enemy->effectAmount[TEnemy::EFFECT_POISON], 2);
}

TEST_F(EnemyTest, AnEnemyStandsOnItsLastCellUntilItStepsBeyond) {
  MakeLane(3);
  const auto enemy = Release(100, 0.001);
  map->process(2000);  // progress exactly 2: the last of three cells
  EXPECT_DOUBLE_EQ(enemy->progress, 2);
  EXPECT_FLOAT_EQ(enemy->r, 2);
  EXPECT_EQ(map->leftThrough, 0);
  EXPECT_TRUE(enemy->link.Linked());
  map->process(1);
  EXPECT_EQ(map->leftThrough, 1);
  EXPECT_EQ(map->kills, 0);
  EXPECT_EQ(map->credits, 0);
  EXPECT_TRUE(enemy->isDead);
  EXPECT_TRUE(TEnemy::list.IsEmpty());
  // It never comes back.
  map->process(1000);
  EXPECT_EQ(map->leftThrough, 1);
}

TEST_F(EnemyTest, AKilledEnemyPaysOnceAndBurstsAtItsCentre) {
  MakeLane(10);
  const auto enemy = Release(30, 0.001, 7);
  map->credits = 100;
  map->process(500);
  enemy->centerX = 321;
  enemy->centerY = 123;
  enemy->receiveDamage(1000, BLACK);
  EXPECT_TRUE(enemy->isDead);
  EXPECT_TRUE(enemy->link.Linked());  // paid and removed in its next update
  EXPECT_EQ(map->kills, 0);
  map->process(16);
  EXPECT_EQ(map->kills, 1);
  EXPECT_EQ(map->points, 7);
  EXPECT_EQ(map->credits, 107);
  EXPECT_TRUE(TEnemy::list.IsEmpty());
  ASSERT_EQ(TParticleEmitter::list.Count(), 1u);
  const auto burst = TParticleEmitter::list.First();
  EXPECT_DOUBLE_EQ(burst->x, 321);
  EXPECT_DOUBLE_EQ(burst->y, 123);
  EXPECT_EQ(burst->colorgradient, enemy->enemyTemplate->explosionColorGradient);
  map->process(16);
  map->process(16);
  EXPECT_EQ(map->kills, 1);
  EXPECT_EQ(map->credits, 107);

  // Killed, but the next step carries it past its end: a leak, no pay.
  const auto runner = Release(30, 0.001, 7);
  map->process(9000);
  runner->receiveDamage(1000, BLACK);
  map->process(1000);
  EXPECT_EQ(map->leftThrough, 1);
  EXPECT_EQ(map->kills, 1);
  EXPECT_EQ(map->credits, 107);
}

// A path that could not be planned has an empty route: each enemy released on it leaks at once,
// and is counted once, although its release runs two steps.
TEST_F(EnemyTest, AnEnemyOnARoutelessPathLeaksOnce) {
  TTileMap& m = MakeMap({"#.#"});
  AddPath("cut", 0, 0, 0, 2);
  ASSERT_FALSE(m.checkPath());
  MakeKind("walker", WHITE, 100);
  const auto spawner = TSpawner::Create("walker", "cut", 3, 0, 100);
  for (int i = 0; i < 3; ++i) {
    const auto enemy = spawner->spawn(50, m);
    EXPECT_TRUE(enemy->isDead);
  }
  EXPECT_EQ(m.totalSpawnedEnemies, 3);
  EXPECT_EQ(m.leftThrough, 3);
  EXPECT_TRUE(TEnemy::list.IsEmpty());
  for (int l = 0; l < m.LSIZE; ++l) {
    for (int r = 0; r < m.RSIZE; ++r) EXPECT_TRUE(m.collision(l, r).empty());
  }
}

// A kind without hit points (the loader refuses one; code can still make it) dies in the first
// step of its release: it is paid for and bursts once, not once per step.
TEST_F(EnemyTest, AKindWithoutHitPointsPaysOnce) {
  MakeLane(5);
  MakeKind("ghost", WHITE, 0, 0.001, 9);
  const auto enemy = TSpawner::Create("ghost", "lane", 1, 0, 100)->spawn(40, *map);
  EXPECT_EQ(map->kills, 1);
  EXPECT_EQ(map->credits, 9);
  EXPECT_EQ(map->points, 9);
  EXPECT_EQ(map->leftThrough, 0);
  EXPECT_EQ(TParticleEmitter::list.Count(), 1u);
  EXPECT_TRUE(TEnemy::list.IsEmpty());
  EXPECT_DOUBLE_EQ(enemy->progress, 0);
}

// Shots, beams, fighters and towers may hold an enemy, its kind and its route after the enemy
// left its list or the level was torn down: all of them stay valid to read.
TEST_F(EnemyTest, WhatOthersHoldStaysValidAfterRemoval) {
  MakeLane(4);
  auto enemy = Release();
  auto kind = enemy->enemyTemplate;
  const auto route = enemy->way;
  TEnemy::removeAll();
  TEnemyTemplate::reset();
  TPath::reset();
  EXPECT_TRUE(enemy->isDead);
  EXPECT_FALSE(enemy->link.Linked());
  EXPECT_EQ(enemy->enemyTemplate->name, "walker");
  EXPECT_EQ(enemy->way->size(), 4u);
  EXPECT_EQ(route.use_count(), 2);
  enemy->remove();  // a second removal changes nothing
  map->process(100);
  EXPECT_TRUE(TEnemy::list.IsEmpty());
  EXPECT_TRUE(enemy->image);
  kind.reset();
  EXPECT_EQ(enemy->enemyTemplate->hp, 100);
}

class EnemyDrawing : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    OpenDisplay();
  }
  uint32_t Pixel(int x, int y) { return platform::GrabPixmap(x, y, 1, 1).Read(0, 0) & 0xFFFFFF; }
};

TEST_F(EnemyDrawing, TintedPictureAndHealthBarAboveIt) {
  TTileMap& m = MakeLane(12);
  m.offset_x = m.offset_y = 0;
  MakeKind("red", RED, 100, 0.001, 1, "res/enemy_beetle.png");
  const auto enemy = PlaceEnemy(TEnemyTemplate::getByName("red"), 0, 5);
  enemy->hp = 25;
  platform::SetClsColor(0, 0, 0);
  platform::Cls();
  enemy->draw(m);
  // Feet at the tile's centre; the 32 x 32 picture's health bar 4 px below its top.
  const int sx = platform::ToInt(enemy->centerX), sy = platform::ToInt(enemy->centerY);
  EXPECT_EQ(sx, 400 + 32 * 5);
  EXPECT_EQ(sy, 300 + 16 * 5);
  const int bx = sx - 10, by = sy - 16 - 4;
  EXPECT_EQ(Pixel(bx + 1, by), 0x00FF00u);       // a quarter green
  EXPECT_EQ(Pixel(bx + 4, by + 1), 0x00FF00u);
  EXPECT_EQ(Pixel(bx + 6, by), 0xFF0000u);       // the rest red
  EXPECT_EQ(Pixel(bx + 19, by + 1), 0xFF0000u);
  EXPECT_EQ(Pixel(bx + 10, by - 1), 0x000000u);  // nothing above the bar
  // The body is tinted: red, no green or blue.
  const uint32_t body = Pixel(sx - 4, sy - 6);
  EXPECT_GT(body >> 16, 0x40u);
  EXPECT_EQ(body & 0xFFFF, 0u);
  // Drawing state back to white.
  int r = 0, g = 0, b = 0;
  platform::GetColor(r, g, b);
  EXPECT_EQ(r + g + b, 3 * 255);
}

TEST_F(EnemyDrawing, EffectsGlowAroundTheEnemy) {
  TTileMap& m = MakeLane(12);
  m.offset_x = m.offset_y = 0;
  MakeKind("black", BLACK, 100, 0.001, 1, "res/enemy_beetle.png");
  const auto enemy = PlaceEnemy(TEnemyTemplate::getByName("black"), 0, 5);
  const int sx = platform::ToInt(enemy->centerX), sy = platform::ToInt(enemy->centerY);
  platform::SetClsColor(0, 0, 0);
  platform::Cls();
  enemy->draw(m);
  const uint32_t plain = Pixel(sx - 4, sy - 6);
  enemy->receiveEffect(1, 1000, WHITE, TEnemy::EFFECT_FREEZE);
  platform::Cls();
  enemy->draw(m);
  const uint32_t frozen = Pixel(sx - 4, sy - 6);
  EXPECT_EQ(plain, 0u);
  EXPECT_EQ(frozen >> 16, 0u);        // the freeze glow: no red,
  EXPECT_GT(frozen & 0xFF, 0x40u);    // much blue
  EXPECT_GT((frozen >> 8) & 0xFF, 0x10u);
}

}  // namespace
}  // namespace velmora
