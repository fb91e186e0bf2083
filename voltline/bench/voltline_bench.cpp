// The heaviest scene of map 3: every way full of units, 30 towers of all three kinds firing.
// One iteration is one whole frame of the main loop (input, update, drawing, present) on the
// software renderer at 1024 x 768, headless. Run from anywhere; it uses the built run folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "game.h"
#include "game_map.h"
#include "platform/display.h"
#include "globals.h"
#include "platform/testing.h"
#include "towers.h"
#include "units.h"

using namespace voltline;

namespace {

constexpr int kTowerCount = 30;
constexpr double kUnitSpacing = 40;  // pixels between units along a way

struct Point {
  double x, y;     // a unit's top-left corner
  size_t segment;  // walking from waypoint `segment` to the next
};

std::vector<std::vector<Point>> PlacesAlongWays() {
  std::vector<std::vector<Point>> ways;
  for (const auto& way : Globals.CurrentMap->Ways) {
    std::vector<Point> places;
    const auto points = way->Points.ToArray();
    double carry = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const double x1 = TileToScreenX(points[i]->X, points[i]->Y);
      const double y1 = TileToScreenY(points[i]->Y);
      const double x2 = TileToScreenX(points[i + 1]->X, points[i + 1]->Y);
      const double y2 = TileToScreenY(points[i + 1]->Y);
      const double length = std::hypot(x2 - x1, y2 - y1);
      for (double d = carry; d < length; d += kUnitSpacing) {
        places.push_back({x1 + (x2 - x1) * d / length, y1 + (y2 - y1) * d / length, i});
      }
      carry = std::fmod(carry + kUnitSpacing - std::fmod(length, kUnitSpacing), kUnitSpacing);
    }
    ways.push_back(places);
  }
  return ways;
}

// Fills every way with units that walk on from where they stand and cannot die.
void FillWays() {
  Globals.CurrentMap->Units.Clear();
  int kind = 1;
  size_t w = 0;
  const auto places = PlacesAlongWays();
  for (const auto& way : Globals.CurrentMap->Ways) {
    for (const Point& p : places[w]) {
      auto unit = std::make_shared<TUnit>();
      unit->Init(Globals.CurrentMap.get(), way, uint8_t(kind));
      kind = kind % 6 + 1;
      unit->X = float(p.x);
      unit->Y = float(p.y);
      const auto points = way->Points.ToArray();
      unit->LastPoint = points[p.segment];
      unit->LastPointNr = uint8_t(p.segment);
      unit->NextPoint = points[p.segment + 1];
      unit->Direction = unit->LastPoint->Direction;
      unit->Frame = TUnit::ConvertDirToFrame(unit->Direction);
      unit->Hitpoints = unit->MaxHitpoints = 1000000000;
      Globals.CurrentMap->AddUnit(unit);
    }
    ++w;
  }
}

// 30 towers, the three kinds in turn, on the buildable tiles nearest to the ways.
void BuildTowers() {
  const auto places = PlacesAlongWays();
  struct Site {
    double distance;
    int column, row;
  };
  std::vector<Site> sites;
  for (int c = 0; c < kMapColumns; ++c) {
    for (int r = 0; r < kMapRows; ++r) {
      if (Globals.CurrentMap->Tiles[c][r].CanBuildTower != 1) continue;
      const double cx = TileToScreenX(uint8_t(c), uint8_t(r)), cy = TileToScreenY(uint8_t(r));
      double best = 1e9;
      for (const auto& way : places) {
        for (const Point& p : way) best = std::min(best, std::hypot(p.x - cx, p.y - cy));
      }
      sites.push_back({best, c, r});
    }
  }
  std::sort(sites.begin(), sites.end(),
            [](const Site& a, const Site& b) { return a.distance < b.distance; });
  for (int i = 0; i < kTowerCount && i < int(sites.size()); ++i) {
    auto tower = std::make_shared<TTower>();
    tower->Init(uint8_t(sites[i].column), uint8_t(sites[i].row), uint8_t(i % 3 + 1));
    Globals.CurrentMap->AddTower(tower);
    Globals.CurrentMap->Tiles[sites[i].column][sites[i].row].CanBuildTower = 0;
  }
}

// Starts the game on the shipped map 3; false (and the benchmark skipped) without the run folder.
bool StartMapThree(benchmark::State& state) {
  if (chdir(VOLTLINE_RUN_DIR) != 0) {
    state.SkipWithError("no run folder; build the voltline_data target first");
    return false;
  }
  platform::testing::UseManualClock(true, 0);
  StartGame();
  StartLevel3();
  return true;
}

void BM_HeaviestSceneOfMapThree(benchmark::State& state) {
  if (!StartMapThree(state)) return;
  Globals.Lives = 1000000;
  BuildTowers();
  FillWays();
  const size_t full = Globals.CurrentMap->Units.Count();
  // The towers' shots, rings and discharges get going.
  for (int i = 0; i < 60; ++i) RunFrame();
  for (auto _ : state) {
    RunFrame();
    if (Globals.CurrentMap->Units.Count() < full * 9 / 10) {
      state.PauseTiming();
      FillWays();
      state.ResumeTiming();
    }
  }
  state.counters["units"] = double(full);
  state.counters["towers"] = double(Globals.CurrentMap->Towers.Count());
}
BENCHMARK(BM_HeaviestSceneOfMapThree)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// What the cached tile layer saves: the map's 650 tiles drawn one by one...
void BM_SixHundredFiftyTilesOneByOne(benchmark::State& state) {
  if (!StartMapThree(state)) return;
  for (auto _ : state) {
    for (int row = 0; row < kMapRows; ++row) {
      for (int column = 0; column < kMapColumns; ++column) {
        Globals.CurrentMap->Tiles[column][row].Render(uint8_t(column), uint8_t(row));
      }
    }
    platform::Flip(false);  // the renderer draws what was queued
    platform::Cls();
  }
}
BENCHMARK(BM_SixHundredFiftyTilesOneByOne)->Unit(benchmark::kMillisecond);

// ...and the same picture as the one layer the map draws (an empty field).
void BM_TileLayer(benchmark::State& state) {
  if (!StartMapThree(state)) return;
  for (auto _ : state) {
    Globals.CurrentMap->Render();
    platform::Flip(false);
    platform::Cls();
  }
}
BENCHMARK(BM_TileLayer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Headless: SDL's dummy video driver with its software renderer, no sound device.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
