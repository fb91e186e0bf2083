// Planning all routes of a level, as every build attempt does, on a 64 x 64 map walked by four
// long paths: a serpentine maze with pillars, and a field of scattered blocks.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>

#include "map/astar.h"
#include "sorted_list_search.h"  // the sorted-list search the heap replaced

namespace velmora {
namespace {

constexpr int SIZE = 64;

// Walls every fourth column leave corridors three cells wide, open alternately at the bottom
// and the top; a pillar every sixth cell in each corridor's middle lane adds ties and detours.
TGrid<float> serpentineMaze() {
  TGrid<float> cost(SIZE, SIZE, 1.0f);
  for (int x = 3; x < SIZE; x += 4) {
    const bool openAtBottom = (x / 4) % 2 == 0;
    for (int y = 0; y < SIZE; ++y) {
      if (openAtBottom ? y < SIZE - 1 : y > 0) cost(x, y) = -1.0f;
    }
  }
  for (int x = 1; x < SIZE; x += 4) {
    for (int y = 3; y < SIZE - 3; y += 6) cost(x, y) = -1.0f;
  }
  return cost;
}

// Few walls: the open frontier grows wide, which is where a sorted list's linear insertion hurts.
TGrid<float> scatteredField() {
  TGrid<float> cost(SIZE, SIZE, 1.0f);
  unsigned seed = 12345;
  for (int x = 0; x < SIZE; ++x) {
    for (int y = 0; y < SIZE; ++y) {
      seed = seed * 1103515245u + 12345u;
      if ((seed >> 16) % 100 < 15) cost(x, y) = -1.0f;
    }
  }
  for (int i = 0; i < SIZE; ++i) cost(i, i) = cost(i, SIZE - 1 - i) = 1.0f;  // keep both diagonals open
  cost(SIZE - 2, SIZE - 1) = cost(2, SIZE / 2) = cost(SIZE - 3, SIZE / 2) = 1.0f;
  return cost;
}

const std::array<std::array<TCell, 2>, 4> PATHS = {{
    {{{0, 0}, {SIZE - 2, SIZE - 1}}},
    {{{SIZE - 2, SIZE - 1}, {0, 0}}},
    {{{0, SIZE - 1}, {SIZE - 2, 0}}},
    {{{2, SIZE / 2}, {SIZE - 3, SIZE / 2}}},
}};

using MapMaker = TGrid<float> (*)();
const std::array<MapMaker, 2> MAPS = {serpentineMaze, scatteredField};

void BM_PlanFourRoutes(benchmark::State& state) {
  const TGrid<float> cost = MAPS[static_cast<size_t>(state.range(0))]();
  size_t cells = 0;
  for (auto _ : state) {
    T2DAstar astar;  // a new search object per planning, as the tile map does
    astar.init(SIZE, SIZE);
    astar.setCost(cost);
    cells = 0;
    for (const auto& path : PATHS) {
      const auto route = astar.search(path[0][0], path[0][1], path[1][0], path[1][1]);
      if (!route) state.SkipWithError("maze has no route");
      cells += route ? route->size() : 0;
      benchmark::DoNotOptimize(route);
    }
  }
  state.counters["route_cells"] = static_cast<double>(cells);
}
// Argument 0: the serpentine maze; 1: the scattered field.
BENCHMARK(BM_PlanFourRoutes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PlanFourRoutesSortedList(benchmark::State& state) {
  const TGrid<float> cost = MAPS[static_cast<size_t>(state.range(0))]();
  for (auto _ : state) {
    for (const auto& path : PATHS) benchmark::DoNotOptimize(listSearch(cost, path[0], path[1]).route);
  }
}
BENCHMARK(BM_PlanFourRoutesSortedList)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
