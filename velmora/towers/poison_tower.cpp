// The poison tower.
#include "towers/effect_towers.h"

namespace velmora {

void TPoisonTower::process(double, TTileMap&) {}
void TPoisonTower::draw(TTileMap&) {}

}  // namespace velmora
