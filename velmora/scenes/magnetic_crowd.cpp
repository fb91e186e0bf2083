// velmora_scene_magnetic_crowd [FRAMES] [HOLD_SECONDS] [WIDTH HEIGHT]
// Stages the benchmark's heavy scene in a real window (800 x 600 unless given), for looking at
// the crowded effects as a player would (a screenshot under Xvfb): the view is centred on the
// magnetic tower with the most enemies in reach, so its chains fan out to a crowd, amid poison
// chains, effect glows and every other kind at work. The world runs FRAMES frames of 16 ms
// (drawn as it goes), then the last frame stays on screen for HOLD_SECONDS. It runs in the
// game's run folder wherever it is started.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "framework/graphics_manager.h"
#include "framework/program_settings.h"
#include "heavy_scene.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "platform/timing.h"
#include "run_folder.h"
#include "towers/effect_towers.h"

namespace {

using velmora::TMagneticTower;
using velmora::TTileMap;
using velmora::TTower;

// The magnetic tower with the most enemies in reach, or nullptr without one.
const TMagneticTower* busiestMagneticTower(const TTileMap& map, size_t& enemies) {
  const TMagneticTower* busiest = nullptr;
  enemies = 0;
  for (const auto& tower : TTower::list) {
    if (const auto* magnetic = dynamic_cast<const TMagneticTower*>(tower.get())) {
      const size_t inReach =
          magnetic->getTargetsInRange(static_cast<float>(magnetic->range), map).size();
      if (busiest == nullptr || inReach > enemies) {
        busiest = magnetic;
        enemies = inReach;
      }
    }
  }
  return busiest;
}

}  // namespace

int main(int argc, char** argv) {
  if (!velmora_scenes::EnterRunFolder()) return 1;
  const int frames = argc > 1 ? std::atoi(argv[1]) : 120;
  const int holdSeconds = argc > 2 ? std::atoi(argv[2]) : 10;
  const int width = argc > 4 ? std::atoi(argv[3]) : 800;
  const int height = argc > 4 ? std::atoi(argv[4]) : 600;
  platform::SeedRnd(4711);
  platform::SetAppTitle("Velmora");
  velmora::TProgramSettings::GFX_WIDTH_NATIVE = width;
  velmora::TProgramSettings::GFX_HEIGHT_NATIVE = height;
  velmora::TProgramSettings::GFX_WINDOWED = true;
  platform::OpenDisplay(width, height, 0);
  velmora::TGraphicsManager graphics;
  graphics.recalcResolution();

  auto map = velmora::heavyscene::BuildMap();
  velmora::heavyscene::BuildTowers(*map);
  velmora::heavyscene::SpawnEnemies(*map, velmora::heavyscene::ENEMIES, 20000);

  platform::SetBlend(platform::ALPHABLEND);
  const auto frame = [&map](bool vsync) {
    platform::SetClsColor(0, 0, 0);
    platform::Cls();
    map->draw();
    platform::Flip(vsync);
  };
  size_t crowd = 0;
  for (int i = 0; i < frames; ++i) {
    map->process(16);
    // Follow the busiest magnetic tower, its muzzle in the middle of the view.
    if (const TMagneticTower* tower = busiestMagneticTower(*map, crowd)) {
      const double midX = platform::VirtualResolutionWidth() / 2;
      const double midY = platform::VirtualResolutionHeight() / 2;
      map->offset_x = std::clamp(static_cast<float>(midX - (tower->x + 32)), map->minOffset_x,
                                 map->maxOffset_x);
      map->offset_y = std::clamp(static_cast<float>(midY - (tower->y - 16)), map->minOffset_y,
                                 map->maxOffset_y);
    }
    frame(false);
  }
  std::printf("holding frame %d: %zu enemies in the magnetic tower's reach\n", frames, crowd);
  std::fflush(stdout);
  const int until = platform::MilliSecs() + holdSeconds * 1000;
  while (platform::MilliSecs() < until) {
    frame(true);
    platform::Delay(20);
  }
  map->remove();
  return 0;
}
