// The focus tower.
#include "towers/focus_tower.h"

namespace velmora {

void TFocusTower::process(double, TTileMap&) {}
void TFocusTower::draw(TTileMap&) {}

}  // namespace velmora
