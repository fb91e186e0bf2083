// velmora_scene_towers_at_work [FRAMES] [HOLD_SECONDS]
// Stages a moment of play in a real 800 x 600 window, for looking at the towers as a player
// would (a screenshot under Xvfb): a wave of enemies of several colours walks a winding way past
// a basic, a splash and a vulcan tower, a freeze tower's laser and a poison tower's chain. The
// world runs FRAMES frames of 16 ms (drawn as it goes), then the last frame stays on screen for
// HOLD_SECONDS. It runs in the game's run folder wherever it is started.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "enemies/enemy_template.h"
#include "enemies/wave.h"
#include "map/path.h"
#include "map/tile_map.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/error.h"
#include "platform/random.h"
#include "platform/timing.h"
#include "run_folder.h"
#include "towers/tower_type.h"

namespace {

using velmora::TTileMap;
using velmora::TTowerType;

// '#' way, 'o' build slot, '.' ground; one string per row l.
const std::vector<std::string> GROUND = {
    "..#.........",
    "..#.o.......",
    ".o#.........",
    "..#.o..o....",
    "..#.........",
    "..#######o..",
    ".....o..#...",
    "........#o..",
    ".......o#...",
    "........#...",
    "........#...",
    "........#...",
};

void buildGround(TTileMap& map) {
  const int lsize = static_cast<int>(GROUND.size());
  const int rsize = static_cast<int>(GROUND[0].size());
  map.setMapSize(rsize, lsize);
  for (int l = 0; l < lsize; ++l) {
    for (int r = 0; r < rsize; ++r) {
      const char c = GROUND[static_cast<size_t>(l)][static_cast<size_t>(r)];
      map.base(l, r) = c == '#' ? 0 : c == 'o' ? 2 : 3 + (l * 7 + r * 3) % 4;
      map.fieldoptions(l, r) = c == '#'   ? TTileMap::FIELDOPTION_ISPASSABLE
                               : c == 'o' ? TTileMap::FIELDOPTION_ALLOWBUILD
                                          : 0;
    }
  }
}

void build(TTileMap& map, int kind, int l, int r) {
  if (map.setTower(kind, l, r) != TTileMap::BUILD_OK) {
    platform::Fatal("towers_at_work: cannot build kind " + std::to_string(kind) + " at " +
                    std::to_string(l) + ", " + std::to_string(r));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!velmora_scenes::EnterRunFolder()) return 1;
  const int frames = argc > 1 ? std::atoi(argv[1]) : 180;
  const int holdSeconds = argc > 2 ? std::atoi(argv[2]) : 10;
  platform::SeedRnd(7);
  platform::SetAppTitle("Velmora");
  platform::OpenDisplay(800, 600, 0);

  TTileMap map;
  buildGround(map);
  map.credits = 100000;
  // The level file's order: start column, start row, end column, end row.
  velmora::TPath::Create("way", 2, 0, 8, 11);
  map.checkPath();

  using velmora::TEnemyTemplate;
  TEnemyTemplate::Create("grub", "res/enemy_grub.png", 0xFFFF3030, 5, 400, 0.0018);
  TEnemyTemplate::Create("beetle", "res/enemy_beetle.png", 0xFF3050FF, 15, 900, 0.0012);
  TEnemyTemplate::Create("slime", "res/enemy_slime.png", 0xFF00FF00, 10, 600, 0.0015);
  TEnemyTemplate::Create("shade", "res/enemy_shade.png", 0xFF303030, 12, 600, 0.0015);
  auto wave = velmora::TWave::Create("scene", 0);
  wave->addSpawner(velmora::TSpawner::Create("grub", "way", 8, 0, 700));
  wave->addSpawner(velmora::TSpawner::Create("beetle", "way", 4, 350, 1400));
  wave->addSpawner(velmora::TSpawner::Create("slime", "way", 3, 1000, 1600));
  wave->addSpawner(velmora::TSpawner::Create("shade", "way", 3, 1500, 1600));

  build(map, TTowerType::TOWER_BASIC, 3, 4);
  build(map, TTowerType::TOWER_SPLASH, 6, 5);
  build(map, TTowerType::TOWER_VULCAN, 3, 7);
  build(map, TTowerType::TOWER_FREEZE, 7, 9);
  build(map, TTowerType::TOWER_POISON, 2, 1);
  map.BUILDINGALLOWED = 0;

  platform::SetBlend(platform::ALPHABLEND);
  const auto frame = [&map](bool vsync) {
    platform::SetClsColor(0, 0, 0);
    platform::Cls();
    map.draw();
    platform::Flip(vsync);
  };
  // As fast as it goes, so that the held frame comes at a known moment of play.
  for (int i = 0; i < frames; ++i) {
    wave->process(16, map);
    map.process(16);
    frame(false);
  }
  std::printf("holding frame %d\n", frames);  // time to take the screenshot
  std::fflush(stdout);
  const int until = platform::MilliSecs() + holdSeconds * 1000;
  while (platform::MilliSecs() < until) {
    frame(true);
    platform::Delay(20);
  }
  map.remove();
  return 0;
}
