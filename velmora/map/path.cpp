// The level's named paths and the planning of their routes.
#include "map/path.h"

#include <algorithm>

#include "map/tile_map.h"

namespace velmora {

platform::ObjectList<TPath> TPath::list;

void TPath::reset() { list.Clear(); }

std::shared_ptr<TPath> TPath::Create(const std::string& id, int startL, int startR, int endL,
                                     int endR) {
  auto path = std::make_shared<TPath>();
  path->id = id;
  path->startL = startL;
  path->startR = startR;
  path->endL = endL;
  path->endR = endR;
  list.AddLast(path);
  return path;
}

std::shared_ptr<TPath> TPath::getById(const std::string& id) {
  for (const auto& path : list) {
    if (path->id == id) return path;
  }
  return nullptr;
}

bool TPath::checkPaths(TTileMap& map) {
  T2DAstar search;
  map.updatePathfindingCost();
  search.init(map.LSIZE, map.RSIZE);
  search.setCost(map.pathfindingCost);
  for (const auto& path : list) {
    // The search's first coordinate is l (the row), so starty/endy come first.
    auto route = search.search(path->startR, path->startL, path->endR, path->endL);
    if (!route) return false;
    std::reverse(route->begin(), route->end());
    path->path = std::make_shared<const TRoute>(std::move(*route));
  }
  return true;
}

}  // namespace velmora
