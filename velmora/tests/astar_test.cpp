// Route search: the known routes on a 5 x 5 grid, and the heap-ordered open list against a
// straight sorted-list search on random grids.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "map/astar.h"
#include "sorted_list_search.h"

namespace velmora {
namespace {

TGrid<float> gridWithBlocked(int sx, int sy, const std::vector<TCell>& blocked) {
  TGrid<float> cost(sx, sy, 1.0f);
  for (const TCell& c : blocked) cost(c[0], c[1]) = -1.0f;
  return cost;
}

// Start first, as the tile map stores routes.
std::optional<TRoute> plan(const TGrid<float>& cost, TCell from, TCell to, size_t* expansions = nullptr) {
  T2DAstar astar;
  astar.init(cost.sizeX(), cost.sizeY());
  astar.setCost(cost);
  auto route = astar.search(from[0], from[1], to[0], to[1]);
  if (expansions) *expansions = astar.closedList.size();
  if (route) return TRoute(route->rbegin(), route->rend());
  return std::nullopt;
}

struct RouteCase {
  std::string name;
  std::vector<TCell> blocked;
  TCell from, to;
  std::optional<TRoute> expected;  // start first
};

TEST(AStarRoutes, KnownRoutesOnFiveByFive) {
  const std::vector<RouteCase> cases = {
      {"diagonal down", {}, {0, 0}, {4, 4},
       TRoute{{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}, {3, 3}, {3, 4}, {4, 4}}},
      {"diagonal up", {}, {4, 4}, {0, 0},
       TRoute{{4, 4}, {4, 3}, {3, 3}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 0}, {0, 0}}},
      {"straight", {}, {2, 0}, {2, 4}, TRoute{{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}}},
      {"around one block", {{2, 2}}, {2, 0}, {2, 4},
       TRoute{{2, 0}, {2, 1}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 4}}},
      {"around a wall", {{1, 2}, {2, 2}, {3, 2}}, {2, 0}, {2, 4},
       TRoute{{2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {1, 4}, {2, 4}}},
      {"start walled in", {{0, 1}, {1, 0}}, {0, 0}, {4, 4}, std::nullopt},
      {"target walled in", {{4, 3}, {3, 4}}, {0, 0}, {4, 4}, std::nullopt},
      {"start is target", {}, {3, 1}, {3, 1}, TRoute{{3, 1}}},
      {"blocked start", {{0, 0}}, {0, 0}, {4, 4}, std::nullopt},
      {"blocked target", {{4, 4}}, {0, 0}, {4, 4}, std::nullopt},
      {"start outside", {}, {-1, 0}, {4, 4}, std::nullopt},
      {"target outside", {}, {0, 0}, {5, 4}, std::nullopt},
      {"blocked start is target", {{2, 2}}, {2, 2}, {2, 2}, std::nullopt},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(plan(gridWithBlocked(5, 5, c.blocked), c.from, c.to), c.expected);
  }
}

TEST(AStarRoutes, ExpandsTwentyOneCellsOnTheOpenDiagonal) {
  size_t expansions = 0;
  ASSERT_TRUE(plan(gridWithBlocked(5, 5, {}), {0, 0}, {4, 4}, &expansions));
  EXPECT_EQ(expansions, 21u);
}

TEST(AStarRoutes, RouteListsTargetFirst) {
  const TGrid<float> cost = gridWithBlocked(5, 5, {});
  T2DAstar astar;
  astar.init(5, 5);
  astar.setCost(cost);
  const auto route = astar.search(2, 0, 2, 4);
  ASSERT_TRUE(route);
  EXPECT_EQ(route->front(), (TCell{2, 4}));
  EXPECT_EQ(route->back(), (TCell{2, 0}));
}

TEST(AStarRoutes, LaterSearchesSeeChangesOfTheSharedCostGrid) {
  TGrid<float> cost = gridWithBlocked(5, 5, {});
  T2DAstar astar;
  astar.init(5, 5);
  astar.setCost(cost);
  ASSERT_TRUE(astar.search(0, 0, 4, 4));
  for (int x = 0; x < 5; ++x) cost(x, 2) = -1.0f;  // a wall across the grid
  EXPECT_FALSE(astar.search(0, 0, 4, 4));
  cost(4, 2) = 1.0f;
  const auto route = astar.search(0, 0, 4, 4);
  ASSERT_TRUE(route);
  EXPECT_EQ(std::count(route->begin(), route->end(), TCell{4, 2}), 1);
}

// A search object that outlives main is destroyed after the thread's spare storage: it must
// free its own memory once, and searches made while the program ends still work.
TEST(AStarRoutesDeathTest, AStaticSearchObjectEndsTheProgramCleanly) {
  EXPECT_EXIT(
      {
        static const TGrid<float> cost = gridWithBlocked(5, 5, {{1, 1}});
        static T2DAstar kept;
        kept.init(5, 5);
        kept.setCost(cost);
        if (!kept.search(0, 0, 4, 4)) std::_Exit(2);
        { const auto warm = plan(cost, {0, 0}, {4, 4}); }  // leaves storage in the spare
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(AStarOpenList, HeapOrderMatchesTheSortedListOnRandomGrids) {
  std::mt19937 rng(20240611);
  // Integer costs make equal values common, so the newest-first tie-break is exercised hard;
  // fractional ones check plain ordering.
  const std::vector<float> costs = {1.0f, 1.0f, 1.0f, 2.0f, 0.0f, 0.5f, 3.25f};
  int routesFound = 0;
  for (int round = 0; round < 400; ++round) {
    const int sx = std::uniform_int_distribution<>(1, 24)(rng);
    const int sy = std::uniform_int_distribution<>(1, 24)(rng);
    const int blockedPercent = std::uniform_int_distribution<>(0, 45)(rng);
    const bool uniform = round % 2 == 0;
    TGrid<float> cost(sx, sy, 1.0f);
    for (int x = 0; x < sx; ++x) {
      for (int y = 0; y < sy; ++y) {
        if (std::uniform_int_distribution<>(0, 99)(rng) < blockedPercent) {
          cost(x, y) = -1.0f;
        } else if (!uniform) {
          cost(x, y) = costs[std::uniform_int_distribution<size_t>(0, costs.size() - 1)(rng)];
        }
      }
    }
    // Now and then a start or target just outside the grid.
    const auto coord = [&](int size) { return std::uniform_int_distribution<>(-1, size)(rng); };
    const TCell from{coord(sx), coord(sy)}, to{coord(sx), coord(sy)};
    SCOPED_TRACE("round " + std::to_string(round));

    const ListSearchResult expected = listSearch(cost, from, to);
    T2DAstar astar;
    astar.init(sx, sy);
    astar.setCost(cost);
    const auto route = astar.search(from[0], from[1], to[0], to[1]);
    std::vector<TCell> expanded;
    for (const T2DAStarNode* n : astar.closedList) expanded.push_back({n->x, n->y});

    ASSERT_EQ(route, expected.route);
    ASSERT_EQ(expanded, expected.expanded);
    if (route) ++routesFound;
  }
  // The mix must hold both outcomes to prove anything.
  EXPECT_GT(routesFound, 100);
  EXPECT_LT(routesFound, 380);
}

}  // namespace
}  // namespace velmora
