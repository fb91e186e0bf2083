// The tile map's geometry, scroll limits, game-over rule and frame step.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "world_fixture.h"

namespace velmora {
namespace {

using testworld::WorldTest;

// A map of `rows` rows (l) and `columns` columns (r), all ground.
std::vector<std::string> Ground(int rows, int columns) {
  return std::vector<std::string>(static_cast<size_t>(rows),
                                  std::string(static_cast<size_t>(columns), '.'));
}

class TileMapTest : public WorldTest {};

TEST_F(TileMapTest, PointsFindTheirTileAndTilesTheirBoxCorner) {
  TTileMap& m = MakeMap(Ground(20, 30));
  m.offset_x = m.offset_y = 0;
  struct Case {
    float x, y;
    int l, r;
  };
  const std::vector<Case> cases = {
      {400, 300, 0, 0},     {432, 316, 0, 1},     {368, 316, 1, 0},
      {400, 283, 0, 0},      // just above the map's top corner
      {-5000, -5000, 0, 0},  // far above left: each of l and r clamped on its own
      {5000, 5000, 19, 29},  // far below right
      {400, 364, 2, 2},      // the corner of tile (2, 3)'s box is the centre of (2, 2)
  };
  for (const Case& c : cases) {
    int l = -7, r = -7;
    EXPECT_EQ(m.getLRforXY(c.x, c.y, l, r), 0);
    EXPECT_EQ(l, c.l) << c.x << ", " << c.y;
    EXPECT_EQ(r, c.r) << c.x << ", " << c.y;
  }
  float x = 0, y = 0;
  m.getXYforLR(2, 3, x, y);
  EXPECT_FLOAT_EQ(x, 400);
  EXPECT_FLOAT_EQ(y, 364);

  // With a scroll offset: every tile's centre (box corner + 32, 16) finds that tile again, on
  // the screen and on the map alike; fractional tiles give fractional corners.
  m.offset_x = -123.5f;
  m.offset_y = -77.25f;
  for (int l = 0; l < m.LSIZE; ++l) {
    for (int r = 0; r < m.RSIZE; ++r) {
      int gl = -1, gr = -1;
      m.getXYforLR(static_cast<float>(l), static_cast<float>(r), x, y);
      m.getLRforXY(x + 32, y + 16, gl, gr);
      ASSERT_EQ(gl, l);
      ASSERT_EQ(gr, r);
      m.getXYforLRNoOffset(static_cast<float>(l), static_cast<float>(r), x, y);
      m.getLRforXYNoOffset(x + 32, y + 16, gl, gr);
      ASSERT_EQ(gl, l);
      ASSERT_EQ(gr, r);
    }
  }
  m.getXYforLRNoOffset(2.5f, 3.25f, x, y);
  EXPECT_FLOAT_EQ(x, 400 + 32 * (3.25f - 2.5f - 1));
  EXPECT_FLOAT_EQ(y, 300 + 16 * (2.5f + 3.25f - 1));
}

TEST_F(TileMapTest, ScrollLimitsFollowTheMapSizeAndTheViewStartsInTheMiddle) {
  struct Case {
    int rows, columns;
    float minX, maxX, minY, maxY, startX, startY;
  };
  const std::vector<Case> cases = {
      {20, 30, -660, 340, -810, -184, -160, -497},
      {5, 5, 140, -140, -10, -184, 0, -97},
      {12, 12, -84, 84, -234, -184, 0, -209},
      {24, 24, -468, 468, -618, -184, 0, -401},
      {16, 24, -468, 212, -618, -184, -128, -401},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
    TTileMap& m = MakeMap(Ground(c.rows, c.columns));
    EXPECT_EQ(m.LSIZE, c.rows);
    EXPECT_EQ(m.RSIZE, c.columns);
    EXPECT_FLOAT_EQ(m.minOffset_x, c.minX);
    EXPECT_FLOAT_EQ(m.maxOffset_x, c.maxX);
    EXPECT_FLOAT_EQ(m.minOffset_y, c.minY);
    EXPECT_FLOAT_EQ(m.maxOffset_y, c.maxY);
    EXPECT_FLOAT_EQ(m.offset_x, c.startX);
    EXPECT_FLOAT_EQ(m.offset_y, c.startY);
  }
}

TEST_F(TileMapTest, AnUpdatePullsTheOffsetBackIntoItsLimits) {
  TTileMap& wide = MakeMap(Ground(20, 30));
  wide.offset_x = 1000;
  wide.offset_y = -5000;
  wide.process(16);
  EXPECT_FLOAT_EQ(wide.offset_x, 340);
  EXPECT_FLOAT_EQ(wide.offset_y, -810);
  wide.offset_x = -1000;
  wide.offset_y = 0;
  wide.process(16);
  EXPECT_FLOAT_EQ(wide.offset_x, -660);
  EXPECT_FLOAT_EQ(wide.offset_y, -184);

  // A 5 x 5 map's limits cross: the offset always ends at the maximum.
  TTileMap& small = MakeMap(Ground(5, 5));
  small.process(16);
  EXPECT_FLOAT_EQ(small.offset_x, -140);
  EXPECT_FLOAT_EQ(small.offset_y, -184);
  small.offset_x = 50;
  small.process(16);
  EXPECT_FLOAT_EQ(small.offset_x, -140);
}

TEST_F(TileMapTest, GameOverComesWithTheLeakLimitsAndStays) {
  struct Case {
    const char* what;
    int absolute;
    float relative;
    int leaked, spawned;
    bool over;
  };
  const std::vector<Case> cases = {
      {"absolute 0 ends at once", 0, -1, 0, 0, true},
      {"absolute 3, two leaked", 3, -1, 2, 10, false},
      {"absolute 3, three leaked", 3, -1, 3, 10, true},
      {"absolute off", -1, -1, 100, 100, false},
      {"relative 0.25, one of four", -1, 0.25f, 1, 4, true},
      {"relative 0.25, one of five", -1, 0.25f, 1, 5, false},
      {"relative 0, nothing spawned (0 / 0 is no number)", -1, 0, 0, 0, false},
      {"relative 0, one spawned", -1, 0, 0, 1, true},
      {"both, only the relative one reached", 20, 0.15f, 4, 20, true},
      {"both, neither reached", 20, 0.15f, 2, 20, false},
      // A limit is the float nearest its decimal, a little above it for these: an exact ratio
      // still reaches it.
      {"relative 0.1, 1 of 10", -1, 0.1f, 1, 10, true},
      {"relative 0.15, 3 of 20 (level 5's limit)", 20, 0.15f, 3, 20, true},
      {"relative 0.2, 1 of 5", -1, 0.2f, 1, 5, true},
      {"relative 0.3, 3 of 10", -1, 0.3f, 3, 10, true},
      {"relative 0.3, 300 of 1000", -1, 0.3f, 300, 1000, true},
      {"relative 0.3, just below", -1, 0.3f, 2999999, 10000000, false},
      {"relative 0.15, 149 of 1000", -1, 0.15f, 149, 1000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTileMap& m = MakeMap(Ground(2, 2));
    m.leftThroughTolleranceAbsolute = c.absolute;
    m.leftThroughTolleranceRelative = c.relative;
    m.leftThrough = c.leaked;
    m.totalSpawnedEnemies = c.spawned;
    m.process(16);
    EXPECT_EQ(m.gameover, c.over);
    EXPECT_EQ(m.CheckGameOver(), c.over);
  }

  // Once set it stays, even when later spawns bring the rate back under the limit.
  TTileMap& m = MakeMap(Ground(2, 2));
  m.leftThroughTolleranceAbsolute = -1;
  m.leftThroughTolleranceRelative = 0.5f;
  m.leftThrough = 1;
  m.totalSpawnedEnemies = 1;
  EXPECT_TRUE(m.CheckGameOver());
  m.totalSpawnedEnemies = 100;
  m.process(16);
  EXPECT_TRUE(m.gameover);
}

// Money and points add up as they always did, but a sum past the 32-bit range stops at its top
// instead of wrapping round into a debt (and a sale then computing from the debt).
TEST_F(TileMapTest, MoneyAndPointsStopAtTheTopOfTheirRange) {
  enum Action { KILL, SALE };
  struct Case {
    const char* what;
    Action action;
    int credits, points;
    int creditsAfter, pointsAfter;
  };
  const int reward = TTileMap::MAX_LEVEL_CREDITS;
  const std::vector<Case> cases = {
      {"a kill", KILL, 100, 7, 100 + reward, 7 + reward},
      {"a kill at the top", KILL, INT_MAX - 3, INT_MAX - 3, INT_MAX, INT_MAX},
      {"a sale (a basic tower: 37 back)", SALE, 10, 0, 47, 0},
      {"a sale at the top", SALE, INT_MAX - 10, 0, INT_MAX, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTileMap& m = MakeMap({"o#"});
    m.credits = 50;
    ASSERT_EQ(m.addTower(0, 0, 0), TTileMap::BUILD_OK);  // a basic tower, 50
    m.credits = c.credits;
    m.points = c.points;
    if (c.action == KILL) {
      const auto enemy = PlaceEnemy(MakeKind("rich", 0xFF000000, 10, 0.001, reward), 0, 1);
      enemy->hp = 0;
      m.process(16);
      ASSERT_TRUE(enemy->isDead);
    } else {
      m.removeTower(0, 0, true);
    }
    EXPECT_EQ(m.credits, c.creditsAfter);
    EXPECT_EQ(m.points, c.pointsAfter);
  }
}

TEST_F(TileMapTest, ANewMapHasTheStartValues) {
  TTileMap m;
  EXPECT_EQ(m.RSIZE, 0);
  EXPECT_EQ(m.LSIZE, 0);
  EXPECT_EQ(m.BUILDINGALLOWED, 0);
  EXPECT_EQ(m.credits, 0);
  EXPECT_EQ(m.leftThroughTolleranceAbsolute, 10);
  EXPECT_FLOAT_EQ(m.leftThroughTolleranceRelative, -1.0f);
  EXPECT_FALSE(m.gameover);
  for (const auto& tile : m.baseTiles) {
    EXPECT_EQ(tile.Width(), TTileMap::TILE_W);
    EXPECT_EQ(tile.Height(), TTileMap::TILE_H);
  }
}

// The clock wraps after 24.8 days of one run; the frame that spans the wrap has a huge negative
// time, which the world takes as no time at all.
TEST_F(TileMapTest, ANegativeFrameTimeCountsAsNoTime) {
  TTileMap& m = MakeMap({"####"});
  const auto path = AddPath("p", 0, 0, 0, 3);
  ASSERT_TRUE(m.checkPath());
  const auto kind = MakeKind("walker", 0xFFFF0000, 100, 0.001);
  const auto wave = TWave::Create("w", 0);
  const auto spawner = TSpawner::Create("walker", "p", 3, 0, 1000);
  wave->addSpawner(spawner);
  ASSERT_FALSE(wave->process(10, m));
  ASSERT_EQ(TEnemy::list.Count(), 1u);
  const auto enemy = TEnemy::list.First();
  enemy->receiveEffect(2, 500, 0xFF000000, TEnemy::EFFECT_POISON);

  const double wrapped = static_cast<double>(INT_MIN) - 5.0;
  m.process(wrapped);
  EXPECT_FALSE(wave->process(wrapped, m));
  EXPECT_DOUBLE_EQ(enemy->progress, 0.01);
  EXPECT_DOUBLE_EQ(enemy->effectDuration[TEnemy::EFFECT_POISON], 500);
  EXPECT_DOUBLE_EQ(spawner->passedTime, 10);
  EXPECT_EQ(TEnemy::list.Count(), 1u);

  // The world goes on normally afterwards.
  m.process(100);
  EXPECT_DOUBLE_EQ(enemy->progress, 0.11);
  EXPECT_DOUBLE_EQ(enemy->effectDuration[TEnemy::EFFECT_POISON], 400);
}

}  // namespace
}  // namespace velmora
