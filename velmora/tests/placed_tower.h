// Towers put on a test map the way the building code places them, without its price and route
// checks: a tower of a kind on tile (l, r), with its map point set.
#pragma once
#include <memory>

#include "map/tile_map.h"
#include "towers/shoot_effect.h"
#include "towers/tower.h"

namespace velmora::testworld {

template <class T>
std::shared_ptr<T> PlaceTower(TTileMap& map, int l, int r) {
  auto tower = TTower::Make<T>();
  tower->l = static_cast<float>(l);
  tower->r = static_cast<float>(r);
  map.towerObject(l, r) = tower;
  map.getXYforLRNoOffset(tower->l, tower->r, tower->x, tower->y);
  return tower;
}

// How many live shots of kind T (beams, fighters, bullets) are in the shot list.
template <class T>
int CountShots() {
  int count = 0;
  for (const auto& shot : TShootEffect::list) {
    if (dynamic_cast<const T*>(shot.get()) != nullptr) ++count;
  }
  return count;
}

}  // namespace velmora::testworld
