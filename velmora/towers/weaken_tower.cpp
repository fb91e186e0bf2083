// The weakening tower.
#include "towers/effect_towers.h"

namespace velmora {

void TWeakenTower::process(double, TTileMap&) {}
void TWeakenTower::draw(TTileMap&) {}

}  // namespace velmora
