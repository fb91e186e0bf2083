// The black-hole tower.
#include "towers/black_hole_tower.h"

namespace velmora {

void TBlackHoleTower::process(double, TTileMap&) {}
void TBlackHoleTower::draw(TTileMap&) {}

}  // namespace velmora
