// The tower base: the tower list, the pictures of every kind and the range search.
#include "towers/tower.h"

#include "enemies/enemy.h"
#include "framework/pictures.h"
#include "map/tile_map.h"
#include "platform/math.h"
#include "platform/random.h"
#include "towers/basic_tower.h"
#include "towers/black_hole_tower.h"
#include "towers/carrier_tower.h"
#include "towers/chameleon_tower.h"
#include "towers/effect_towers.h"
#include "towers/focus_tower.h"
#include "towers/range_scan.h"
#include "towers/splash_tower.h"
#include "towers/vulcan_tower.h"

namespace velmora {

// Holds every live tower; Make appends each new one at the end, and remove takes a tower out again
// through its own link.
platform::ObjectList<TTower> TTower::list;

namespace {

// Tower pictures stand on the drawing position with their row 32: the upper half rises above the
// tile, the lower half covers it.
platform::Image towerPicture(const char* path) {
  // The handle sits at column 0, row 32, so drawing at a tower's map point puts the picture's left
  // edge on that point's x.
  platform::Image image = loadPicture(path);
  platform::SetImageHandle(image, 0, 32);
  return image;
}

// Bullets, explosions and fighters are drawn around their own centre, so their handle is left to
// the centring loader.
platform::Image centredPicture(const char* path) { return loadCentredPicture(path); }

// Beam pieces hang from the middle of their top edge, so a chain of them is centred on the line.
platform::Image beamPicture(const char* path) {
  platform::Image image = loadPicture(path);
  // Handle at half the width and row 0: a piece drawn at a point on the beam hangs centred below
  // it.
  platform::SetImageHandle(image, platform::ImageWidth(image) * 0.5, 0);
  return image;
}

}  // namespace

void TTower::reset() {
  // Each tower's own remove runs first, so a kind that overrides it (the carrier) can take its
  // shots along; Clear then empties the list.
  for (const auto& tower : list) tower->remove();
  list.Clear();
}

void TTower::LoadTowers() {
  // Every kind's static pictures are overwritten here, so a second call just reloads them; the
  // magnetic tower shares the basic tower's picture file, and splash and vulcan load the same
  // explosion picture and gradient each.
  TBasicTower::image = towerPicture("res/tower0.png");
  TBasicTower::bulletimage = centredPicture("res/bullet.png");
  TFreezeTower::image = towerPicture("res/tower1.png");
  TFreezeTower::laserimage = beamPicture("res/frostlaser.png");
  TPoisonTower::image = towerPicture("res/tower2.png");
  TPoisonTower::laserimage = centredPicture("res/poison.png");
  TSplashTower::image = towerPicture("res/tower3.png");
  TSplashTower::explosionImage = centredPicture("res/expl1.png");
  TSplashTower::explosionColorGradient =
      TParticleEmitter::LoadColorGradient("res/explosionFarbverlauf.png");
  TSplashTower::bulletimage = centredPicture("res/firebomb.png");
  TWeakenTower::image = towerPicture("res/tower4.png");
  TFocusTower::image = towerPicture("res/tower5.png");
  TFocusTower::laserimage = beamPicture("res/laser.png");
  TMagneticTower::image = towerPicture("res/tower0.png");
  TMagneticTower::laserimage = centredPicture("res/magnetic.png");
  TCarrierTower::image = towerPicture("res/tower7.png");
  TCarrierTower::fighterimage = centredPicture("res/fighter.png");
  TCarrierTower::fighterlaser = beamPicture("res/fighterlaser.png");
  TChameleonTower::image = towerPicture("res/tower8Bottom.png");
  TChameleonTower::imageTop = towerPicture("res/tower8Top.png");
  TChameleonTower::laserimage = beamPicture("res/chameleonlaser.png");
  TVulcanTower::image = towerPicture("res/tower9.png");
  TVulcanTower::explosionImage = centredPicture("res/expl1.png");
  TVulcanTower::explosionColorGradient =
      TParticleEmitter::LoadColorGradient("res/explosionFarbverlauf.png");
  TVulcanTower::bulletimage = centredPicture("res/lava.png");
  TBlackHoleTower::image0 = towerPicture("res/tower10a.png");
  TBlackHoleTower::image1 = towerPicture("res/tower10b.png");
  TBlackHoleTower::image2 = towerPicture("res/tower10c.png");
  TBlackHoleTower::laserimage = beamPicture("res/blacklaser.png");
}

void TTower::ProcessAll(double dt, TTileMap& map) {
  // Towers act in list order, so within one frame a tower built earlier picks and hits its targets
  // before a later one.
  for (const auto& tower : list) tower->process(dt, map);
}

void TTower::remove() {
  // The link is reset after unlinking, so it no longer refers to the list.
  link.Remove();
  link = {};
}

TEnemyList TTower::getTargetsInRange(float range, const TTileMap& map) const {
  TEnemyList found;
  // The scan starts from this tower's tile (l, r) and passes each enemy in range; dead ones are
  // dropped, so the result keeps the scan's order.
  ScanEnemiesInRange(map, l, r, range, [&found](const std::shared_ptr<TEnemy>& enemy) {
    if (!enemy->isDead) found.push_back(enemy);
  });
  return found;
}

std::shared_ptr<TEnemy> TTower::getRandomTargetInRange(float range, const TTileMap& map) const {
  const TEnemyList targets = getTargetsInRange(range, map);
  // Returning early keeps Rand from being asked for a range of 0 to -1.
  if (targets.empty()) return nullptr;
  // With three targets the index is drawn from Rand(0, 2).
  return targets[static_cast<size_t>(platform::Rand(0, static_cast<int>(targets.size()) - 1))];
}

}  // namespace velmora
