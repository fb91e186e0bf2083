// The basic tower.
#include "towers/basic_tower.h"

namespace velmora {

void TBasicTower::process(double, TTileMap&) {}
void TBasicTower::draw(TTileMap&) {}

}  // namespace velmora
