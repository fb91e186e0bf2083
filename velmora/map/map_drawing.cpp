// Drawing the map: tiles back to front, the depth-sorted objects, then shots and particles.
#include "map/tile_map.h"

namespace velmora {

void TTileMap::draw() {}

}  // namespace velmora
