// The one range scan of the towers and the area effects: the collision cells of the square around
// a tile position, rows then columns ascending (the upper bounds excluded), each cell judged by
// its index point, then every enemy of the cell strictly within range by its own position.
#pragma once
#include "enemies/enemy.h"
#include "map/tile_map.h"
#include "platform/math.h"

namespace velmora {

// Calls visit(enemy) for every enemy registered in a cell within `range` tiles of (l, r), dead
// or alive, in scan order.
template <class Visit>
void ScanEnemiesInRange(const TTileMap& map, float l, float r, float range, Visit&& visit) {
  const float rr = range * range;
  const int rowEnd = platform::ToInt(l + range);
  const int columnEnd = platform::ToInt(r + range);
  for (int i = platform::ToInt(l - range); i < rowEnd; ++i) {
    if (i < 0 || i >= map.LSIZE) continue;
    for (int j = platform::ToInt(r - range); j < columnEnd; ++j) {
      if (j < 0 || j >= map.RSIZE) continue;
      // A cell counts by its index point, the centre of its tile.
      if ((i - l) * (i - l) + (j - r) * (j - r) >= rr) continue;
      for (const auto& enemy : map.collision(i, j)) {
        const float dl = enemy->l - l, dr = enemy->r - r;
        if (dl * dl + dr * dr < rr) visit(enemy);
      }
    }
  }
}

}  // namespace velmora
