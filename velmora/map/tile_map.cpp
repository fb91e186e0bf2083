// The tile map's life cycle, geometry, per-frame update and game-over rule.
#include "map/tile_map.h"

#include <algorithm>

#include "enemies/enemy.h"
#include "enemies/enemy_template.h"
#include "enemies/wave.h"
#include "framework/pictures.h"
#include "map/path.h"
#include "particles/particle_emitter.h"
#include "platform/math.h"
#include "towers/area_damage_effect.h"
#include "towers/shoot_effect.h"
#include "towers/tower.h"
#include "towers/tower_type.h"

namespace velmora {

namespace {

// The order matches the baseTiles indices that the constructor fills one for one: 0 way, 1 maze
// field, 2 build slot, 3 to 6 ground.
constexpr const char* TILE_PICTURES[7] = {
    "res/waytile.png", "res/wayslottile.png", "res/slottile.png", "res/grund1.png",
    "res/grund2.png",  "res/grund3.png",      "res/grund4.png",
};

// The nearest tile to a point relative to the map's top corner; clamped into the map.
void pointToTile(float dx, float dy, int lsize, int rsize, int& l, int& r) {
  // Inverts getXYforLRNoOffset: the centre of tile (2, 3) lies at dx = 32, dy = 80, giving l = 0.5
  // + 2.5 - 0.5 = 2.5 and r = 3.5. ToInt truncates toward zero, so the 0.5 makes every point
  // within half a tile of a centre land on that tile.
  l = platform::ToInt(0.5 + static_cast<double>(dy) / 32 - static_cast<double>(dx) / 64);
  r = platform::ToInt(0.5 + static_cast<double>(dy) / 32 + static_cast<double>(dx) / 64);
  // A point outside the map lands on the nearest edge tile; with a side of size 0, that coordinate
  // ends at -1.
  if (l < 0) l = 0;
  if (r < 0) r = 0;
  if (l >= lsize) l = lsize - 1;
  if (r >= rsize) r = rsize - 1;
}

}  // namespace

TTileMap::TTileMap() {
  for (size_t i = 0; i < baseTiles.size(); ++i) {
    baseTiles[i] = loadPicture(TILE_PICTURES[i]);
  }
  TParticleEmitter::init();
  TTower::reset();
  TTowerType::init();
  TTower::LoadTowers();
  TPath::reset();
  TEnemyTemplate::reset();
  TWave::reset();
  TShootEffect::reset();
}

void TTileMap::remove() {
  TPath::reset();
  TEnemyTemplate::reset();
  TEnemy::removeAll();
  TWave::reset();
  TAreaDamageEffect::reset();
  TTower::reset();
}

std::unique_ptr<TTileMap> TTileMap::Create(const std::string& file) {
  auto map = std::make_unique<TTileMap>();
  map->loadLevel(file);
  map->checkPath();
  return map;
}

// Every grid is sized LSIZE rows by RSIZE columns and refilled, so no tower, option or cost
// survives a resize.
void TTileMap::setMapSize(int rsize, int lsize) {
  RSIZE = rsize;
  LSIZE = lsize;
  base.assign(LSIZE, RSIZE, 0);
  collision.assign(LSIZE, RSIZE, CollisionCell());
  towerObject.assign(LSIZE, RSIZE, nullptr);
  fieldoptions.assign(LSIZE, RSIZE, 0);
  pathfindingCost.assign(LSIZE, RSIZE, 0.0f);
  offset_x = 0;
  offset_y = 0;
  // For a 20 x 20 map: x runs from -340 to 340 and starts at 0; y runs from -490 to -184 and
  // starts at -337.
  minOffset_x = 400.0f - 32.0f * RSIZE - 100.0f;
  maxOffset_x = 32.0f * LSIZE - 400.0f + 100.0f;
  minOffset_y = 300.0f - 32.0f * std::max(RSIZE, LSIZE) - 50.0f - 100.0f;
  maxOffset_y = -284.0f + 100.0f;
  offset_x = (maxOffset_x + minOffset_x) * 0.5f;
  offset_y = (maxOffset_y + minOffset_y) * 0.5f;
}

// Always returns 0; the result is in l and r.
int TTileMap::getLRforXY(float x, float y, int& l, int& r) const {
  const float dx = x - 400 - offset_x;
  const float dy = y - 300 - offset_y;
  pointToTile(dx, dy, LSIZE, RSIZE, l, r);
  return 0;
}

int TTileMap::getLRforXYNoOffset(float x, float y, int& l, int& r) const {
  const float dx = x - 400;
  const float dy = y - 300;
  pointToTile(dx, dy, LSIZE, RSIZE, l, r);
  return 0;
}

void TTileMap::getXYforLR(float l, float r, float& x, float& y) const {
  getXYforLRNoOffset(l, r, x, y);
  x += offset_x;
  y += offset_y;
}

void TTileMap::getXYforLRNoOffset(float l, float r, float& x, float& y) const {
  // This is the top-left of the tile's 64 x 32 box: tile (0, 0) gives (368, 284), half a tile left
  // of and above its centre at (400, 300).
  x = static_cast<float>(((static_cast<double>(r) - l - 1) * 64 + 800) * 0.5);
  y = static_cast<float>(((static_cast<double>(l) + r - 1) * 32 + 600) * 0.5);
}

bool TTileMap::CheckGameOver() {
  // Once set, gameover is returned at once and never cleared here.
  if (gameover) return gameover;
  if (leftThroughTolleranceAbsolute >= 0 && leftThrough >= leftThroughTolleranceAbsolute) {
    gameover = true;
  }
  // The limit is a single-precision number, a little off the decimal it was written as: the
  // quotient is taken to that precision too, so that 3 leaks of 20 reach a limit of 0.15.
  const double leaked = static_cast<double>(leftThrough) / totalSpawnedEnemies;
  if (leftThroughTolleranceRelative >= 0 &&
      static_cast<float>(leaked) >= leftThroughTolleranceRelative) {
    gameover = true;
  }
  return gameover;
}

void TTileMap::process(double dt) {
  // The millisecond clock wraps after 24.8 days; a step back in time is no time at all.
  if (!(dt >= 0)) dt = 0;
  // The cells are emptied first, so they hold only this frame's registrations when enemies, then
  // towers and effects, are processed.
  for (int l = 0; l < LSIZE; ++l) {
    for (int r = 0; r < RSIZE; ++r) collision(l, r).clear();
  }
  TEnemy::ProcessAll(dt, *this);
  TTower::ProcessAll(dt, *this);
  TShootEffect::processAll(dt, *this);
  TAreaDamageEffect::processAll(dt, *this);
  TParticleEmitter::processAll(dt);
  // The negated tests also pull a NaN offset to the lower limit.
  if (!(offset_x >= minOffset_x)) offset_x = minOffset_x;
  if (!(offset_x <= maxOffset_x)) offset_x = maxOffset_x;
  if (!(offset_y >= minOffset_y)) offset_y = minOffset_y;
  if (!(offset_y <= maxOffset_y)) offset_y = maxOffset_y;
  // Checked last, so leaks from this step already count.
  CheckGameOver();
}

}  // namespace velmora
