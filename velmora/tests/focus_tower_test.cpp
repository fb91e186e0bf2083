// The focus tower: locking on, damage growing with the time held, losing the target by distance
// or death, the pauses after a loss, and its beam.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tower_test_helpers.h"
#include "towers/focus_tower.h"
#include "world_fixture.h"

namespace velmora {
namespace {

using testworld::LitAround;
using testworld::PlaceTower;

const std::vector<std::string> OPEN_GROUND(20, std::string(20, '.'));
constexpr int TOWER_L = 10, TOWER_R = 10;
constexpr double FRAME = 10;
// Pure blue is as far from the tower's yellow as colours go: distance 1, damage unscaled.
constexpr uint32_t BLUE = 0xFF0000FF;

class FocusTowerTest : public testworld::WorldTest {
 protected:
  std::shared_ptr<TFocusTower> tower;
  std::shared_ptr<TEnemy> enemy;

  void SetUpScene(float enemyL, float enemyR, double hp = 100000) {
    MakeMap(OPEN_GROUND);
    tower = PlaceTower<TFocusTower>(*map, TOWER_L, TOWER_R);
    enemy = PlaceEnemy(MakeKind("blue", BLUE, hp), enemyL, enemyR);
  }

  // hp lost in one update.
  double Burn(double dt = FRAME) {
    const double before = enemy->hp;
    tower->process(dt, *map);
    return before - enemy->hp;
  }
};

TEST_F(FocusTowerTest, LockingOnDealsNothingThenTheBurnGrowsFromSixToFifteenPerSecond) {
  SetUpScene(TOWER_L, TOWER_R + 3);
  EXPECT_EQ(Burn(), 0);
  EXPECT_EQ(tower->target, enemy);
  EXPECT_EQ(tower->targetDuration, 0);

  // Frame k burns 6 x dt / 1000 x (1 + 1.5 k dt / 1000).
  EXPECT_NEAR(Burn(), 0.06 * 1.015, 1e-9);
  double total = 0.06 * 1.015;
  for (int k = 2; k < 100; ++k) total += Burn();
  const double lastFrame = Burn();  // held for exactly one second
  total += lastFrame;
  EXPECT_NEAR(lastFrame / FRAME * 1000, 15, 1e-9);
  EXPECT_NEAR(total, 6 + 0.06 * 0.015 * 5050, 1e-9);
  EXPECT_EQ(tower->targetDuration, 1000);

  // Ten seconds in, it burns 96 per second, and it never stops while the enemy lives nearby.
  for (int k = 0; k < 899; ++k) Burn();
  EXPECT_NEAR(Burn() / FRAME * 1000, 96, 1e-9);
}

struct RangeCase {
  float dl, dr;
  bool kept;
};

TEST_F(FocusTowerTest, ATargetExactlyAtTheRangeIsLostAndCostsAPause) {
  const std::vector<RangeCase> cases = {
      {7.99f, 0, true}, {8, 0, false},       {0, -8, false},
      {5.6f, 5.6f, true}, {5.66f, 5.66f, false}, {-7.9f, -1.2f, true},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.dl) + ", " + std::to_string(c.dr));
    SetUpScene(TOWER_L, TOWER_R + 1);
    tower->process(FRAME, *map);
    ASSERT_EQ(tower->target, enemy);
    // The enemy walks to the distance of the case; the tower judges its own tile position.
    enemy->l = TOWER_L + c.dl;
    enemy->r = TOWER_R + c.dr;
    const double burnt = Burn();
    if (c.kept) {
      EXPECT_GT(burnt, 0);
      EXPECT_EQ(tower->target, enemy);
    } else {
      EXPECT_EQ(burnt, 0);
      EXPECT_EQ(tower->target, nullptr);
      EXPECT_EQ(tower->nextShot, 1000);
    }
  }
}

TEST_F(FocusTowerTest, AfterALossItWaitsOneSecondAndANewLockStartsFromZero) {
  SetUpScene(TOWER_L, TOWER_R + 1);
  tower->process(FRAME, *map);
  for (int k = 0; k < 50; ++k) Burn();
  enemy->l = TOWER_L + 8;
  tower->process(FRAME, *map);
  ASSERT_EQ(tower->target, nullptr);

  // Back in range at once, but the tower waits its second: 1000 ms is not yet below 0.
  enemy->l = TOWER_L;
  for (int k = 0; k < 100; ++k) EXPECT_EQ(Burn(), 0);
  EXPECT_EQ(tower->target, nullptr);
  EXPECT_EQ(Burn(), 0);  // the lock frame
  EXPECT_EQ(tower->target, enemy);
  EXPECT_EQ(tower->targetDuration, 0);
  EXPECT_NEAR(Burn(), 0.06 * 1.015, 1e-9);  // the same enemy, burnt as if new
}

TEST_F(FocusTowerTest, WithNobodyInRangeItSearchesEveryFiftyMilliseconds) {
  SetUpScene(TOWER_L + 8, TOWER_R);  // out of range
  tower->process(FRAME, *map);
  EXPECT_EQ(tower->nextShot, 50);
  enemy->l = TOWER_L + 2;
  testworld::RefillCollision(*map);
  for (int k = 0; k < 5; ++k) tower->process(FRAME, *map);  // 50 - 5 x 10 = 0: still waiting
  EXPECT_EQ(tower->target, nullptr);
  tower->process(FRAME, *map);
  EXPECT_EQ(tower->target, enemy);
}

TEST_F(FocusTowerTest, ItLocksOnTheEnemyWithTheLeastHealthForItsColour) {
  MakeMap(OPEN_GROUND);
  tower = PlaceTower<TFocusTower>(*map, TOWER_L, TOWER_R);
  // Scores hp / (1 + distance): 100 / 2 = 50 for blue, 60 / 1 = 60 for the tower's own yellow,
  // 50 for the later blue, which ties and so loses to the first.
  const auto first = PlaceEnemy(MakeKind("blue", BLUE, 100), TOWER_L, TOWER_R + 1);
  PlaceEnemy(MakeKind("yellow", 0xFFFFFF00, 60), TOWER_L, TOWER_R + 2);
  PlaceEnemy(MakeKind("blue2", BLUE, 100), TOWER_L, TOWER_R + 3);
  tower->process(FRAME, *map);
  EXPECT_EQ(tower->target, first);
}

TEST_F(FocusTowerTest, ADeadTargetIsLetGoAndItsBeamNeverReadsFreedMemory) {
  SetUpScene(TOWER_L, TOWER_R + 4, 5);
  OpenDisplay();
  map->offset_x = 0;
  map->offset_y = -300;
  tower->process(FRAME, *map);
  ASSERT_EQ(tower->target, enemy);
  const double midX = (tower->x + 32.0 + enemy->centerX) / 2 + map->offset_x;
  const double midY = (tower->y - 16.0 + enemy->centerY) / 2 + map->offset_y;
  platform::Cls();
  tower->draw(*map);
  EXPECT_TRUE(LitAround(midX, midY, 3));

  // Killed by another tower and taken off the map within one update; the world drops it. The
  // beam is still drawn once toward its last centre, then the tower lets go and waits.
  enemy->receiveDamage(10, 0xFFFFFFFF);
  enemy->remove();
  testworld::RefillCollision(*map);
  enemy.reset();
  platform::Cls();
  tower->draw(*map);
  tower->process(FRAME, *map);
  EXPECT_EQ(tower->target, nullptr);
  EXPECT_EQ(tower->nextShot, 1000);
  platform::Cls();
  tower->draw(*map);
  EXPECT_FALSE(LitAround(midX, midY, 3));
}

}  // namespace
}  // namespace velmora
