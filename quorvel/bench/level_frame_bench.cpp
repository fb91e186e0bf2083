// One level frame (update and draw, on the software renderer) of a heavy scene on level 2 at
// 1024 x 768: wave 20's 100 enemies on screen, 60 towers of every type firing, shots and blood.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "enemies.h"
#include "game.h"
#include "globals.h"
#include "level_loading.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/random.h"
#include "platform/testing.h"
#include "towers.h"

using namespace quorvel;

namespace {

using Cell = std::pair<int, int>;

// The cells one walker's body centre passes from the spawn to the exit.
std::vector<Cell> Route() {
  // Runs one walker through the level with the clock set as for a scene, so that the cells it
  // visits are the cells that enemies in the benchmark walk over.
  Game.Zeit = 1000;
  const auto scout = Gegner::Create(0, 192, 0);
  AddGegner(scout);
  std::vector<Cell> route;
  // At most 60 * 300 = 18000 frames; it ends sooner once the walker has left the enemy list.
  for (int i = 0; i < 60 * 300 && Game.Gegnerlist.Contains(scout); ++i) {
    LevelFrame();
    // The body centre is 16 right of and 24 below the walker's corner: a walker at (100, 200) is
    // in cell (116 / 32, 224 / 32) = (3, 7).
    const Cell c(int((scout->x + 16) / 32), int((scout->y + 24) / 32));
    // Each cell is kept once, in the order it was first reached.
    if (std::find(route.begin(), route.end(), c) == route.end()) route.push_back(c);
  }
  return route;
}

bool OnScreen(const Cell& c) {
  const int sx = c.first * 32 - Game.ScrollX, sy = c.second * 32 - Game.ScrollY;
  // A cell counts only when its whole 32-pixel square is inside the window and its top is at least
  // 125 pixels down.
  return sx >= 0 && sx < Game.WWidth - 32 && sy >= 125 && sy < Game.WHeight - 32;
}

class Scene {
 public:
  Scene() {
    if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (chdir(QUORVEL_RUN_DIR) != 0) abort();
    platform::testing::UseManualClock(true, 100000);
    ResetGlobals();
    StartUp();
    Game.WWidth = 1024;
    Game.WHeight = 768;
    platform::OpenDisplay(Game.WWidth, Game.WHeight, 0);
    platform::SetBlend(platform::ALPHABLEND);
    platform::SetImageFont(Game.Font);
    platform::SetClsColor(200, 200, 200);
    Game.BloodOn = 1;

    LoadMap("Maps\\Level\\Level2");
    Game.MapName = "Level2";
    route_ = Route();
    // Loaded again because the walk ran level frames; the towers and enemies are then put on the
    // map as loaded.
    LoadMap("Maps\\Level\\Level2");

    // Camera on the middle of the route.
    const Cell mid = route_[route_.size() / 2];
    // The camera is clamped to the map: ScrollY may go to -100, the same limit ScrollMap keeps.
    Game.ScrollX =
        std::clamp(mid.first * 32 - Game.WWidth / 2, 0, (Game.MapWidth + 1) * 32 - Game.WWidth);
    Game.ScrollY = std::clamp(mid.second * 32 - Game.WHeight / 2, -100,
                              (Game.MapHeight + 1) * 32 - Game.WHeight);
    for (const Cell& c : route_) {
      if (OnScreen(c)) spots_.push_back(c);
    }

    // 60 towers on the free air cells nearest to the visible route, 12 of each type.
    std::vector<std::pair<int, Cell>> air;
    for (int ix = 0; ix <= Game.MapWidth; ++ix) {
      for (int iy = 0; iy <= Game.MapHeight; ++iy) {
        const Cell c(ix, iy);
        if (Game.Map(ix, iy) != 0 || !OnScreen(c)) continue;
        // With no visible route cell, every air cell keeps this distance and only the cell order
        // decides.
        int best = 1 << 30;
        for (const Cell& r : spots_) {
          best =
              std::min(best, (r.first - ix) * (r.first - ix) + (r.second - iy) * (r.second - iy));
        }
        air.push_back({best, c});
      }
    }
    // Pairs sort by squared distance first and then by cell, so the towers go to the same cells
    // every run.
    std::sort(air.begin(), air.end());
    for (size_t i = 0; i < 60 && i < air.size(); ++i) {
      // i % 5 + 1 gives types 1 to 5 in turn, 12 of each over 60 towers.
      AddTurm(Turm::Create(uint16_t(air[i].second.first * 32), uint16_t(air[i].second.second * 32),
                           uint8_t(i % 5 + 1)));
    }
    Game.Welle = 20;
    Game.BauFreiSchalt = 5;
    Game.Geld = 0;
    Game.Leben = 1000000;
    Game.Msg.clear();
    Refill();
  }

  // Wave 20 at full strength: 100 enemies of level 10 along the visible route.
  void Refill() {
    Game.Zeit = 100;
    Game.QuorvelWave = 100;
    Game.QuorvelCount = 100;
    // Tops the list up to 100, each new enemy 8 pixels above a route cell picked at random.
    while (Game.Gegnerlist.Count() < 100) {
      const Cell& c = spots_[size_t(platform::Rand(0, int(spots_.size()) - 1))];
      AddGegner(Gegner::Create(float(c.first * 32), float(c.second * 32 - 8), 10));
    }
  }
  void Reset() {
    Game.Gegnerlist.Clear();
    Refill();
  }
  size_t Towers() const { return Game.Turmlist.Count(); }

 private:
  std::vector<Cell> route_, spots_;
};

void BM_LevelFrameHeavyScene(benchmark::State& state) {
  // Static, so the scene is built only once for every run of the benchmark; each run starts from
  // Reset.
  static Scene scene;
  scene.Reset();
  int frame = 0;
  size_t shots = 0, blood = 0;
  for (auto _ : state) {
    LevelFrame();
    shots += Game.SchussList.Count();
    blood += Game.BlutList.Count();
    // Refilling is kept out of the timing. It runs every 60 frames or when fewer than 90 enemies
    // are left. Every 600th frame is also a 60th, so at frame 600 the scene is reset instead.
    if (++frame % 60 == 0 || Game.Gegnerlist.Count() < 90) {
      state.PauseTiming();
      if (frame % 600 == 0) {
        scene.Reset();
      } else {
        scene.Refill();
      }
      state.ResumeTiming();
    }
  }
  state.counters["towers"] = double(scene.Towers());
  // Shots and blood are averages per frame over all timed frames.
  state.counters["shots"] = double(shots) / double(frame);
  state.counters["blood"] = double(blood) / double(frame);
}
BENCHMARK(BM_LevelFrameHeavyScene)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
