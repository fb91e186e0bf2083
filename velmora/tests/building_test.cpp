// Building and selling towers, the route check that takes a blocking build back, and the paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "towers/tower_type.h"
#include "world_fixture.h"

namespace velmora {
namespace {

using testworld::WorldTest;

class BuildingTest : public WorldTest {
 protected:
  // Row 1 is a way from (1, 0) to (1, 3); above it lie a maze field (0, 1), a build slot (0, 2)
  // and ground (0, 3). Towers on row 0 never cut the way.
  TTileMap& MakeYard() {
    TTileMap& m = MakeMap({
        ".+o.",
        "####",
    });
    AddPath("yard", 1, 0, 1, 3);
    EXPECT_TRUE(m.checkPath());
    return m;
  }
};

TEST_F(BuildingTest, RefusalCodesFollowTheRulesInTheirOrder) {
  struct Case {
    const char* what;
    int buildingAllowed;
    int l, r;
    bool towerThere;
    int credits;
    int expected;
  };
  const int basic = TTowerType::TOWER_BASIC;  // cost 50
  const std::vector<Case> cases = {
      {"wave: way", 0, 1, 1, false, 1000, -1},
      {"wave: maze field", 0, 0, 1, false, 1000, -1},
      {"wave: maze field with a tower", 0, 0, 1, true, 1000, -1},
      {"wave: build slot", 0, 0, 2, false, 1000, 1},
      {"wave: build slot with a tower", 0, 0, 2, true, 1000, -2},
      {"wave: ground", 0, 0, 3, false, 1000, -3},
      {"build phase: way", 1, 1, 1, false, 1000, -3},
      {"build phase: maze field", 1, 0, 1, false, 1000, 1},
      {"build phase: maze field with a tower", 1, 0, 1, true, 1000, -2},
      {"build phase: build slot", 1, 0, 2, false, 1000, 1},
      {"build phase: ground", 1, 0, 3, false, 1000, -3},
      {"a tower there beats too little money", 1, 0, 2, true, 0, -2},
      {"one credit short", 1, 0, 2, false, 49, -4},
      {"exactly the cost", 1, 0, 2, false, 50, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTileMap& m = MakeYard();
    if (c.towerThere) {
      m.credits = 1000;
      ASSERT_EQ(m.setTower(basic, c.l, c.r), 1);
    }
    m.credits = c.credits;
    m.BUILDINGALLOWED = c.buildingAllowed;
    const size_t towersBefore = TTower::list.Count();
    EXPECT_EQ(m.addTower(basic, c.l, c.r), c.expected);
    if (c.expected == 1) {
      EXPECT_EQ(m.credits, c.credits - 50);
      ASSERT_TRUE(m.towerObject(c.l, c.r));
      EXPECT_EQ(TTower::list.Last(), m.towerObject(c.l, c.r));
      EXPECT_FLOAT_EQ(m.towerObject(c.l, c.r)->l, static_cast<float>(c.l));
      EXPECT_FLOAT_EQ(m.towerObject(c.l, c.r)->r, static_cast<float>(c.r));
      float x = 0, y = 0;
      m.getXYforLRNoOffset(static_cast<float>(c.l), static_cast<float>(c.r), x, y);
      EXPECT_FLOAT_EQ(m.towerObject(c.l, c.r)->x, x);
      EXPECT_FLOAT_EQ(m.towerObject(c.l, c.r)->y, y);
    } else {
      EXPECT_EQ(m.credits, c.credits);
      EXPECT_EQ(TTower::list.Count(), towersBefore);
    }
  }
}

TEST_F(BuildingTest, ABuildThatCutsAPathIsTakenBackAndCostsNothing) {
  // Two ways: the upper one crosses one maze field, the lower one two.
  TTileMap& m = MakeMap({
      "#+#",
      "...",
      "++#",
  });
  const auto upper = AddPath("upper", 0, 0, 0, 2);
  const auto lower = AddPath("lower", 2, 0, 2, 2);
  ASSERT_TRUE(m.checkPath());
  const auto upperRoute = upper->path;
  m.BUILDINGALLOWED = 1;
  m.credits = 500;

  EXPECT_EQ(m.addTower(TTowerType::TOWER_BASIC, 0, 1), -5);
  EXPECT_EQ(m.credits, 500);
  EXPECT_FALSE(m.towerObject(0, 1));
  EXPECT_TRUE(TTower::list.IsEmpty());
  // The blocked path keeps its earlier route, cell for cell.
  EXPECT_EQ(*upper->path, *upperRoute);
  EXPECT_EQ(upper->path->size(), 3u);
  // The tile is free again: building elsewhere works and plans both paths.
  EXPECT_EQ(m.addTower(TTowerType::TOWER_BASIC, 2, 1), -5);  // closes the lower one
  EXPECT_EQ(m.credits, 500);
  EXPECT_TRUE(TTower::list.IsEmpty());

  // A tower on a path's start or end tile blocks it too.
  TTileMap& open = MakeMap({"+++"});
  AddPath("p", 0, 0, 0, 2);
  ASSERT_TRUE(open.checkPath());
  open.BUILDINGALLOWED = 1;
  open.credits = 500;
  EXPECT_EQ(open.addTower(TTowerType::TOWER_BASIC, 0, 0), -5);
  EXPECT_EQ(open.addTower(TTowerType::TOWER_BASIC, 0, 2), -5);
  EXPECT_EQ(open.credits, 500);
}

TEST_F(BuildingTest, MazingLengthensTheRouteAndWalkingEnemiesKeepTheirOwn) {
  // An open field of maze tiles between the start at the left and the end at the right.
  TTileMap& m = MakeMap({
      "+++++",
      "#+++#",
      "+++++",
  });
  const auto path = AddPath("p", 1, 0, 1, 4);
  ASSERT_TRUE(m.checkPath());
  EXPECT_EQ(path->path->size(), 5u);  // straight across
  const auto before = path->path;

  const auto kind = MakeKind("k", 0xFFFF0000, 10);
  const auto walker = TSpawner::Create("k", "p", 1, 0, 100);
  const auto enemy = walker->spawn(0, m);
  ASSERT_EQ(enemy->way, before);

  m.BUILDINGALLOWED = 1;
  m.credits = 1000;
  ASSERT_EQ(m.addTower(TTowerType::TOWER_BASIC, 1, 2), 1);
  // The route goes round the tower: longer, a new array; the walking enemy keeps the old one.
  EXPECT_EQ(path->path->size(), 7u);
  EXPECT_NE(path->path, before);
  EXPECT_EQ(enemy->way, before);
  for (const TCell& cell : *path->path) EXPECT_FALSE(cell[0] == 1 && cell[1] == 2);
  const auto later = walker->spawn(0, m);
  EXPECT_EQ(later->way, path->path);

  // Selling does not plan again: the route keeps going round the empty tile.
  const auto around = path->path;
  m.removeTower(1, 2, true);
  EXPECT_EQ(path->path, around);
}

TEST_F(BuildingTest, SellingRefundsThreeQuartersRoundedDown) {
  struct Case {
    int kind;
    int cost;
    int left;  // credits before selling
    int after;
  };
  const std::vector<Case> cases = {
      {TTowerType::TOWER_BASIC, 50, 0, 37},
      {TTowerType::TOWER_POISON, 150, 0, 112},
      {TTowerType::TOWER_POISON, 150, 10, 122},
      {TTowerType::TOWER_WEAKEN, 300, 0, 225},
      {TTowerType::TOWER_CARRIER, 1000, 0, 750},
      {TTowerType::TOWER_VULCAN, 2500, 0, 1875},
      {TTowerType::TOWER_BLACKHOLE, 3500, 0, 2625},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cost);
    TTileMap& m = MakeMap({"o"});
    m.credits = c.cost + c.left;
    ASSERT_EQ(m.addTower(c.kind, 0, 0), 1);
    EXPECT_EQ(m.credits, c.left);
    const auto tower = m.towerObject(0, 0);
    m.removeTower(0, 0, true);
    EXPECT_EQ(m.credits, c.after);
    EXPECT_FALSE(m.towerObject(0, 0));
    EXPECT_FALSE(tower->link.Linked());
    EXPECT_TRUE(TTower::list.IsEmpty());
  }

  // An empty tile sells nothing; a removal without refund pays nothing.
  TTileMap& m = MakeMap({"oo"});
  m.credits = 100;
  m.removeTower(0, 0, true);
  EXPECT_EQ(m.credits, 100);
  ASSERT_EQ(m.addTower(TTowerType::TOWER_BASIC, 0, 1), 1);
  m.removeTower(0, 1, false);
  EXPECT_EQ(m.credits, 50);
}

TEST_F(BuildingTest, RoutesRunFromStartToEndBetweenNeighbours) {
  TTileMap& m = MakeMap({
      "#..",
      "###",
      "..#",
  });
  // The level file gives start column, start row, end column, end row.
  const auto path = TPath::Create("p", 0, 0, 2, 2);
  EXPECT_EQ(path->startL, 0);
  EXPECT_EQ(path->endL, 2);
  ASSERT_TRUE(m.checkPath());
  const TRoute expected = {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}};
  EXPECT_EQ(*path->path, expected);

  // A path whose start and end are one tile has a route of one cell.
  const auto point = TPath::Create("point", 1, 1, 1, 1);
  ASSERT_TRUE(m.checkPath());
  EXPECT_EQ(*point->path, TRoute({{1, 1}}));

  // A path starting on ground has no route; planning stops there and reports it.
  const auto broken = TPath::Create("broken", 2, 0, 2, 2);
  EXPECT_FALSE(m.checkPath());
  EXPECT_TRUE(broken->path->empty());

  // The first path of a name is the one found.
  const auto twin = TPath::Create("p", 2, 2, 2, 2);
  EXPECT_EQ(TPath::getById("p"), path);
  EXPECT_EQ(TPath::getById("P"), nullptr);
  EXPECT_NE(twin, path);
}

}  // namespace
}  // namespace velmora
