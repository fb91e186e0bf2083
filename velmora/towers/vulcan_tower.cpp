// The vulcan tower.
#include "towers/vulcan_tower.h"

namespace velmora {

void TVulcanTower::process(double, TTileMap&) {}
void TVulcanTower::draw(TTileMap&) {}

}  // namespace velmora
