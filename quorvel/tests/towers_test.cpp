// Tower target choice, aiming and firing, and shots: flight, borders, solid cells and hits.
#include "towers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "enemies.h"
#include "globals.h"
#include "level_loading.h"
#include "platform/math.h"
#include "platform/testing.h"
#include "platform/timing.h"
#include "test_support.h"

using namespace quorvel;

namespace {

class Towers : public qtest::GameTest {
 protected:
  // 40 x 12 cells of air with a solid column at 30, a floor on row 11 (open at column 3) and a
  // green and a red cell on row 2.
  void SetUp() override {
    GameTest::SetUp();
    std::vector<std::string> rows(12, std::string(40, '.'));
    for (auto& r : rows) r[30] = '#';
    rows[11] = std::string(40, '#');
    rows[11][3] = '.';
    rows[2][10] = 'g';
    rows[2][12] = 'r';
    EnterLevel(qtest::WriteLevel("Open", rows, 1000, 999, 5, {{0, 0, 0, 0, 0}}), "Open");
  }
  std::shared_ptr<Gegner> Enemy(float x, float y) {
    auto g = Gegner::Create(x, y, 0);
    AddGegner(g);
    return g;
  }
  std::shared_ptr<Turm> Tower(int cx, int cy, uint8_t typ) {
    auto t = Turm::Create(uint16_t(cx * 32), uint16_t(cy * 32), typ);
    AddTurm(t);
    return t;
  }
};

TEST_F(Towers, TargetIsTheNearestByTruncatedDistance) {
  struct Case {
    const char* what;
    double first, second;  // distances of two enemies on the tower's row, in list order
    int chosen;            // 0 none, 1 first, 2 second
  };
  const Case cases[] = {
      {"earlier wins a tie", 50.5, 50.5, 1},
      {"closer by less than the dropped fraction", 50.9, 50.5, 1},
      {"closer by a whole pixel", 50.9, 49.9, 2},
      {"later and farther", 40, 60, 1},
      {"range is exclusive", 100, 100, 0},
      {"just inside the range", 120, 99.5, 2},
  };
  const auto t = Tower(5, 5, 1);
  for (const auto& c : cases) {
    Game.Gegnerlist.Clear();
    const auto a = Enemy(float(160 + c.first), 160);
    const auto b = Enemy(160, float(160 - c.second));
    t->Update();
    const std::shared_ptr<Gegner> expected = c.chosen == 1 ? a : c.chosen == 2 ? b : nullptr;
    EXPECT_EQ(t->Ziel, expected) << c.what;
  }
}

TEST_F(Towers, AimsAtThePointRightAndBelowTheTargetAndKeepsItsAngleWithout) {
  struct Case {
    float ex, ey;  // enemy corner relative to the cell corner
    int winkel;
  };
  // The aim point lies 32 right of and 16 below the enemy's corner, seen from the cell corner.
  const Case cases[] = {
      {-82, -16, 0},   // aim point 50 to the left: barrel as drawn
      {18, -16, 180},  // to the right
      {-32, 34, 270},  // straight below
      {-32, -66, 90},  // straight above
      {18, 34, 225},   // down right
  };
  for (const auto& c : cases) {
    Game.Gegnerlist.Clear();
    Game.Turmlist.Clear();
    Game.SchussList.Clear();
    const auto t = Tower(10, 6, 5);
    Enemy(320 + c.ex, 192 + c.ey);
    t->Update();
    // Whole degrees, truncated: allow the one degree a rounding of the arc tangent may cost.
    const int off = (((t->Winkel - c.winkel) % 360) + 360 + 180) % 360 - 180;
    EXPECT_LE(std::abs(off), 1) << c.ex << "," << c.ey << ": " << t->Winkel;
    ASSERT_EQ(Game.SchussList.Count(), 1u);
    const auto s = Game.SchussList.First();
    EXPECT_EQ(s->winkel, -t->Winkel - 90);
    // The shot flies from the cell centre along the aim: sin/cos of its angle is the direction.
    const double ax = c.ex + 32, ay = c.ey + 16, len = std::hypot(ax, ay);
    EXPECT_NEAR(platform::Sin(s->winkel), ax / len, 0.02);
    EXPECT_NEAR(platform::Cos(s->winkel), ay / len, 0.02);
  }
  Game.Gegnerlist.Clear();
  const auto t = Game.Turmlist.First();
  const int before = t->Winkel;
  t->Update();
  EXPECT_EQ(t->Ziel, nullptr);
  EXPECT_EQ(t->Winkel, before);
}

TEST_F(Towers, FiresAtOnceThenByItsReloadTime) {
  const auto t = Tower(5, 5, 1);  // reload 125 ms
  Enemy(200, 160);
  int shots = 0;
  for (int i = 0; i < 60; ++i) {
    const size_t before = Game.SchussList.Count();
    UpdateTuerme();
    if (Game.SchussList.Count() > before) ++shots;
    if (i == 0) {
      EXPECT_EQ(shots, 1);
    }
    platform::testing::AdvanceClock(16);
  }
  EXPECT_EQ(shots, 8);  // at 0, 128, 256, ... 896 ms
}

TEST_F(Towers, AShotMovesInTheFrameItIsFired) {
  Tower(5, 5, 2);
  Enemy(160 + 60, 160 - 16);  // aim point straight to the right of the cell centre
  Frames(1);
  ASSERT_EQ(Game.SchussList.Count(), 1u);
  const auto s = Game.SchussList.First();
  EXPECT_NEAR(s->x, 176 + 5, 1e-3);
  EXPECT_NEAR(s->y, 176, 1e-3);
}

TEST_F(Towers, AShotDamagesOnlyTheFirstEnemyItTouches) {
  const auto first = Enemy(200, 160);
  const auto second = Enemy(190, 150);
  const float lp = first->LP;
  AddSchuss(Schuss::Create(205, 170, 90, 5, 4));
  UpdateSchuesse();
  EXPECT_TRUE(Game.SchussList.IsEmpty());
  EXPECT_FLOAT_EQ(first->LP, lp - 20);
  EXPECT_FLOAT_EQ(second->LP, lp);
  EXPECT_GE(Game.BlutList.Count(), 2u);
  EXPECT_LE(Game.BlutList.Count(), 4u);
}

TEST_F(Towers, ShotsStopAtTheBorderAndSolidCellsButPassColouredOnes) {
  struct Case {
    const char* what;
    float x, y;
    int winkel;
    bool kept;
  };
  const Case cases[] = {
      {"reaches x = 0", 5, 100, -90, false},
      {"reaches y = 0", 100, 5, 180, false},
      {"short of x = 0", 6, 100, -90, true},
      {"right border", 1275, 100, 90, false},
      {"bottom border", 100, 379, 0, false},
      {"short of the bottom border", 100, 378, 0, true},
      {"into the solid column", 955, 100, 90, false},
      {"through green", 10 * 32 + 2, 2 * 32 + 5, 90, true},
      {"through red", 12 * 32 + 2, 2 * 32 + 5, 90, true},
  };
  for (const auto& c : cases) {
    Game.SchussList.Clear();
    const auto s = Schuss::Create(c.x, c.y, c.winkel, 5, 1);
    AddSchuss(s);
    UpdateSchuesse();
    EXPECT_EQ(Game.SchussList.Contains(s), c.kept) << c.what;
  }
}

TEST_F(Towers, TowersKillWalkersAndThePayGoesToTheMoney) {
  // A type-1 tower does 0.5 per hit; a level-0 enemy has 2 life points and dies below 1. It
  // walks past the tower from the left.
  Tower(8, 9, 1);
  const auto g = Enemy(5 * 32, 11 * 32 - 48);
  const int32_t before = Game.Geld;
  const int frames = FramesUntil([&] { return !Game.Gegnerlist.Contains(g); }, 300);
  EXPECT_LT(frames, 300);
  EXPECT_EQ(Game.Geld, before + 10);
  EXPECT_GE(Game.BlutList.Count(), 14u);
}

}  // namespace
