// The carrier tower and its fighters: the launch cadence, flying onto a goal, choosing and
// attacking an enemy, and the sale that takes the fighters along.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/color_helpers.h"
#include "platform/draw.h"
#include "platform/math.h"
#include "tower_test_helpers.h"
#include "towers/beam_effects.h"
#include "towers/carrier_tower.h"
#include "towers/tower_type.h"
#include "world_fixture.h"

namespace velmora {
namespace {

using testworld::CountShots;
using testworld::PlaceTower;

const std::vector<std::string> OPEN_GROUND(16, std::string(16, '.'));
constexpr int TOWER_L = 8, TOWER_R = 8;
constexpr double FRAME = 16;

class CarrierTowerTest : public testworld::WorldTest {
 protected:
  std::shared_ptr<TCarrierTower> carrier;

  void SetUp() override {
    WorldTest::SetUp();
    MakeMap(OPEN_GROUND);
    carrier = PlaceTower<TCarrierTower>(*map, TOWER_L, TOWER_R);
  }

  // The carrier's first fighter, launched on its second update.
  std::shared_ptr<TFighter> Launch() {
    carrier->process(FRAME, *map);
    carrier->process(FRAME, *map);
    return carrier->fighters.First();
  }
};

TEST_F(CarrierTowerTest, ItLaunchesOneFighterPerUpdateAfterTheFirstUntilItHasThree) {
  const std::vector<int> expected = {0, 1, 2, 3, 3, 3};
  for (size_t update = 0; update < expected.size(); ++update) {
    carrier->process(FRAME, *map);
    EXPECT_EQ(carrier->fighters.Count(), static_cast<size_t>(expected[update])) << update + 1;
    EXPECT_EQ(CountShots<TFighter>(), expected[update]) << update + 1;
  }
  for (const auto& fighter : carrier->fighters) {
    EXPECT_EQ(fighter->x, carrier->x + 32.0);
    EXPECT_EQ(fighter->y, carrier->y - 16.0);
    EXPECT_GE(fighter->clock, 1);
    EXPECT_LE(fighter->clock, 3600);
    EXPECT_EQ(fighter->clock, std::floor(fighter->clock));
    EXPECT_EQ(fighter->speed, static_cast<double>(0.15f));
    EXPECT_EQ(fighter->color >> 24, 0xFFu);  // a saturated hue: one channel full, one empty
    EXPECT_EQ(fighter->tower.lock(), carrier);
    EXPECT_EQ(fighter->image.data, TCarrierTower::fighterimage.data);
    EXPECT_EQ(fighter->state, TFighter::STATE_PATROL);
  }
}

TEST_F(CarrierTowerTest, AFighterOnItsGoalKeepsItsHeadingAndIsDrawnWithAFiniteRotation) {
  OpenDisplay();
  const auto fighter = Launch();
  fighter->clock = 300;  // patrolling
  fighter->dir = 37;
  // Its patrol point at this clock, where it stands already; a zero frame keeps the clock.
  fighter->x = carrier->x + 32.0 + 128 * platform::Sin(0.1 * fighter->clock);
  fighter->y = carrier->y - 16.0 + 64 * platform::Cos(0.1 * fighter->clock);
  const double x = fighter->x, y = fighter->y;
  fighter->process(0, *map);
  EXPECT_EQ(fighter->dir, 37);
  EXPECT_EQ(fighter->x, x);
  EXPECT_EQ(fighter->y, y);
  fighter->draw(map->offset_x, map->offset_y);
  EXPECT_EQ(platform::GetRotation(), 0);

  // The same with a real frame straight onto the goal.
  fighter->flyTo(FRAME, x, y);
  EXPECT_EQ(fighter->dir, 37);
  // A goal nearer than one step (0.15 x 16 = 2.4 px) is landed on, heading toward it.
  fighter->flyTo(FRAME, x + 1, y);
  EXPECT_EQ(fighter->x, x + 1);
  EXPECT_EQ(fighter->y, y);
  EXPECT_DOUBLE_EQ(fighter->dir, 90);
  // A farther one is approached by one step.
  fighter->flyTo(FRAME, x + 1, y - 100);
  EXPECT_NEAR(fighter->y, y - 16 * static_cast<double>(0.15f), 1e-9);
  EXPECT_DOUBLE_EQ(fighter->dir, 0);
}

TEST_F(CarrierTowerTest, AnIdleFighterSearchesInTheSecondHalfOfEveryClockSecond) {
  const auto fighter = Launch();
  fighter->clock = 100;
  fighter->process(FRAME, *map);
  EXPECT_EQ(fighter->state, TFighter::STATE_PATROL);
  fighter->clock = 600;
  fighter->process(FRAME, *map);
  EXPECT_EQ(fighter->state, TFighter::STATE_SEARCH);
  fighter->process(FRAME, *map);  // nobody near the carrier
  EXPECT_EQ(fighter->state, TFighter::STATE_PATROL);
  EXPECT_EQ(fighter->target, nullptr);
}

struct ChoiceCase {
  std::string name;
  std::vector<std::pair<uint32_t, double>> enemies;  // colour, hp, in search order
  int expected;
};

TEST_F(CarrierTowerTest, AFighterChoosesTheLeastHealthOverColourDistanceWithoutTheTowersOnePlus) {
  constexpr uint32_t RED = 0xFFFF0000, CYAN = 0xFF00FFFF, GREY = 0xFF808080;
  // A red fighter: cyan is at distance 1, grey at about 0.58, red at 0.
  const std::vector<ChoiceCase> cases = {
      {"the lowest score", {{CYAN, 100}, {GREY, 49}}, 1},  // 100 against 97.9
      {"the first of equals", {{CYAN, 100}, {CYAN, 100}}, 0},
      {"a lower later one", {{CYAN, 100}, {CYAN, 99}}, 1},
      {"its own colour only when first and alone", {{RED, 10}}, 0},
      {"its own colour loses to anything", {{RED, 10}, {CYAN, 1e6}}, 1},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    const auto fighter = Launch();
    fighter->color = RED;
    fighter->clock = 600;
    fighter->state = TFighter::STATE_SEARCH;
    std::vector<std::shared_ptr<TEnemy>> enemies;
    for (size_t i = 0; i < c.enemies.size(); ++i) {
      const auto kind = MakeKind("kind" + std::to_string(i), c.enemies[i].first,
                                 c.enemies[i].second);
      enemies.push_back(PlaceEnemy(kind, TOWER_L, static_cast<float>(TOWER_R + 1 + i)));
    }
    fighter->process(FRAME, *map);
    EXPECT_EQ(fighter->state, TFighter::STATE_ATTACK);
    EXPECT_EQ(fighter->target, enemies[static_cast<size_t>(c.expected)]);
    TearDown();
  }
}

TEST_F(CarrierTowerTest, AFighterFiresOnlyWhenCloseAndReturnsToPatrolWhenItsTargetIsGone) {
  OpenDisplay();
  const auto fighter = Launch();
  fighter->color = 0xFFFF0000;
  auto enemy = PlaceEnemy(MakeKind("cyan", 0xFF00FFFF, 1000), TOWER_L, TOWER_R + 2);
  fighter->state = TFighter::STATE_ATTACK;
  fighter->target = enemy;
  fighter->nextShot = -1;  // ready

  // Ready but 150 px away: no shot, and the cooldown stays run out.
  fighter->x = enemy->centerX + 150;
  fighter->y = enemy->centerY;
  fighter->process(FRAME, *map);
  EXPECT_EQ(enemy->hp, 1000);
  EXPECT_EQ(fighter->drawShot, 0);
  EXPECT_LT(fighter->nextShot, 0);

  // Within 100 px it fires at once: 30 at full distance, a 250 ms beam, a second's reload.
  fighter->x = enemy->centerX + 60;
  fighter->process(FRAME, *map);
  EXPECT_DOUBLE_EQ(enemy->hp, 970);
  EXPECT_EQ(fighter->drawShot, 250);
  EXPECT_EQ(fighter->nextShot, 1000);
  fighter->draw(map->offset_x, map->offset_y);
  fighter->process(FRAME, *map);
  EXPECT_EQ(fighter->drawShot, 234);
  EXPECT_DOUBLE_EQ(enemy->hp, 970);

  // It dies elsewhere and leaves the map; the world forgets it. The fighter goes back to its
  // patrol on its next update and draws no beam from then on (run under the sanitizers).
  enemy->receiveDamage(1e6, 0xFFFFFFFF);
  enemy->remove();
  testworld::RefillCollision(*map);
  enemy.reset();
  fighter->draw(map->offset_x, map->offset_y);
  fighter->process(FRAME, *map);
  EXPECT_EQ(fighter->state, TFighter::STATE_PATROL);
  EXPECT_EQ(fighter->target, nullptr);
  EXPECT_EQ(fighter->drawShot, 0);
  fighter->draw(map->offset_x, map->offset_y);
}

TEST_F(CarrierTowerTest, SellingTheCarrierTakesItsFightersAlongAndNothingIsUnlinkedTwice) {
  MakeMap({"oo..", "oo..", "....", "...."});
  map->credits = 5000;
  ASSERT_EQ(map->setTower(TTowerType::TOWER_CARRIER, 0, 1), TTileMap::BUILD_OK);
  const auto sold = std::static_pointer_cast<TCarrierTower>(map->towerObject(0, 1));
  for (int update = 0; update < 4; ++update) map->process(FRAME);
  ASSERT_EQ(CountShots<TFighter>(), 3);

  // Another shot in flight, so that the list has something to lose.
  const auto enemy = PlaceEnemy(MakeKind("cyan", 0xFF00FFFF, 1000), 1, 0);
  const auto beam = TLaserEffect::Create(0, 0, enemy, TCarrierTower::fighterlaser, 10000);
  const int creditsBefore = map->credits;
  map->removeTower(0, 1, true);
  EXPECT_EQ(map->credits, creditsBefore + 750);
  EXPECT_EQ(CountShots<TFighter>(), 0);
  EXPECT_EQ(TShootEffect::list.Count(), 1u);
  for (const auto& fighter : sold->fighters) {
    EXPECT_TRUE(fighter->tower.expired());
    EXPECT_FALSE(fighter->_link.Linked());
  }

  // Later updates, a new carrier, and the end of the level: each fighter leaves exactly once.
  for (int update = 0; update < 3; ++update) map->process(FRAME);
  ASSERT_EQ(map->setTower(TTowerType::TOWER_CARRIER, 1, 1), TTileMap::BUILD_OK);
  for (int update = 0; update < 4; ++update) map->process(FRAME);
  EXPECT_EQ(CountShots<TFighter>(), 3);
  EXPECT_EQ(TShootEffect::list.Count(), 4u);
  TTower::reset();
  EXPECT_EQ(TShootEffect::list.Count(), 1u);
  TShootEffect::reset();
  EXPECT_EQ(TShootEffect::list.Count(), 0u);
  TTower::reset();
  TShootEffect::reset();
  EXPECT_EQ(TShootEffect::list.Count(), 0u);
  EXPECT_TRUE(TShootEffect::list.IsEmpty());
}

}  // namespace
}  // namespace velmora
