// The black-hole tower: one hit split over up to ten enemies, kills that raise the damage of the
// rest, the killing spree's time, the echoes it draws and its hue ring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/pixmap.h"
#include "tower_test_helpers.h"
#include "towers/beam_effects.h"
#include "towers/black_hole_tower.h"
#include "world_fixture.h"

namespace velmora {
namespace {

using testworld::CountShots;
using testworld::PlaceTower;

const std::vector<std::string> OPEN_GROUND(16, std::string(16, '.'));
constexpr int TOWER_L = 8, TOWER_R = 8;
constexpr double FRAME = 16;
// White is as far from the tower's black as colours go: every hit counts in full.
constexpr uint32_t WHITE = 0xFFFFFFFF;
// The single-precision tenth of a victim's maximum hit points.
constexpr double TENTH = static_cast<double>(0.1f);

class BlackHoleTowerTest : public testworld::WorldTest {
 protected:
  std::shared_ptr<TBlackHoleTower> tower;

  void SetUp() override {
    WorldTest::SetUp();
    MakeMap(OPEN_GROUND);
    tower = PlaceTower<TBlackHoleTower>(*map, TOWER_L, TOWER_R);
  }

  // `count` enemies of the given hit points within range, in the order the search meets them.
  std::vector<std::shared_ptr<TEnemy>> PlaceRow(int count, std::vector<double> hps = {}) {
    std::vector<std::shared_ptr<TEnemy>> enemies;
    for (int i = 0; i < count; ++i) {
      const double hp = static_cast<size_t>(i) < hps.size() ? hps[static_cast<size_t>(i)] : 1000;
      const auto kind = MakeKind("kind" + std::to_string(i), WHITE, hp);
      enemies.push_back(PlaceEnemy(kind, static_cast<float>(TOWER_L - 1 + i / 5),
                                   static_cast<float>(TOWER_R - 2 + i % 5)));
    }
    return enemies;
  }
};

TEST_F(BlackHoleTowerTest, OneShotIsSplitOverTheFirstTenEnemiesOfTheSearch) {
  for (const int count : {1, 3, 10, 15}) {
    SCOPED_TRACE(count);
    SetUp();
    const auto enemies = PlaceRow(count);
    tower->process(FRAME, *map);
    const double share = 500.0 / std::min(count, 10);
    for (int i = 0; i < count; ++i) {
      EXPECT_DOUBLE_EQ(enemies[static_cast<size_t>(i)]->hp, i < 10 ? 1000 - share : 1000) << i;
    }
    EXPECT_EQ(CountShots<TLaserEffect>(), std::min(count, 10));
    EXPECT_EQ(tower->nextShot, 1000 - FRAME);
    EXPECT_EQ(tower->killingSpree, 0);
    TearDown();
  }
}

TEST_F(BlackHoleTowerTest, AKillEarlyInAShotRaisesTheDamageOfTheRestOfThatShot) {
  const auto enemies = PlaceRow(3, {100, 1000, 1000});
  tower->process(FRAME, *map);
  const double bonus = TENTH * 100;
  EXPECT_TRUE(enemies[0]->isDead);
  EXPECT_DOUBLE_EQ(enemies[0]->hp, 100 - 500.0 / 3);
  EXPECT_DOUBLE_EQ(enemies[1]->hp, 1000 - (500 + bonus) / 3);
  EXPECT_DOUBLE_EQ(enemies[2]->hp, 1000 - (500 + bonus) / 3);
  EXPECT_EQ(tower->killingSpree, 10000);
  EXPECT_DOUBLE_EQ(tower->bonusdamage, bonus);
  EXPECT_EQ(CountShots<TLaserEffect>(), 3);  // the victim gets its beam too

  // The next shot, a second later, carries the bonus for all.
  testworld::RefillCollision(*map);  // the victim has not been paid yet, but the search skips it
  for (int frame = 0; frame < 61; ++frame) tower->process(FRAME, *map);
  EXPECT_DOUBLE_EQ(enemies[1]->hp, 1000 - (500 + bonus) / 3);
  tower->process(FRAME, *map);
  EXPECT_DOUBLE_EQ(enemies[1]->hp, 1000 - (500 + bonus) / 3 - (500 + bonus) / 2);
}

TEST_F(BlackHoleTowerTest, TheSpreeLastsTenSecondsFromTheLastKill) {
  PlaceRow(1, {10});
  tower->process(1000, *map);
  ASSERT_EQ(tower->killingSpree, 10000);
  const double bonus = tower->bonusdamage;
  TEnemy::removeAll();
  testworld::RefillCollision(*map);

  // Nine seconds on, a new kill starts the ten seconds again and adds to the bonus.
  for (int second = 0; second < 9; ++second) tower->process(1000, *map);
  EXPECT_EQ(tower->killingSpree, 1000);
  PlaceRow(1, {20});
  tower->process(1000, *map);
  EXPECT_EQ(tower->killingSpree, 10000);
  EXPECT_DOUBLE_EQ(tower->bonusdamage, bonus + TENTH * 20);
  TEnemy::removeAll();
  testworld::RefillCollision(*map);

  // The bonus outlives the timer by one update.
  for (int second = 0; second < 10; ++second) tower->process(1000, *map);
  EXPECT_EQ(tower->killingSpree, 0);
  EXPECT_GT(tower->bonusdamage, 0);
  tower->process(1000, *map);
  EXPECT_EQ(tower->bonusdamage, 0);
}

TEST_F(BlackHoleTowerTest, WithNobodyInRangeItLooksAgainAfterFiftyMilliseconds) {
  tower->process(FRAME, *map);
  EXPECT_EQ(tower->nextShot, 50);
  EXPECT_EQ(CountShots<TLaserEffect>(), 0);
}

struct EchoCase {
  double bonus, spree;
  int echoes;
};

TEST_F(BlackHoleTowerTest, EchoesGrowWithTheLogarithmOfTheBonusAndNeedASpree) {
  OpenDisplay();
  const std::vector<EchoCase> cases = {
      {10, 5000, 2},  {100, 5000, 4}, {1000, 5000, 6}, {2.7, 5000, 0},
      {0, 5000, 0},   // ln 0: no echo, and no undefined conversion of minus infinity
      {1000, 0, 0},   // the spree is over
  };
  for (const EchoCase& c : cases) {
    SCOPED_TRACE(c.bonus);
    tower->bonusdamage = c.bonus;
    tower->killingSpree = c.spree;
    EXPECT_EQ(tower->echoCount(), c.echoes);
    tower->draw(*map);
    double sx = 0, sy = 0;
    platform::GetScale(sx, sy);
    EXPECT_EQ(sx, 1);
    EXPECT_EQ(platform::GetAlpha(), 1);
  }
}

// The colour of the pixel at (x, y) of the back buffer.
uint32_t PixelAt(double x, double y) {
  return platform::GrabPixmap(static_cast<int>(x), static_cast<int>(y), 1, 1).Read(0, 0);
}

TEST_F(BlackHoleTowerTest, ItsRingTurnsThroughTheHuesOnceAMinute) {
  OpenDisplay();
  map->offset_x = 0;
  map->offset_y = -200;
  // A point of the ring clear of the core and the pylons: picture pixel (52, 14).
  const double ringX = tower->x + map->offset_x + 52, ringY = tower->y + map->offset_y - 32 + 14;
  struct HueCase {
    double clock;
    int channel;  // the brightest: 16 red, 8 green, 0 blue
  };
  for (const HueCase& c : {HueCase{0, 8}, HueCase{20000, 16}, HueCase{40000, 0},
                           HueCase{60000, 8}}) {
    SCOPED_TRACE(c.clock);
    tower->clock = c.clock;
    platform::Cls();
    tower->draw(*map);
    const uint32_t pixel = PixelAt(ringX, ringY);
    for (const int other : {16, 8, 0}) {
      if (other == c.channel) continue;
      EXPECT_GT((pixel >> c.channel) & 0xFF, ((pixel >> other) & 0xFF) + 100) << std::hex << pixel;
    }
  }
}

}  // namespace
}  // namespace velmora
