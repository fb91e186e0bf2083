// The heaviest scene a player can make, shared by the speed benchmark and the tests: a 30 x 30
// map whose way winds in eight long corridors, 44 towers (four of every kind) on the build slots
// between them, and up to 150 enemies of eight colours spread along the route, a third of them
// carrying every effect glow. No test framework here: the benchmark includes it too.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "enemies/enemy.h"
#include "enemies/enemy_template.h"
#include "enemies/wave.h"
#include "map/path.h"
#include "map/tile_map.h"
#include "towers/tower_type.h"

namespace velmora::heavyscene {

constexpr int SIZE = 30;
constexpr int CORRIDORS = 8;  // rows 1, 5, 9, ... 29, joined alternately at their ends
constexpr int TOWER_ROWS[7] = {3, 7, 11, 15, 19, 23, 27};
constexpr int TOWER_COLUMNS[7] = {2, 6, 10, 14, 18, 22, 26};
constexpr int TOWERS_PER_KIND = 4;
constexpr int ENEMIES = 150;
constexpr double ENEMY_SPACING = 1.2;  // route cells between two enemies
// The stress scene: towers on most build slots of the tower rows, enemies packed along the route.
constexpr int STRESS_TOWERS = 150;
constexpr int STRESS_ENEMIES = 500;
constexpr int ROUTE_CELLS = CORRIDORS * (SIZE - 2) + (CORRIDORS - 1) * 3;
constexpr double ENEMY_SPEED = 0.001;  // a tile per second

struct Kind {
  const char* name;
  const char* picture;
  uint32_t color;
};
constexpr std::array<Kind, 8> KINDS = {{
    {"grub", "res/enemy_grub.png", 0xFFFF3030},
    {"runner", "res/enemy_runner.png", 0xFFFFD800},
    {"beetle", "res/enemy_beetle.png", 0xFF3050FF},
    {"wisp", "res/enemy_wisp.png", 0xFFFFFFFF},
    {"shade", "res/enemy_shade.png", 0xFF303030},
    {"slime", "res/enemy_slime.png", 0xFF00FF00},
    {"ember", "res/enemy_ember.png", 0xFFFF00FF},
    {"titan", "res/enemy_titan.png", 0xFF8822FF},
}};

// The map's rows as text: '#' way, 'o' build slot, '.' ground.
inline std::vector<std::string> MazeRows() {
  std::vector<std::string> rows(SIZE, std::string(SIZE, 'o'));
  for (int k = 0; k < CORRIDORS; ++k) {
    const int row = 1 + 4 * k;
    for (int r = 1; r < SIZE - 1; ++r) {
      rows[static_cast<size_t>(row)][static_cast<size_t>(r)] = '#';
    }
    if (k + 1 < CORRIDORS) {
      const int joint = k % 2 == 0 ? SIZE - 2 : 1;
      for (int l = row + 1; l < row + 4; ++l) {
        rows[static_cast<size_t>(l)][static_cast<size_t>(joint)] = '#';
      }
    }
  }
  for (auto& row : rows) row.front() = row.back() = '.';
  rows.front() = std::string(SIZE, '.');
  return rows;
}

// A new tile map with the maze, its one path planned, the enemy kinds, and plenty of credits.
inline std::unique_ptr<TTileMap> BuildMap() {
  auto map = std::make_unique<TTileMap>();
  const auto rows = MazeRows();
  map->setMapSize(SIZE, SIZE);
  for (int l = 0; l < SIZE; ++l) {
    for (int r = 0; r < SIZE; ++r) {
      const char c = rows[static_cast<size_t>(l)][static_cast<size_t>(r)];
      map->base(l, r) = c == '#' ? 0 : c == 'o' ? 2 : 3;
      map->fieldoptions(l, r) = c == '#'   ? TTileMap::FIELDOPTION_ISPASSABLE
                                : c == 'o' ? TTileMap::FIELDOPTION_ALLOWBUILD
                                           : 0;
    }
  }
  // From the first corridor's left end to the last corridor's far end (TPath takes columns first).
  TPath::Create("maze", 1, 1, 1, 1 + 4 * (CORRIDORS - 1));
  map->checkPath();
  for (const Kind& kind : KINDS) {
    TEnemyTemplate::Create(kind.name, kind.picture, kind.color, 5, 1000, ENEMY_SPEED);
  }
  map->credits = 1000000;
  return map;
}

// Four towers of every kind, the kinds spread over the map so that each corridor meets most.
inline void BuildTowers(TTileMap& map) {
  int placed = 0;
  for (const int l : TOWER_ROWS) {
    for (const int r : TOWER_COLUMNS) {
      if (placed == TTowerType::TOWERCOUNT * TOWERS_PER_KIND) return;
      map.setTower(placed % TTowerType::TOWERCOUNT, l, r);
      ++placed;
    }
  }
}

// `count` towers of the kinds in turn on the tower rows, column after column from the left, away
// from the corridors' joints; for the stress scene.
inline void BuildManyTowers(TTileMap& map, int count) {
  int placed = 0;
  for (int r = 2; r < SIZE - 2; ++r) {
    for (const int l : TOWER_ROWS) {
      if (placed == count) return;
      map.setTower(placed % TTowerType::TOWERCOUNT, l, r);
      ++placed;
    }
  }
}

// `count` enemies of the eight kinds in turn, ENEMY_SPACING cells apart along the route from its
// fifth cell on (closer where that many would not fit), each with `hp` hit points; every third carries all three effects for good (at
// strengths that change little), so that its glows show.
inline std::vector<std::shared_ptr<TEnemy>> SpawnEnemies(TTileMap& map, int count, double hp) {
  std::vector<std::shared_ptr<TEnemy>> enemies;
  for (int i = 0; i < count; ++i) {
    const Kind& kind = KINDS[static_cast<size_t>(i) % KINDS.size()];
    const auto spawner = TSpawner::Create(kind.name, "maze", 1, 0, 1000);
    const double spacing = std::min(ENEMY_SPACING, (ROUTE_CELLS - 10.0) / count);
    const double progress = 5 + i * spacing;
    auto enemy = spawner->spawn(progress / ENEMY_SPEED, map);
    enemy->hp = enemy->maxhp = hp;
    if (i % 3 == 0) {
      for (int slot = 0; slot < TEnemy::EFFECTCOUNT; ++slot) {
        enemy->effectDuration[static_cast<size_t>(slot)] = 1e9;
        enemy->effectAmount[static_cast<size_t>(slot)] = slot == TEnemy::EFFECT_POISON ? 0 : 0.1;
      }
    }
    enemies.push_back(std::move(enemy));
  }
  return enemies;
}

}  // namespace velmora::heavyscene
