// The splash tower.
#include "towers/splash_tower.h"

namespace velmora {

void TSplashTower::process(double, TTileMap&) {}
void TSplashTower::draw(TTileMap&) {}

}  // namespace velmora
