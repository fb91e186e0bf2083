// The freeze tower.
#include "towers/effect_towers.h"

namespace velmora {

void TFreezeTower::process(double, TTileMap&) {}
void TFreezeTower::draw(TTileMap&) {}

}  // namespace velmora
