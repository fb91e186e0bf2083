// Freeze, poison, weakening and magnetic towers: whom they choose, what one shot does, their
// cooldowns, and the weakening tower's lightning.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/color_helpers.h"
#include "platform/draw.h"
#include "tower_test_helpers.h"
#include "towers/beam_effects.h"
#include "towers/effect_towers.h"
#include "world_fixture.h"

namespace velmora {
namespace {

using testworld::CountShots;
using testworld::LitAround;
using testworld::PlaceTower;

const std::vector<std::string> OPEN_GROUND(16, std::string(16, '.'));
constexpr int TOWER_L = 8, TOWER_R = 8;
constexpr double FRAME = 16;

// One single-target kind as the tests see it.
struct Kind {
  std::string name;
  std::function<std::shared_ptr<TSingleEffectTower>(TTileMap&)> place;
  int slot;
  double amount, duration, damage;
  bool amountScaled;  // poison builds up unscaled
  uint32_t complement;  // a colour far from the tower's own
  int secondShotFrame;  // with frames of 16 ms, the first shot falling in frame 1
};

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"freeze", [](TTileMap& m) { return PlaceTower<TFreezeTower>(m, TOWER_L, TOWER_R); },
       TEnemy::EFFECT_FREEZE, 6, 6000, 10, true, 0xFFFF7700, 188},
      {"poison", [](TTileMap& m) { return PlaceTower<TPoisonTower>(m, TOWER_L, TOWER_R); },
       TEnemy::EFFECT_POISON, 5, 8000, 2, false, 0xFFEE00EE, 126},
      {"weaken", [](TTileMap& m) { return PlaceTower<TWeakenTower>(m, TOWER_L, TOWER_R); },
       TEnemy::EFFECT_VULNERABLE, 4, 10000, 2, true, 0xFF77DD00, 63},
  };
  return kinds;
}

class EffectTowerTest : public testworld::WorldTest {};

// The enemies of one choice case, placed in one row so that the search meets them in this order.
struct Candidate {
  bool ownColour;  // the tower's colour, else the kind's complement
  double amount;   // of the tower's effect already on it
  bool dead;
};

struct ChoiceCase {
  std::string name;
  std::vector<Candidate> enemies;
  int expected;  // index of the enemy hit
};

TEST_F(EffectTowerTest, SingleTargetKindsHitTheEnemyCarryingLeastOfTheirEffect) {
  const std::vector<ChoiceCase> cases = {
      {"equal scores: the first", {{true, 0, false}, {true, 0, false}, {true, 0, false}}, 0},
      {"a fresh enemy before a treated one", {{true, 6, false}, {true, 0, false}}, 1},
      {"the fresh one after two treated",
       {{true, 3, false}, {true, 2, false}, {true, 0, false}},
       2},
      {"a dead enemy is passed over", {{true, 0, true}, {true, 2, false}}, 1},
      // 1 / (1 + 0) against 1.5 / (1 + distance): the far colour wins although it carries more.
      {"a far colour takes more", {{true, 1, false}, {false, 1.5, false}}, 1},
      {"but not much more", {{true, 1, false}, {false, 2.5, false}}, 0},
  };
  for (const Kind& kind : Kinds()) {
    for (const ChoiceCase& c : cases) {
      SCOPED_TRACE(kind.name + ": " + c.name);
      MakeMap(OPEN_GROUND);
      const auto tower = kind.place(*map);
      const auto own = MakeKind("own", tower->color, 500);
      const auto far = MakeKind("far", kind.complement, 500);
      std::vector<std::shared_ptr<TEnemy>> enemies;
      for (size_t i = 0; i < c.enemies.size(); ++i) {
        const Candidate& candidate = c.enemies[i];
        auto enemy = PlaceEnemy(candidate.ownColour ? own : far, TOWER_L,
                                static_cast<float>(TOWER_R - 2 + static_cast<int>(i)));
        enemy->effectAmount[static_cast<size_t>(kind.slot)] = candidate.amount;
        enemy->effectDuration[static_cast<size_t>(kind.slot)] = candidate.amount > 0 ? 1000 : 0;
        enemy->isDead = candidate.dead;
        enemies.push_back(enemy);
      }
      tower->process(FRAME, *map);
      for (size_t i = 0; i < enemies.size(); ++i) {
        const double before = c.enemies[i].amount > 0 ? 1000 : 0;
        const bool hit =
            enemies[i]->effectDuration[static_cast<size_t>(kind.slot)] == before + kind.duration;
        EXPECT_EQ(hit, static_cast<int>(i) == c.expected) << "enemy " << i;
      }
    }
  }
}

TEST_F(EffectTowerTest, OneShotDealsItsDamageAndEffectOnceThenWaitsItsLoadTime) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    MakeMap(OPEN_GROUND);
    const auto tower = kind.place(*map);
    const auto white = MakeKind("white", 0xFFFFFFFF, 1000);
    const auto enemy = PlaceEnemy(white, TOWER_L + 1, TOWER_R);
    const double d = calcColorDistance(tower->color, 0xFFFFFFFF);
    const size_t slot = static_cast<size_t>(kind.slot);

    for (int frame = 1; frame < kind.secondShotFrame; ++frame) tower->process(FRAME, *map);
    EXPECT_DOUBLE_EQ(enemy->hp, 1000 - kind.damage * d);
    EXPECT_DOUBLE_EQ(enemy->effectAmount[slot], kind.amount * (kind.amountScaled ? d : 1.0));
    EXPECT_DOUBLE_EQ(enemy->effectDuration[slot], kind.duration);
    const int beams = CountShots<TLaserEffect>() + CountShots<TPoisonEffect>();
    if (kind.slot == TEnemy::EFFECT_VULNERABLE) {
      EXPECT_EQ(beams, 0);  // the lightning belongs to the tower
      EXPECT_EQ(std::static_pointer_cast<TWeakenTower>(tower)->drawShot, 15);
    } else {
      EXPECT_EQ(beams, 1);
    }

    // The overshoot of the first shot carries over: the second falls in the expected frame.
    tower->process(FRAME, *map);
    EXPECT_DOUBLE_EQ(enemy->effectDuration[slot], 2 * kind.duration);
    // The weakening tower's second hit is already strengthened by its first.
    const double weakened = kind.slot == TEnemy::EFFECT_VULNERABLE ? 1 + kind.amount * d : 1;
    EXPECT_NEAR(enemy->hp, 1000 - kind.damage * d - kind.damage * d * weakened, 1e-9);
  }
}

TEST_F(EffectTowerTest, WithNobodyInRangeASingleTargetTowerLooksAgainEveryFrame) {
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.name);
    MakeMap(OPEN_GROUND);
    const auto tower = kind.place(*map);
    const auto white = MakeKind("white", 0xFFFFFFFF, 1000);
    // Exactly four tiles away is out of range; just inside is not.
    const auto outside = PlaceEnemy(white, TOWER_L + 4, TOWER_R);
    for (int frame = 0; frame < 5; ++frame) {
      tower->process(FRAME, *map);
      EXPECT_EQ(tower->nextShot, 0);
    }
    EXPECT_EQ(outside->effectDuration[static_cast<size_t>(kind.slot)], 0);
    const auto inside = PlaceEnemy(white, TOWER_L + 3.99f, TOWER_R);
    tower->process(FRAME, *map);
    EXPECT_EQ(inside->effectDuration[static_cast<size_t>(kind.slot)], kind.duration);
    EXPECT_EQ(tower->nextShot, tower->loadTime - FRAME);
  }
}

TEST_F(EffectTowerTest, MagneticTowerFreezesEveryoneInRangeAndHurtsNobody) {
  MakeMap(OPEN_GROUND);
  const auto tower = PlaceTower<TMagneticTower>(*map, TOWER_L, TOWER_R);
  const auto white = MakeKind("white", 0xFFFFFFFF, 100);
  const auto grey = MakeKind("grey", 0xFF888888, 100);  // the tower's own colour
  std::vector<std::shared_ptr<TEnemy>> enemies;
  for (int i = 0; i < 15; ++i) {
    enemies.push_back(PlaceEnemy(i == 7 ? grey : white, static_cast<float>(TOWER_L - 2 + i / 5),
                                 static_cast<float>(TOWER_R - 2 + i % 5)));
  }
  tower->process(FRAME, *map);
  EXPECT_EQ(CountShots<TPoisonEffect>(), 15);
  const double d = calcColorDistance(0xFF888888, 0xFFFFFFFF);
  for (size_t i = 0; i < enemies.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(enemies[i]->hp, 100);
    EXPECT_EQ(enemies[i]->effectDuration[TEnemy::EFFECT_FREEZE], 1000);
    EXPECT_DOUBLE_EQ(enemies[i]->effectAmount[TEnemy::EFFECT_FREEZE], i == 7 ? 0 : 3 * d);
  }
  EXPECT_EQ(tower->nextShot, 1000 - FRAME);

  // One frame before the cooldown ends nothing happens; the next frame freezes them again.
  for (int frame = 0; frame < 61; ++frame) tower->process(FRAME, *map);
  EXPECT_EQ(CountShots<TPoisonEffect>(), 15);
  tower->process(FRAME, *map);
  EXPECT_EQ(CountShots<TPoisonEffect>(), 30);
  EXPECT_EQ(enemies[0]->effectDuration[TEnemy::EFFECT_FREEZE], 2000);
}

TEST_F(EffectTowerTest, MagneticTowerWithNobodyInRangeLooksAgainAfterFiftyMilliseconds) {
  MakeMap(OPEN_GROUND);
  const auto tower = PlaceTower<TMagneticTower>(*map, TOWER_L, TOWER_R);
  tower->process(FRAME, *map);
  EXPECT_EQ(tower->nextShot, 50);
  const auto enemy = PlaceEnemy(MakeKind("white", 0xFFFFFFFF, 100), TOWER_L, TOWER_R + 1);
  // 50 - 16 x 3 = 2 is still waiting; the fourth frame after the empty look fires.
  for (int frame = 0; frame < 3; ++frame) tower->process(FRAME, *map);
  EXPECT_EQ(enemy->effectDuration[TEnemy::EFFECT_FREEZE], 0);
  tower->process(FRAME, *map);
  EXPECT_EQ(enemy->effectDuration[TEnemy::EFFECT_FREEZE], 1000);
  EXPECT_EQ(CountShots<TPoisonEffect>(), 1);
}

TEST_F(EffectTowerTest, WeakeningLightningRestartsOnEveryHitAndEndsAfterFifteenDrawnFrames) {
  MakeMap(OPEN_GROUND);
  OpenDisplay();
  map->offset_x = map->offset_y = 0;
  const auto tower = PlaceTower<TWeakenTower>(*map, TOWER_L, TOWER_R);
  auto enemy = PlaceEnemy(MakeKind("white", 0xFFFFFFFF, 1000), TOWER_L, TOWER_R + 3);
  enemy->centerX += 0.5f;  // the lightning ends at the centre, wherever that is
  tower->process(FRAME, *map);
  EXPECT_EQ(tower->drawShot, 15);
  EXPECT_EQ(tower->lastShotTargetE, enemy);
  EXPECT_EQ(tower->lastShotTarget[0], enemy->centerX);
  EXPECT_EQ(tower->lastShotTarget[1], enemy->centerY);

  const double midX = (tower->x + 32.0 + enemy->centerX) / 2;
  const double midY = (tower->y - 16.0 + enemy->centerY) / 2;
  for (int frame = 0; frame < 5; ++frame) {
    platform::Cls();
    tower->draw(*map);
    EXPECT_TRUE(LitAround(midX, midY, 7)) << "frame " << frame;
  }
  EXPECT_EQ(tower->drawShot, 10);

  // The next hit (after the tower's second of reloading) starts it again at fifteen.
  for (int frame = 0; frame < 61; ++frame) tower->process(FRAME, *map);
  EXPECT_EQ(tower->drawShot, 10);
  tower->process(FRAME, *map);
  EXPECT_EQ(tower->drawShot, 15);

  // Fifteen drawn frames later it is over: the last one is drawn at fade 0, then nothing.
  for (int frame = 0; frame < 15; ++frame) tower->draw(*map);
  EXPECT_EQ(tower->drawShot, 0);
  platform::Cls();
  tower->draw(*map);
  EXPECT_EQ(tower->drawShot, 0);
  EXPECT_FALSE(LitAround(midX, midY, 7));
}

TEST_F(EffectTowerTest, WeakeningLightningEndsAtADeadEnemysLastCentreWithoutReadingItAgain) {
  MakeMap(OPEN_GROUND);
  OpenDisplay();
  const auto tower = PlaceTower<TWeakenTower>(*map, TOWER_L, TOWER_R);
  auto enemy = PlaceEnemy(MakeKind("white", 0xFFFFFFFF, 1000), TOWER_L, TOWER_R + 2);
  tower->process(FRAME, *map);
  ASSERT_EQ(tower->lastShotTargetE, enemy);

  // The enemy walks on: the lightning's end follows it.
  enemy->centerX += 10;
  tower->process(FRAME, *map);
  EXPECT_EQ(tower->lastShotTarget[0], enemy->centerX);
  const float lastX = enemy->centerX, lastY = enemy->centerY;

  // It dies and leaves the map; the world lets go of it. The tower forgets it and keeps its
  // last centre (run under the sanitizers: nothing reads freed memory).
  enemy->remove();
  testworld::RefillCollision(*map);
  enemy.reset();
  tower->process(FRAME, *map);
  EXPECT_EQ(tower->lastShotTargetE, nullptr);
  EXPECT_EQ(tower->lastShotTarget[0], lastX);
  EXPECT_EQ(tower->lastShotTarget[1], lastY);
  for (int frame = 0; frame < 15; ++frame) tower->draw(*map);
  EXPECT_EQ(tower->drawShot, 0);
}

TEST_F(EffectTowerTest, AWeakeningLightningOfZeroLengthDrawsNothing) {
  MakeMap(OPEN_GROUND);
  OpenDisplay();
  map->offset_x = map->offset_y = 0;
  const auto tower = PlaceTower<TWeakenTower>(*map, TOWER_L, TOWER_R);
  tower->drawShot = 15;
  tower->lastShotTarget = {tower->x + 32, tower->y - 16};
  // Only the tower itself: no line, and no non-finite point handed to the renderer.
  platform::Cls();
  tower->draw(*map);
  EXPECT_EQ(tower->drawShot, 14);
  EXPECT_EQ(platform::GetBlend(), platform::ALPHABLEND);
  EXPECT_EQ(platform::GetAlpha(), 1);
}

}  // namespace
}  // namespace velmora
