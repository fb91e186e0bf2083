// The chameleon tower.
#include "towers/chameleon_tower.h"

namespace velmora {

void TChameleonTower::process(double, TTileMap&) {}
void TChameleonTower::draw(TTileMap&) {}

}  // namespace velmora
