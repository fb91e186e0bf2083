// The magnetic tower.
#include "towers/effect_towers.h"

namespace velmora {

void TMagneticTower::process(double, TTileMap&) {}
void TMagneticTower::draw(TTileMap&) {}

}  // namespace velmora
