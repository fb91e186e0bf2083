// The named paths of a level and their planned routes.
// NOTE: startL/endL hold the level file's startx/endx, which are tile COLUMNS (r), and
// startR/endR hold starty/endy, the tile ROWS (l); the route search is called accordingly.
#pragma once
#include <memory>
#include <string>

#include "map/astar.h"
#include "platform/containers.h"

namespace velmora {

class TTileMap;

class TPath {
 public:
  std::string id;
  int startL = 0;  // start column (r)
  int startR = 0;  // start row (l)
  int endL = 0;    // end column (r)
  int endR = 0;    // end row (l)
  // The planned route in walking order, cell = (l, r); empty until first planned. Every planning
  // stores a new array: enemies already walking keep the one they were given.
  std::shared_ptr<const TRoute> path = std::make_shared<const TRoute>();

  // The level's paths in creation order.
  static platform::ObjectList<TPath> list;

  static void reset();
  static std::shared_ptr<TPath> Create(const std::string& id, int startL, int startR, int endL,
                                       int endR);
  // The first path with exactly this id, or none.
  static std::shared_ptr<TPath> getById(const std::string& id);
  // Plans every path on the map; false at the first path without a route (later paths keep
  // their earlier routes).
  static bool checkPaths(TTileMap& map);
};

}  // namespace velmora
