// Enemy motion, command fields, death, exits and blood, run through the real level frame loop.
#include "enemies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "globals.h"
#include "level_loading.h"
#include "test_support.h"

using namespace quorvel;

namespace {

constexpr float kOnFloor = 320 - 48;  // top of an enemy standing on row 10

class Enemies : public qtest::GameTest {
 protected:
  // 40 x 12 cells with a floor on rows 10-11; `edit` changes cells before the level is written.
  void Level(const std::vector<FieldRecord>& fields,
             void (*edit)(std::vector<std::string>&) = nullptr) {
    std::vector<std::string> rows(12, std::string(40, '.'));
    rows[10] = rows[11] = std::string(40, '#');
    if (edit) edit(rows);
    std::vector<FieldRecord> all = fields;
    if (all.empty()) all.push_back({0, 0, 0, 0, 0});  // a field that acts on nobody
    EnterLevel(qtest::WriteLevel("Field", rows, 1000, 999, 5, all), "Field");
  }
  std::shared_ptr<Gegner> Spawn(float x, float y, uint8_t typ = 0) {
    auto g = Gegner::Create(x, y, typ);
    AddGegner(g);
    return g;
  }
  // Number of times g leaves the ground upwards during n frames.
  int Jumps(const std::shared_ptr<Gegner>& g, int n) {
    int jumps = 0;
    for (int i = 0; i < n; ++i) {
      const bool standing = g->ys == 0;
      Frames(1);
      if (standing && g->ys < 0) ++jumps;
    }
    return jumps;
  }
};

TEST_F(Enemies, StandingEnemyWalksUpToTopSpeedWithTheWalkCycle) {
  Level({});
  const auto g = Spawn(64, kOnFloor);
  std::vector<int> frames;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    if (i == 0) {
      EXPECT_EQ(g->b, 1);
      EXPECT_FLOAT_EQ(g->xs, 0.5f);
    }
    if (i == 6) {
      EXPECT_FLOAT_EQ(g->xs, 3.5f);
    }
    EXPECT_EQ(g->ys, 0) << "frame " << i;
    EXPECT_EQ(g->y, kOnFloor) << "frame " << i;
    if (frames.empty() || frames.back() != g->b) frames.push_back(g->b);
  }
  EXPECT_FLOAT_EQ(g->xs, 3.5f);
  const std::vector<int> cycle = {1, 2, 3, 4, 5, 6, 3, 4, 5, 6, 3};
  ASSERT_GE(frames.size(), cycle.size());
  EXPECT_EQ(std::vector<int>(frames.begin(), frames.begin() + long(cycle.size())), cycle);
}

TEST_F(Enemies, JumpRisesFiftyTwoAndAHalfPixelsInFourteenFrames) {
  Level({{2, 8, 1, 1, 3}});
  const auto g = Spawn(64, kOnFloor);
  Frames(1);
  EXPECT_EQ(g->y, kOnFloor - 7);
  EXPECT_EQ(g->b, 1);  // the jump frame is still a standing frame
  Frames(13);
  EXPECT_EQ(g->y, kOnFloor - 52.5f);
  Frames(1);
  EXPECT_EQ(g->ys, 0);
  EXPECT_EQ(g->y, kOnFloor - 52.5f);
  EXPECT_EQ(g->b, 0);
  Frames(1);
  EXPECT_EQ(g->b, 1);  // the top of the jump counts as standing
  EXPECT_EQ(g->ys, 0.5f);
  Frames(1);
  EXPECT_EQ(g->b, 0);
  Frames(40);
  EXPECT_EQ(g->y, kOnFloor);  // landed flush on the floor
  EXPECT_EQ(g->ys, 0);
}

TEST_F(Enemies, AFieldActsOncePerEntry) {
  // One jump field over the whole floor: the enemy jumps once and then walks through it.
  Level({{0, 8, 40, 2, 3}});
  const auto g = Spawn(64, kOnFloor);
  EXPECT_EQ(Jumps(g, 200), 1);
}

TEST_F(Enemies, OverlappingFieldsBothActInEveryStandingFrame) {
  // Each field differs from the last one obeyed when its turn comes, so the jump repeats.
  Level({{0, 8, 40, 2, 3}, {0, 8, 40, 2, 2}});
  const auto g = Spawn(64, kOnFloor);
  EXPECT_GE(Jumps(g, 200), 5);
}

TEST_F(Enemies, FieldsActAgainAfterADifferentOne) {
  // Turn right at column 5, turn left at column 20: the enemy walks to and fro between them.
  Level({{5, 8, 1, 2, 2}, {20, 8, 1, 2, 1}});
  const auto g = Spawn(300, kOnFloor);
  int turns = 0;
  uint8_t facing = g->r;
  float minX = g->x, maxX = g->x;
  for (int i = 0; i < 1200; ++i) {
    Frames(1);
    if (g->r != facing) ++turns;
    facing = g->r;
    minX = std::min(minX, g->x);
    maxX = std::max(maxX, g->x);
  }
  EXPECT_GE(turns, 6);
  EXPECT_GT(minX, 100);
  EXPECT_LT(maxX, 700);
}

TEST_F(Enemies, SpeedsBeyondTopSpeedAreNotCutOnTheGround) {
  Level({});
  const auto fast = Spawn(200, kOnFloor);
  fast->xs = 5;
  const auto back = Spawn(900, kOnFloor);
  back->r = 0;
  back->xs = -6;
  const auto flying = Spawn(500, 100);
  flying->xs = 2;
  flying->ys = -1;
  Frames(1);
  EXPECT_FLOAT_EQ(flying->xs, 2 - 0.025f);  // air drag
  Frames(9);
  EXPECT_FLOAT_EQ(fast->xs, 5);
  EXPECT_FLOAT_EQ(back->xs, -6);
  EXPECT_FLOAT_EQ(fast->x, 250);
  EXPECT_FLOAT_EQ(back->x, 840);
}

TEST_F(Enemies, WalkingIntoAWallStopsFlushAndForGood) {
  Level({}, [](std::vector<std::string>& rows) { rows[8][20] = rows[9][20] = '#'; });
  const auto g = Spawn(400, kOnFloor);
  Frames(300);
  EXPECT_FLOAT_EQ(g->x + 32, 640);
  EXPECT_EQ(g->xs, 0);
  EXPECT_EQ(g->y, kOnFloor);
}

TEST_F(Enemies, FeetInsideASolidCellPushTheEnemyUp) {
  Level({});
  const auto g = Spawn(600, kOnFloor + 8);
  Frames(1);
  EXPECT_EQ(g->y, kOnFloor);
  EXPECT_EQ(g->ys, -8);
  Frames(1);
  EXPECT_EQ(g->y, kOnFloor - 7.5f);
}

TEST_F(Enemies, OnlyTheRightEdgeIsAnExit) {
  Level({}, [](std::vector<std::string>& rows) {
    for (size_t x = 8; x <= 10; ++x) rows[10][x] = rows[11][x] = '.';
  });
  const auto right = Spawn(39 * 32, kOnFloor);
  right->xs = 3.5;
  const auto left = Spawn(40, kOnFloor);
  left->r = 0;
  const auto down = Spawn(9 * 32, kOnFloor - 10);
  down->r = 0;
  down->xs = 0;
  Frames(1);
  Frames(20);
  EXPECT_FALSE(Game.Gegnerlist.Contains(right));
  EXPECT_EQ(Game.Leben, 14);
  EXPECT_GT(Game.LAbEffekt, 0);
  Frames(300);
  EXPECT_TRUE(Game.Gegnerlist.Contains(left));
  EXPECT_TRUE(Game.Gegnerlist.Contains(down));
  EXPECT_LT(left->x, -100);
  EXPECT_GT(down->y, 12 * 32 + 1000);
  EXPECT_EQ(Game.Leben, 14);
}

TEST_F(Enemies, DeathPaysByLevelAndBleeds) {
  Level({});
  const auto g = Spawn(300, kOnFloor, 3);
  g->LP = 0.9f;
  const int32_t before = Game.Geld;
  Frames(1);
  EXPECT_FALSE(Game.Gegnerlist.Contains(g));
  EXPECT_EQ(Game.Geld, before + 3 * 5 + 10);
  EXPECT_GE(Game.BlutList.Count(), 14u);
  EXPECT_LE(Game.BlutList.Count(), 29u);
  for (const auto& p : Game.BlutList) {
    EXPECT_GE(p->rc, 128);
    EXPECT_LE(p->rc, 200);
    EXPECT_GE(p->scale, 1);
    EXPECT_LE(p->scale, 4);
  }
}

TEST_F(Enemies, NoBloodIsKeptWhileItIsSwitchedOff) {
  Level({});
  Game.BloodOn = 0;
  const auto g = Spawn(300, kOnFloor, 1);
  g->LP = 0;
  Frames(1);
  EXPECT_EQ(Game.Geld, 1000 + 15);
  EXPECT_TRUE(Game.BlutList.IsEmpty());
}

TEST_F(Enemies, DyingWhileLeavingPaysAndCostsALife) {
  Level({});
  const auto g = Spawn(40 * 32 - 1, kOnFloor, 2);
  g->xs = 3.5;
  g->LP = 0;
  Frames(1);
  EXPECT_FALSE(Game.Gegnerlist.Contains(g));
  EXPECT_EQ(Game.Geld, 1000 + 20);
  EXPECT_EQ(Game.Leben, 14);
}

TEST(EnemyLifePoints, GrowWithTheLevel) {
  const struct {
    uint8_t typ;
    float lp;
  } cases[] = {{0, 2}, {1, 3.1f}, {2, 5.41f}, {10, 1668.99f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(Gegner::Create(0, 192, c.typ)->LP, c.lp, 0.01) << int(c.typ);
  }
}

TEST_F(Enemies, BloodFallsAndLeavesAtSolidCellsAndTheLastColumn) {
  Level({});
  const auto add = [](float x, float y, float xs, float ys) {
    auto p = Blut::Create(x, y);
    p->xs = xs;
    p->ys = ys;
    p->link = Game.BlutList.AddLast(p);
    return p;
  };
  const auto falling = add(300, 100, 0, 0);
  const auto intoFloor = add(300, 325, 0, 0);
  const auto lastColumn = add(39 * 32 - 3, 100, 2, -2);  // air, but the last column
  const auto leftEdge = add(1, 100, -2, -2);
  Blood();
  EXPECT_TRUE(Game.BlutList.Contains(falling));
  EXPECT_FLOAT_EQ(falling->y, 100.5f);
  EXPECT_FALSE(Game.BlutList.Contains(intoFloor));
  EXPECT_FALSE(Game.BlutList.Contains(lastColumn));
  EXPECT_FALSE(Game.BlutList.Contains(leftEdge));
  Frames(200);
  EXPECT_TRUE(Game.BlutList.IsEmpty());  // everything lands on the floor
}

}  // namespace
