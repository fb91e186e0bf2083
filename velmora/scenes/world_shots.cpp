// velmora_scene_world_shots LEVEL WAVE MS [HOLD_MS]
// Draws a shipped level in a real window as a player would see it: the level's wave number WAVE
// (counting from 1) walking it MS milliseconds after its start, one enemy bursting, and a few
// towers on build slots beside the first path. The picture stays on screen for HOLD_MS (default
// 4000) so that it can be captured. LEVEL is a level file, as the shell where it starts sees it
// (build/run/velmora/level/level3.xml from the repository root); the scene itself runs in the
// game's run folder, where the level's pictures are. Not a test.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "enemies/enemy.h"
#include "enemies/wave.h"
#include "map/path.h"
#include "map/tile_map.h"
#include "particles/particle_emitter.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/platform.h"
#include "platform/timing.h"
#include "run_folder.h"
#include "towers/tower_type.h"

namespace {

using namespace velmora;

// Towers on the first build slots found beside the first path's route, every few cells.
void BuildBesideTheWay(TTileMap& map) {
  const auto path = TPath::list.First();
  if (!path) return;
  const int kinds[] = {TTowerType::TOWER_FREEZE, TTowerType::TOWER_POISON,
                       TTowerType::TOWER_MAGNETIC, TTowerType::TOWER_BASIC};
  map.credits = 100000;
  map.BUILDINGALLOWED = 1;
  int built = 0, cell = 0;
  for (const TCell& c : *path->path) {
    if (++cell % 5 != 0 || built >= 4) continue;
    const int around[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (const auto& step : around) {
      const int l = c[0] + step[0], r = c[1] + step[1];
      if (l < 0 || r < 0 || l >= map.LSIZE || r >= map.RSIZE) continue;
      if (map.base(l, r) != 2) continue;  // build slots only: the route stays as it is
      if (map.addTower(kinds[built], l, r) == 1) {
        ++built;
        break;
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: velmora_scene_world_shots LEVEL WAVE MS [HOLD_MS]\n");
    return 2;
  }
  const std::string level = std::filesystem::absolute(argv[1]).string();
  if (!velmora_scenes::EnterRunFolder()) return 1;
  const int waveNumber = std::atoi(argv[2]);
  const int ms = std::atoi(argv[3]);
  const int hold = argc > 4 ? std::atoi(argv[4]) : 4000;

  platform::SetAppTitle("Velmora");
  platform::OpenDisplay(800, 600);
  auto map = TTileMap::Create(level);
  BuildBesideTheWay(*map);
  map->BUILDINGALLOWED = 0;

  std::shared_ptr<TWave> wave;
  for (int i = 0; i < waveNumber; ++i) wave = TWave::getNextWave();
  if (!wave) {
    std::fprintf(stderr, "%s has no wave %d\n", level.c_str(), waveNumber);
    return 2;
  }
  constexpr int STEP = 25;
  for (int t = 0; t < ms; t += STEP) {
    wave->process(STEP, *map);
    map->process(STEP);
    if (t + 1000 >= ms) map->draw();  // particles age only while drawn
  }
  // One enemy bursts in the middle of the crowd, and the burst is caught a moment later.
  const size_t count = TEnemy::list.Count();
  if (count > 0) {
    TEnemy::list.ValueAtIndex(count / 2)->receiveDamage(1e9, 0xFF000000);
    for (int i = 0; i < 8; ++i) {
      map->process(STEP);
      map->draw();
    }
  }
  for (int shown = 0; shown < hold; shown += 40) {
    platform::SetClsColor(0, 0, 0);
    platform::Cls();
    map->draw();
    platform::Flip(false);
    platform::Delay(40);
  }
  map->remove();
  return 0;
}
