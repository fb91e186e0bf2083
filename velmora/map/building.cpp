// Building and selling towers; every build re-plans all routes and is taken back if one fails.
#include "map/tile_map.h"

#include "framework/saturated_sum.h"
#include "map/path.h"
#include "towers/tower.h"
#include "towers/tower_type.h"

namespace velmora {

// While BUILDINGALLOWED is 0, a passable cell is refused, since a tower there could cut a route
// that enemies are walking. An occupied cell is refused here, before setTower would replace its
// tower.
int TTileMap::addTower(int kind, int l, int r) {
  if (BUILDINGALLOWED == 0 && (fieldoptions(l, r) & FIELDOPTION_ISPASSABLE) != 0) {
    return BUILD_PASSABLE_DURING_WAVE;
  }
  if (towerObject(l, r)) return BUILD_OCCUPIED;
  return setTower(kind, l, r);
}

// The tower is put in place first, so that checkPath plans every route around it. If any route
// fails, the tower is taken off again and nothing is charged.
int TTileMap::setTower(int kind, int l, int r) {
  if ((fieldoptions(l, r) & FIELDOPTION_ALLOWBUILD) == 0) return BUILD_NOT_ALLOWED;
  removeTower(l, r, false);
  const int cost = TTowerType::getInfo(kind)->cost;
  // Credits equal to the cost are enough.
  if (cost > credits) return BUILD_TOO_EXPENSIVE;
  const auto tower = TTowerType::CreateTower(kind);
  tower->l = static_cast<float>(l);
  tower->r = static_cast<float>(r);
  towerObject(l, r) = tower;
  getXYforLRNoOffset(tower->l, tower->r, tower->x, tower->y);
  if (!checkPath()) {
    removeTower(l, r, false);
    return BUILD_BLOCKS_PATH;
  }
  // Credits are charged only after every route has been found.
  credits -= cost;
  return BUILD_OK;
}

void TTileMap::removeTower(int l, int r, bool refund) {
  const auto tower = towerObject(l, r);
  if (!tower) return;
  // The refund is three quarters of the tower's cost: a tower costing 100 gives back 75.
  if (refund) credits = saturatedSum(credits, tower->cost * 0.75);
  tower->remove();
  towerObject(l, r) = nullptr;
}

bool TTileMap::checkPath() { return TPath::checkPaths(*this); }

void TTileMap::updatePathfindingCost() {
  for (int l = 0; l < LSIZE; ++l) {
    for (int r = 0; r < RSIZE; ++r) {
      // Only a passable cell without a tower costs 1. Every other cell gets -1, which the route
      // search treats as blocked.
      const bool free = (fieldoptions(l, r) & FIELDOPTION_ISPASSABLE) != 0 && !towerObject(l, r);
      pathfindingCost(l, r) = free ? 1.0f : -1.0f;
    }
  }
}

}  // namespace velmora
