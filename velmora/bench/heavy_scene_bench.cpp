// The heaviest scene a player can make, frame by frame on SDL's software renderer: a 30 x 30 maze
// with 44 towers (four of every kind; vulcans erupting in turn, magnetic towers amid the crowd,
// carriers with their fighters) and 150 enemies of eight colours, a third of them glowing.
// After a warm-up, 600 frames of 16 ms: the world update and the drawing (clear, map drawing,
// present) are timed apart; the counters give their median and 95th percentile in milliseconds.
// The stress rows put 500 enemies and 150 towers on the same map; the scrolling rows move the view
// every frame, as a held arrow key does. A second benchmark times the frame in which 100 enemies
// die at once (a thousand particles).
//
// Run from anywhere: it works in the game's run folder. Without DISPLAY it uses the dummy video
// driver; the renderer is always SDL's software one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "game_display.h"
#include "heavy_scene.h"
#include "particles/particle_emitter.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "platform/testing.h"
#include "towers/carrier_tower.h"
#include "towers/effect_towers.h"
#include "towers/shoot_effect.h"
#include "towers/tower_type.h"
#include "towers/vulcan_tower.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double FRAME_MS = 16;
constexpr int WARM_UP_FRAMES = 60;
constexpr int MEASURED_FRAMES = 600;
constexpr double VULCAN_STAGGER_MS = 2400;  // as if built one after another
// The scrolling rows circle round the middle of the maze: this far, this many radians a frame.
constexpr double SCROLL_REACH = 150;
constexpr double SCROLL_TURN = 0.02;

bool StartDisplay(benchmark::State& state, int width, int height) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  if (chdir(VELMORA_RUN_DIR) != 0) {
    state.SkipWithError("cannot enter the run folder " VELMORA_RUN_DIR);
    return false;
  }
  OpenGameDisplay(width, height);
  return true;
}

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const size_t index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[index];
}

// One frame as the game screen runs it; returns the update's and the drawing's time.
void Frame(TTileMap& map, double& updateMs, double& drawMs) {
  const auto start = Clock::now();
  map.process(FRAME_MS);
  const auto updated = Clock::now();
  platform::Cls();
  map.draw();
  platform::Flip(false);
  const auto drawn = Clock::now();
  updateMs = Milliseconds(updated - start);
  drawMs = Milliseconds(drawn - updated);
}

// The scene, warmed up: fighters launched, the first vulcan erupting, beams and explosions alive.
// The heavy scene's 44 towers, or `towers` on most build slots.
std::unique_ptr<TTileMap> WarmScene(int enemies, double hp,
                                    int towers = heavyscene::TOWERS_PER_KIND *
                                                 TTowerType::TOWERCOUNT) {
  platform::SeedRnd(4711);
  auto map = heavyscene::BuildMap();
  if (towers == heavyscene::TOWERS_PER_KIND * TTowerType::TOWERCOUNT) {
    heavyscene::BuildTowers(*map);
  } else {
    heavyscene::BuildManyTowers(*map, towers);
  }
  int vulcan = 0;
  for (const auto& tower : TTower::list) {
    if (auto* v = dynamic_cast<TVulcanTower*>(tower.get())) {
      v->nextShot = VULCAN_STAGGER_MS * vulcan++;
    }
  }
  heavyscene::SpawnEnemies(*map, enemies, hp);
  // A view on the middle of the maze, where the corridors are full.
  map->offset_x = (map->minOffset_x + map->maxOffset_x) / 2;
  map->offset_y = (map->minOffset_y + map->maxOffset_y) / 2;
  double u = 0, d = 0;
  for (int frame = 0; frame < WARM_UP_FRAMES; ++frame) Frame(*map, u, d);
  return map;
}

// Particles drawn in the last drawing pass.
size_t LiveParticles() {
  size_t live = 0;
  for (const auto& emitter : TParticleEmitter::list) {
    if (!emitter->waiting) live += static_cast<size_t>(emitter->activeParticlesPointer + 1);
  }
  return live;
}

// Enemies within reach of the magnetic towers, on average over the towers.
double EnemiesPerMagneticTower(const TTileMap& map) {
  int towers = 0;
  size_t enemies = 0;
  for (const auto& tower : TTower::list) {
    if (auto* magnetic = dynamic_cast<TMagneticTower*>(tower.get())) {
      ++towers;
      enemies += magnetic->getTargetsInRange(static_cast<float>(magnetic->range), map).size();
    }
  }
  return towers == 0 ? 0 : static_cast<double>(enemies) / towers;
}

void BM_HeavySceneFrames(benchmark::State& state) {
  if (!StartDisplay(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
    return;
  }
  for (auto _ : state) {
    auto map = WarmScene(static_cast<int>(state.range(2)), 20000, static_cast<int>(state.range(3)));
    std::vector<double> update, draw, frame;
    double magnetic = 0;
    size_t shots = 0, particles = 0;
    const float middleX = map->offset_x, middleY = map->offset_y;
    for (int i = 0; i < MEASURED_FRAMES; ++i) {
      if (state.range(4) != 0) {
        // As under a held arrow key: a new, fractional offset every frame.
        map->offset_x = middleX + static_cast<float>(SCROLL_REACH * std::sin(i * SCROLL_TURN));
        map->offset_y = middleY + static_cast<float>(SCROLL_REACH * std::cos(i * SCROLL_TURN));
      }
      double u = 0, d = 0;
      Frame(*map, u, d);
      update.push_back(u);
      draw.push_back(d);
      frame.push_back(u + d);
      magnetic += EnemiesPerMagneticTower(*map);
      shots += TShootEffect::list.Count();
      particles += LiveParticles();
    }
    state.counters["update_median_ms"] = Percentile(update, 0.5);
    state.counters["update_p95_ms"] = Percentile(update, 0.95);
    state.counters["draw_median_ms"] = Percentile(draw, 0.5);
    state.counters["draw_p95_ms"] = Percentile(draw, 0.95);
    state.counters["frame_median_ms"] = Percentile(frame, 0.5);
    state.counters["frame_p95_ms"] = Percentile(frame, 0.95);
    state.counters["enemies_end"] = static_cast<double>(TEnemy::list.Count());
    state.counters["towers"] = static_cast<double>(TTower::list.Count());
    state.counters["per_magnetic"] = magnetic / MEASURED_FRAMES;
    state.counters["shots_avg"] = static_cast<double>(shots) / MEASURED_FRAMES;
    state.counters["particles_avg"] = static_cast<double>(particles) / MEASURED_FRAMES;
    state.counters["kept_copies"] = static_cast<double>(platform::testing::KeptCopies());
    state.counters["kept_mb"] = static_cast<double>(platform::testing::KeptCopyBytes()) / (1 << 20);
    map->remove();
  }
  platform::CloseDisplay();
}
// Display width and height, enemies, towers, whether the view scrolls.
BENCHMARK(BM_HeavySceneFrames)
    ->ArgNames({"w", "h", "enemies", "towers", "scroll"})
    ->Args({800, 600, heavyscene::ENEMIES, 44, 0})
    ->Args({1024, 768, heavyscene::ENEMIES, 44, 0})
    ->Args({800, 600, heavyscene::STRESS_ENEMIES, heavyscene::STRESS_TOWERS, 0})
    ->Args({1024, 768, heavyscene::STRESS_ENEMIES, heavyscene::STRESS_TOWERS, 0})
    ->Args({800, 600, heavyscene::ENEMIES, 44, 1})
    ->Args({1024, 768, heavyscene::ENEMIES, 44, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The frame in which 100 of the 150 enemies die in one update, each bursting into ten particles.
void BM_HundredEnemiesDieInOneFrame(benchmark::State& state) {
  if (!StartDisplay(state, 800, 600)) return;
  std::vector<double> frames, updates, draws;
  double killed = 0, particles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto map = WarmScene(heavyscene::ENEMIES, 20000);
    int doomed = 0;
    for (const auto& enemy : TEnemy::list) {
      if (doomed++ == 100) break;
      enemy->hp = -1;  // paid and burst on its next update
    }
    state.ResumeTiming();
    const size_t before = TEnemy::list.Count();
    double u = 0, d = 0;
    Frame(*map, u, d);
    state.PauseTiming();
    killed += static_cast<double>(before - TEnemy::list.Count());
    particles += static_cast<double>(LiveParticles());
    frames.push_back(u + d);
    updates.push_back(u);
    draws.push_back(d);
    map->remove();
    TParticleEmitter::init();
    state.ResumeTiming();
  }
  state.counters["frame_median_ms"] = Percentile(frames, 0.5);
  state.counters["frame_p95_ms"] = Percentile(frames, 0.95);
  state.counters["update_median_ms"] = Percentile(updates, 0.5);
  state.counters["draw_median_ms"] = Percentile(draws, 0.5);
  state.counters["killed"] = killed / static_cast<double>(frames.size());
  state.counters["particles"] = particles / static_cast<double>(frames.size());
  platform::CloseDisplay();
}
BENCHMARK(BM_HundredEnemiesDieInOneFrame)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
