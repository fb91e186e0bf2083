// The carrier tower and its fighters.
#include "towers/carrier_tower.h"

namespace velmora {

void TCarrierTower::process(double, TTileMap&) {}
void TCarrierTower::draw(TTileMap&) {}

void TCarrierTower::remove() {
  for (const auto& fighter : fighters) fighter->remove();
  TTower::remove();
}

void TCarrierTower::spawnFighter() {}

void TFighter::remove() {
  tower.reset();
  _towerLink = {};
  image = platform::Image();
  TShootEffect::remove();
}

void TFighter::process(double, TTileMap&) {}
void TFighter::draw(double, double) {}
void TFighter::flyTo(double, double, double) {}

}  // namespace velmora
