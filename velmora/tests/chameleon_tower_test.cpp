// The chameleon tower: its colour steps toward the complement of the enemies it hits, the hit
// counts with the new colour, and its beam stays where it hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/color_helpers.h"
#include "tower_test_helpers.h"
#include "towers/chameleon_tower.h"
#include "world_fixture.h"

namespace velmora {
namespace {

using testworld::PlaceTower;

const std::vector<std::string> OPEN_GROUND(16, std::string(16, '.'));
constexpr int TOWER_L = 8, TOWER_R = 8;
constexpr double FRAME = 16;
constexpr int RELOAD_FRAMES = 125;  // 16 ms frames from one hit to the next (2000 ms reload)

class ChameleonTowerTest : public testworld::WorldTest {};

struct StepCase {
  uint32_t own, enemy, expected;
};

TEST_F(ChameleonTowerTest, AColourStepClosesAFifthOfTheGapToTheComplementTruncated) {
  const std::vector<StepCase> cases = {
      {0xFFFFFFFF, 0xFFFFFFFF, 0xFFCBCBCB},  // 255 -> 203, not 204
      {0xFFCBCBCB, 0xFFFFFFFF, 0xFFA2A2A2},  // 203 -> 162
      {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF},  // the complement of black is white: no change
      {0xFFFFFFFF, 0xFFFF0000, 0xFFCBFFFF},  // only the red channel moves
      {0xFF000000, 0xFF000000, 0xFF333333},  // 0 -> 51 toward white
      {0x00FFFFFF, 0xFF000000, 0xFFFFFFFF},  // always opaque
  };
  for (const StepCase& c : cases) {
    EXPECT_EQ(TChameleonTower::stepColor(c.own, c.enemy), c.expected)
        << std::hex << c.own << " against " << c.enemy;
  }
}

// The red channel of a new (white) tower after each of its hits on the map's enemy.
std::vector<int> RedAfterHits(int hits, TTileMap& map) {
  const auto tower = PlaceTower<TChameleonTower>(map, TOWER_L, TOWER_R);
  std::vector<int> reds;
  for (int hit = 0; hit < hits; ++hit) {
    tower->process(FRAME, map);
    reds.push_back(static_cast<int>((tower->color >> 16) & 0xFF));
    for (int frame = 1; frame < RELOAD_FRAMES; ++frame) tower->process(FRAME, map);
  }
  return reds;
}

TEST_F(ChameleonTowerTest, HittingWhiteEnemiesDarkensItStepByStepAndBlackOnesLeaveItWhite) {
  MakeMap(OPEN_GROUND);
  PlaceEnemy(MakeKind("white", 0xFFFFFFFF, 1e9), TOWER_L, TOWER_R + 1);
  EXPECT_EQ(RedAfterHits(6, *map), (std::vector<int>{203, 162, 129, 103, 82, 65}));

  MakeMap(OPEN_GROUND);
  PlaceEnemy(MakeKind("black", 0xFF000000, 1e9), TOWER_L, TOWER_R + 1);
  EXPECT_EQ(RedAfterHits(4, *map), (std::vector<int>{255, 255, 255, 255}));
}

TEST_F(ChameleonTowerTest, TheFirstHitAlreadyCountsWithTheNewColour) {
  MakeMap(OPEN_GROUND);
  const auto tower = PlaceTower<TChameleonTower>(*map, TOWER_L, TOWER_R);
  // A white tower would not hurt a white enemy at all; after its step it does.
  const auto enemy = PlaceEnemy(MakeKind("white", 0xFFFFFFFF, 1000), TOWER_L, TOWER_R + 2);
  tower->process(FRAME, *map);
  EXPECT_EQ(tower->color, 0xFFCBCBCBu);
  EXPECT_DOUBLE_EQ(enemy->hp, 1000 - 100 * calcColorDistance(0xFFCBCBCB, 0xFFFFFFFF));
  EXPECT_EQ(tower->nextShot, 2000 - FRAME);
}

TEST_F(ChameleonTowerTest, ItHitsTheFirstEnemyInRangeAndItsBeamStaysWhereItHit) {
  MakeMap(OPEN_GROUND);
  const auto tower = PlaceTower<TChameleonTower>(*map, TOWER_L, TOWER_R);
  tower->process(FRAME, *map);
  EXPECT_EQ(tower->nextShot, 0);  // nobody: looks again next frame
  EXPECT_EQ(tower->drawShot, 0);

  // The search meets the row above first, whatever the enemies' health or colour.
  const auto later = PlaceEnemy(MakeKind("weak", 0xFF000000, 1), TOWER_L + 1, TOWER_R);
  const auto first = PlaceEnemy(MakeKind("strong", 0xFFFFFFFF, 1e6), TOWER_L - 1, TOWER_R);
  tower->process(FRAME, *map);
  EXPECT_LT(first->hp, 1e6);
  EXPECT_EQ(later->hp, 1);
  EXPECT_EQ(tower->lastShotTarget[0], first->centerX);
  EXPECT_EQ(tower->lastShotTarget[1], first->centerY);
  // The beam's 500 ms already lost this update's frame.
  EXPECT_EQ(tower->drawShot, 500 - 16);

  const float hitX = first->centerX;
  first->centerX += 40;  // the enemy walks on; the beam does not follow
  for (int frame = 0; frame < 30; ++frame) tower->process(FRAME, *map);
  EXPECT_EQ(tower->lastShotTarget[0], hitX);
  EXPECT_EQ(tower->drawShot, 4);
  tower->process(FRAME, *map);
  EXPECT_EQ(tower->drawShot, 0);  // never below 0
}

}  // namespace
}  // namespace velmora
