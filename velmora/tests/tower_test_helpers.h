// Helpers of the tower tests: a tower put on a test map the way the building code places it
// (without its price and route checks), the shots of one kind, and a look at the back buffer.
#pragma once
#include <memory>

#include "map/tile_map.h"
#include "platform/pixmap.h"
#include "towers/shoot_effect.h"
#include "towers/tower.h"

namespace velmora::testworld {

// A tower of kind T on tile (l, r), with its map point set.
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

// True when some pixel of the back buffer within `radius` of (x, y) is not black.
inline bool LitAround(double x, double y, int radius) {
  const platform::Pixmap shot = platform::GrabPixmap(static_cast<int>(x) - radius,
                                                     static_cast<int>(y) - radius,
                                                     2 * radius + 1, 2 * radius + 1);
  for (int py = 0; py < shot.Height(); ++py) {
    for (int px = 0; px < shot.Width(); ++px) {
      if ((shot.Read(px, py) & 0xFFFFFFu) != 0) return true;
    }
  }
  return false;
}

}  // namespace velmora::testworld
