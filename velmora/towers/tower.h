// Base of the eleven tower kinds: price, tile, membership of the global tower list, the per-frame
// update of all towers, the loading of every tower picture, and the one target search all kinds
// use (live enemies within a radius in tiles, found through the map's collision cells).
#pragma once
#include <memory>
#include <vector>

#include "framework/listed.h"
#include "map/draw_object.h"
#include "platform/containers.h"

namespace velmora {

class TEnemy;
class TTileMap;

using TEnemyList = std::vector<std::shared_ptr<TEnemy>>;

class TTower : public TTileMapDrawObject {
 public:
  int cost = 0;                          // the price paid; selling refunds 75 %
  platform::ObjectList<TTower>::Link link;  // unlinked once removed
  float l = 0, r = 0;                    // the tile (whole numbers)

  // Every tower of the level, in creation order.
  static platform::ObjectList<TTower> list;

  // Removes every tower.
  static void reset();
  // Loads the pictures of all kinds, again at every level start.
  static void LoadTowers();
  static void ProcessAll(double dt, TTileMap& map);

  // Out of list; call at most once. The carrier takes its fighters with it.
  virtual void remove();
  virtual void process(double dt, TTileMap& map) = 0;
  // Live enemies strictly within `range` tiles, by row, then column, then cell order.
  virtual TEnemyList getTargetsInRange(float range, const TTileMap& map) const;
  // One of them at random, or none.
  virtual std::shared_ptr<TEnemy> getRandomTargetInRange(float range, const TTileMap& map) const;

  // A new tower of kind T, already the last element of list.
  template <class T>
  static std::shared_ptr<T> Make() {
    return makeListed<T>(list, &TTower::link);
  }
};

}  // namespace velmora
