// A headless world for tests: a tile map made from a small text grid (no level file), paths,
// enemy kinds made in code, enemies placed on a tile and registered in its collision cell, the
// manual clock, and on request an open dummy display for drawing tests.
//
// Grid characters, one string per row l, one character per column r:
//   '#' way (passable)   '+' maze field (passable, buildable)   'o' build slot (buildable)
//   '.' ground (neither)
// A TTileMap loads every tile, tower and gradient picture when it is made, so these tests run in
// the game's run folder with the generated data (ctest does that).
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "enemies/enemy.h"
#include "enemies/enemy_template.h"
#include "enemies/wave.h"
#include "map/path.h"
#include "map/tile_map.h"
#include "particles/particle_emitter.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/math.h"
#include "platform/random.h"
#include "platform/testing.h"
#include "towers/area_damage_effect.h"
#include "towers/shoot_effect.h"
#include "towers/tower.h"

namespace velmora::testworld {

// Tile number and field options of one grid character; false for an unknown character.
inline bool TileOfChar(char c, int& base, int& options) {
  switch (c) {
    case '#': base = 0; options = TTileMap::FIELDOPTION_ISPASSABLE; return true;
    case '+':
      base = 1;
      options = TTileMap::FIELDOPTION_ISPASSABLE | TTileMap::FIELDOPTION_ALLOWBUILD;
      return true;
    case 'o': base = 2; options = TTileMap::FIELDOPTION_ALLOWBUILD; return true;
    case '.': base = 3; options = 0; return true;
    default: return false;
  }
}

// Sizes the map from the grid (rows = l, columns = r) and sets every tile from its character.
inline void FillMap(TTileMap& map, const std::vector<std::string>& rows) {
  const int lsize = static_cast<int>(rows.size());
  const int rsize = lsize > 0 ? static_cast<int>(rows[0].size()) : 0;
  map.setMapSize(rsize, lsize);
  for (int l = 0; l < lsize; ++l) {
    ASSERT_EQ(static_cast<int>(rows[static_cast<size_t>(l)].size()), rsize) << "row " << l;
    for (int r = 0; r < rsize; ++r) {
      int base = 0, options = 0;
      ASSERT_TRUE(TileOfChar(rows[static_cast<size_t>(l)][static_cast<size_t>(r)], base, options))
          << "row " << l << " column " << r;
      map.base(l, r) = base;
      map.fieldoptions(l, r) = options;
    }
  }
}

// Clears every collision cell and registers every listed enemy in the cell of its current
// (l, r), without moving it: what an enemy update leaves behind, for tests that run towers or
// area effects on enemies they placed by hand.
inline void RefillCollision(TTileMap& map) {
  for (int l = 0; l < map.LSIZE; ++l) {
    for (int r = 0; r < map.RSIZE; ++r) map.collision(l, r).clear();
  }
  for (const auto& enemy : TEnemy::list) {
    map.collision(platform::ToInt(enemy->l), platform::ToInt(enemy->r)).push_back(enemy);
  }
}

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::UseManualClock(true, 1000);
    platform::SeedRnd(12345);
  }

  void TearDown() override {
    if (map) map->remove();
    map.reset();
    TParticleEmitter::init();
    TShootEffect::reset();
    if (displayOpened_) platform::CloseDisplay();
    platform::testing::UseManualClock(false);
  }

  // A new tile map (which empties every global list) shaped by the grid.
  TTileMap& MakeMap(const std::vector<std::string>& rows) {
    if (map) map->remove();
    map = std::make_unique<TTileMap>();
    FillMap(*map, rows);
    return *map;
  }

  // A path from tile (startL, startR) to (endL, endR), given as rows and columns.
  // (TPath::Create itself takes the level file's order: start column, start row, end column,
  // end row.)
  static std::shared_ptr<TPath> AddPath(const std::string& id, int startL, int startR, int endL,
                                        int endR) {
    return TPath::Create(id, startR, startL, endR, endL);
  }

  // An enemy kind with a real picture ("res/enemy_grub.png" unless another is named).
  static std::shared_ptr<TEnemyTemplate> MakeKind(const std::string& name, uint32_t color,
                                                  double hp, double speed = 0.001,
                                                  int credits = 5,
                                                  const std::string& image = "res/enemy_grub.png") {
    return TEnemyTemplate::Create(name, image, color, credits, hp, speed);
  }

  // An enemy of the kind standing still at (l, r), registered in that tile's collision cell as
  // if it had walked there in the last update. Its route is the one cell under it, twice, so an
  // update neither leaks nor moves it while its speed stays 0.
  std::shared_ptr<TEnemy> PlaceEnemy(const std::shared_ptr<TEnemyTemplate>& kind, float l,
                                     float r) {
    auto enemy = kind->spawn();
    const TCell cell{platform::ToInt(l), platform::ToInt(r)};
    enemy->way = std::make_shared<const TRoute>(TRoute{cell, cell});
    enemy->speed = 0;
    enemy->l = l;
    enemy->r = r;
    map->getXYforLRNoOffset(l, r, enemy->x, enemy->y);
    enemy->centerX = enemy->x + 32;
    enemy->centerY = enemy->y + 16;
    map->collision(cell[0], cell[1]).push_back(enemy);
    return enemy;
  }

  // An 800 x 600 dummy display with the game's drawing defaults (alpha blending).
  void OpenDisplay() {
    platform::OpenDisplay(800, 600);
    platform::SetBlend(platform::ALPHABLEND);
    displayOpened_ = true;
  }

  std::unique_ptr<TTileMap> map;

 private:
  bool displayOpened_ = false;
};

}  // namespace velmora::testworld
