// Shots on the manual clock: homing bullets and their hits, bursts in the air and at dead targets,
// gravity bombs and their arc, and the area damage they leave.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tower_test_helpers.h"
#include "platform/math.h"
#include "platform/pixmap.h"
#include "towers/basic_tower.h"
#include "towers/impact_effects.h"
#include "towers/splash_tower.h"
#include "towers/vulcan_tower.h"
#include "world_fixture.h"

namespace velmora {
namespace {

using testworld::CountShots;

const std::vector<std::string> OPEN_GROUND(20, std::string(20, '.'));
constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr double FRAME = 16;

class ShotsTest : public testworld::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    MakeMap(OPEN_GROUND);
    kind = MakeKind("grub", BLACK, 100);
  }

  // A bullet at (x, y) homing on target with the given speed and direct damage in white.
  static std::shared_ptr<TBullet> Fire(double x, double y, const std::shared_ptr<TEnemy>& target,
                                       double speed, double damage = 10) {
    auto bullet = TShootEffect::Make<TBullet>();
    bullet->x = x;
    bullet->y = y;
    bullet->target = target;
    bullet->speed = speed;
    bullet->damage = damage;
    bullet->damageColor = WHITE;
    bullet->image = TBasicTower::bulletimage;
    return bullet;
  }

  // A waiting fire area and a waiting burst, as the splash tower hangs them on a shot.
  static void Arm(std::shared_ptr<TAreaDamageEffect>& area,
                  std::shared_ptr<TParticleEmitter>& explosion) {
    area = MakeWaitingFire(5, 10, WHITE, 5, 500);
    explosion = MakeWaitingFireBurst(TSplashTower::explosionImage,
                                     TSplashTower::explosionColorGradient, 0, 0);
  }

  static std::shared_ptr<TGravityBomb> Throw(double x, double y, double tx, double ty,
                                             double speed) {
    auto bomb = TShootEffect::Make<TGravityBomb>();
    bomb->x = x;
    bomb->y = y;
    bomb->tx = tx;
    bomb->ty = ty;
    bomb->speed = speed;
    bomb->image = TVulcanTower::bulletimage;
    return bomb;
  }

  std::shared_ptr<TEnemyTemplate> kind;
};

TEST_F(ShotsTest, ABulletHomesOnTheCurrentCentreAndHitsWhenTheNextStepWouldPassIt) {
  const auto enemy = PlaceEnemy(kind, 10, 10);
  // 100 pixels left of the enemy's centre, 8 pixels per update.
  const auto bullet = Fire(enemy->centerX - 100, enemy->centerY, enemy, 0.5);
  for (int update = 1; update <= 12; ++update) {
    bullet->process(FRAME, *map);
    ASSERT_TRUE(bullet->_link.Linked()) << update;
    EXPECT_DOUBLE_EQ(bullet->x, enemy->centerX - 100 + 8 * update);
    EXPECT_DOUBLE_EQ(bullet->dir, 90);  // moving right
  }
  EXPECT_DOUBLE_EQ(bullet->totaldist, 96);
  // The enemy steps aside: the bullet turns fully toward its new centre.
  enemy->centerY += 3;
  bullet->process(FRAME, *map);  // 3 x 3 + 4 x 4 = 25 < 64: hit
  EXPECT_FALSE(bullet->_link.Linked());
  EXPECT_DOUBLE_EQ(enemy->hp, 90);  // 10 in white against black: full damage
  EXPECT_EQ(CountShots<TBullet>(), 0);
}

TEST_F(ShotsTest, ABulletOnItsTargetHitsAtOnceAndKeepsAFiniteHeading) {
  const auto enemy = PlaceEnemy(kind, 10, 10);
  const auto bullet = Fire(enemy->centerX, enemy->centerY, enemy, 0.5);
  bullet->dir = 45;
  bullet->process(FRAME, *map);
  EXPECT_FALSE(bullet->_link.Linked());
  EXPECT_DOUBLE_EQ(enemy->hp, 90);
  EXPECT_EQ(bullet->dir, 45);
}

TEST_F(ShotsTest, ABulletWithoutDirectDamageHurtsOnlyThroughItsArea) {
  const auto enemy = PlaceEnemy(kind, 10, 10);
  std::shared_ptr<TAreaDamageEffect> area;
  std::shared_ptr<TParticleEmitter> explosion;
  Arm(area, explosion);
  const auto bullet = Fire(enemy->centerX - 4, enemy->centerY, enemy, 0.5, 0);
  bullet->areaEffectDamage = area;
  bullet->impactEffect = explosion;
  bullet->process(FRAME, *map);
  EXPECT_DOUBLE_EQ(enemy->hp, 100);
  // The fire starts on the enemy's tile position, the particles where the bullet burst.
  EXPECT_FALSE(area->waiting);
  EXPECT_EQ(area->l, enemy->l);
  EXPECT_EQ(area->r, enemy->r);
  EXPECT_FALSE(explosion->waiting);
  EXPECT_EQ(explosion->x, enemy->centerX);
  EXPECT_EQ(explosion->y, enemy->centerY);
  area->process(FRAME, *map);
  EXPECT_DOUBLE_EQ(enemy->hp, 100 - 5 - 0.16);
}

TEST_F(ShotsTest, ABulletBurstsInTheAirAfterItsFlightLimitWithTheFireOnItsLiveTarget) {
  const auto enemy = PlaceEnemy(kind, 10, 10);
  std::shared_ptr<TAreaDamageEffect> area;
  std::shared_ptr<TParticleEmitter> explosion;
  Arm(area, explosion);
  const auto bullet = Fire(enemy->centerX - 400, enemy->centerY, enemy, 0.01, 0);
  bullet->acc = 0.001;
  bullet->maxdist = 192;
  bullet->areaEffectDamage = area;
  bullet->impactEffect = explosion;
  int updates = 0;
  double lastX = bullet->x;
  while (bullet->_link.Linked() && updates < 1000) {
    lastX = bullet->x;
    bullet->process(FRAME, *map);
    ++updates;
  }
  ASSERT_FALSE(bullet->_link.Linked());
  EXPECT_GT(bullet->totaldist, 192);
  EXPECT_LE(bullet->totaldist - bullet->speed * FRAME, 192);  // the first update beyond
  // It burst where it was, without the last step and without a direct hit.
  EXPECT_EQ(bullet->x, lastX);
  EXPECT_LT(bullet->x, enemy->centerX - 150);
  EXPECT_EQ(explosion->x, lastX);
  EXPECT_FALSE(explosion->waiting);
  EXPECT_FALSE(area->waiting);
  EXPECT_EQ(area->l, enemy->l);
  EXPECT_EQ(area->r, enemy->r);
  EXPECT_DOUBLE_EQ(enemy->hp, 100);
}

TEST_F(ShotsTest, ABulletWhoseTargetDiedShowsItsBurstButDropsItsFire) {
  const auto enemy = PlaceEnemy(kind, 10, 10);
  for (int shot = 0; shot < 1200; ++shot) {
    std::shared_ptr<TAreaDamageEffect> area;
    std::shared_ptr<TParticleEmitter> explosion;
    Arm(area, explosion);
    const auto bullet = Fire(enemy->centerX - 150, enemy->centerY + 20, enemy, 0.5, 0);
    bullet->areaEffectDamage = area;
    bullet->impactEffect = explosion;
    if (shot == 0) {
      bullet->process(FRAME, *map);
      enemy->remove();  // killed in flight: gone from the enemy list
      ASSERT_TRUE(enemy->isDead);
    }
    const double x = bullet->x, y = bullet->y;
    bullet->process(FRAME, *map);
    ASSERT_FALSE(bullet->_link.Linked());
    // The burst shows where the bullet was; the fire never starts and leaves the area list.
    EXPECT_EQ(explosion->x, x);
    EXPECT_EQ(explosion->y, y);
    EXPECT_FALSE(explosion->waiting);
    EXPECT_FALSE(area->link.Linked());
    explosion->remove();
  }
  EXPECT_EQ(TAreaDamageEffect::list.Count(), 0u);
  EXPECT_EQ(TShootEffect::list.Count(), 0u);
}

TEST_F(ShotsTest, ABombFliesStraightAndRisesAsHighAsItsGroundDistance) {
  const auto bomb = Throw(300, 300, 400, 300, 0.5);
  bomb->process(0, *map);  // the first update measures the flight
  EXPECT_EQ(bomb->totaldistance, 100);
  EXPECT_EQ(bomb->progress, 0);
  // 5 px an update; the share done is measured before each step.
  for (int update = 1; update <= 5; ++update) bomb->process(10, *map);
  EXPECT_DOUBLE_EQ(bomb->x, 325);
  EXPECT_DOUBLE_EQ(bomb->progress, 0.2);
  for (int update = 6; update <= 11; ++update) bomb->process(10, *map);
  EXPECT_DOUBLE_EQ(bomb->progress, 0.5);
  EXPECT_DOUBLE_EQ(bomb->x, 355);
  EXPECT_DOUBLE_EQ(bomb->dir, 90);

  // Drawn at half its flight, it shows 100 pixels above its ground point.
  OpenDisplay();
  platform::SetClsColor(0, 0, 0);
  platform::Cls();
  platform::Pixmap white = platform::CreatePixmap(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) white.Write(x, y, WHITE);
  bomb->image = platform::LoadImage(white);
  platform::MidHandleImage(bomb->image);
  bomb->dir = 0;
  bomb->draw(0, 0);
  EXPECT_EQ(platform::GrabPixmap(355, 200, 1, 1).Read(0, 0), WHITE);
  EXPECT_EQ(platform::GrabPixmap(355, 300, 1, 1).Read(0, 0), BLACK);
  platform::SetRotation(0);
}

TEST_F(ShotsTest, ABombBurstsWithinOneStepOfItsTargetOnTheTileUnderIt) {
  std::shared_ptr<TAreaDamageEffect> area;
  std::shared_ptr<TParticleEmitter> explosion;
  Arm(area, explosion);
  float tx = 0, ty = 0;
  map->getXYforLRNoOffset(7, 9, tx, ty);  // the centre of tile (7, 8)
  const auto bomb = Throw(tx - 37, ty - 1, tx, ty, 0.5);
  bomb->areaEffectDamage = area;
  bomb->impactEffect = explosion;
  int updates = 0;
  while (bomb->_link.Linked() && updates < 100) {
    bomb->process(FRAME, *map);
    ++updates;
  }
  ASSERT_FALSE(bomb->_link.Linked());
  EXPECT_EQ(updates, 5);  // 8 px a step: 37 px need five
  EXPECT_LT(std::hypot(bomb->x - tx, bomb->y - ty), 8);
  EXPECT_EQ(area->l, 7);
  EXPECT_EQ(area->r, 8);
  EXPECT_FALSE(area->waiting);
  EXPECT_EQ(explosion->x, bomb->x);
  EXPECT_FALSE(explosion->waiting);
}

TEST_F(ShotsTest, ABombBeyondTheMapBurstsOnTheEdgeTile) {
  std::shared_ptr<TAreaDamageEffect> area;
  std::shared_ptr<TParticleEmitter> explosion;
  Arm(area, explosion);
  const auto bomb = Throw(400, 300, 400, 200, 1);  // 100 px above the map's top corner
  bomb->areaEffectDamage = area;
  for (int update = 0; update < 20 && bomb->_link.Linked(); ++update) bomb->process(FRAME, *map);
  ASSERT_FALSE(bomb->_link.Linked());
  EXPECT_EQ(area->l, 0);
  EXPECT_EQ(area->r, 0);
}

// A bomb thrown onto its own ground point, and one whose step lands exactly on its target,
// burst there: no 0/0 heading or progress, nothing left flying, and drawing it all survives the
// software renderer.
TEST_F(ShotsTest, ABombWithNoDistanceLeftBurstsThereWithFiniteValues) {
  OpenDisplay();
  struct Case {
    std::string name;
    double dx, speed, dt;
    int updates;  // until it bursts
  };
  const std::vector<Case> cases = {
      {"thrown onto its own point", 0, 0.1, FRAME, 1},
      {"thrown onto its own point, no time passing", 0, 0.1, 0, 1},
      {"two steps of exactly 5 px onto a target 10 px away", 10, 0.5, 10, 2},
      {"three steps of exactly 8 px", 24, 0.5, FRAME, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<TAreaDamageEffect> area;
    std::shared_ptr<TParticleEmitter> explosion;
    Arm(area, explosion);
    const auto bomb = Throw(300, 310, 300 + c.dx, 310, c.speed);
    bomb->dir = 30;
    bomb->areaEffectDamage = area;
    bomb->impactEffect = explosion;
    int updates = 0;
    while (bomb->_link.Linked() && updates < 10) {
      bomb->process(c.dt, *map);
      ++updates;
      TShootEffect::drawAll(0, 0);
      EXPECT_TRUE(std::isfinite(bomb->dir));
      EXPECT_TRUE(std::isfinite(bomb->progress));
      EXPECT_TRUE(std::isfinite(bomb->x));
    }
    EXPECT_EQ(updates, c.updates);
    EXPECT_FALSE(bomb->_link.Linked());
    EXPECT_DOUBLE_EQ(explosion->x, 300 + c.dx);
    EXPECT_FALSE(explosion->waiting);
    EXPECT_FALSE(area->waiting);
    if (c.dx == 0) {
      EXPECT_EQ(bomb->dir, 30);  // nowhere to head: the old heading stays
    }
    // The world goes on with the started fire and particles.
    map->process(FRAME);
    map->draw();
    TParticleEmitter::init();
    TAreaDamageEffect::reset();
  }
}

TEST_F(ShotsTest, AnAreaDealsItsImpactThenItsShareEveryUpdateUntilItsTimeIsUp) {
  const auto enemy = PlaceEnemy(kind, 10, 10);
  std::shared_ptr<TAreaDamageEffect> area;
  std::shared_ptr<TParticleEmitter> explosion;
  Arm(area, explosion);
  area->l = 10;
  area->r = 10;
  // Waiting: neither updated nor harmful.
  area->process(FRAME, *map);
  EXPECT_DOUBLE_EQ(enemy->hp, 100);
  EXPECT_EQ(area->lifetime, 500);
  area->go();
  double expected = 100 - 5 - 0.16;
  area->process(FRAME, *map);
  EXPECT_NEAR(enemy->hp, expected, 1e-9);
  for (int update = 2; update <= 31; ++update) {
    area->process(FRAME, *map);
    expected -= 0.16;
    ASSERT_NEAR(enemy->hp, expected, 1e-9) << update;
  }
  EXPECT_EQ(area->lifetime, 4);
  EXPECT_TRUE(area->link.Linked());
  area->process(FRAME, *map);  // the 32nd: time is up, no damage
  EXPECT_NEAR(enemy->hp, expected, 1e-9);
  EXPECT_FALSE(area->link.Linked());
  EXPECT_TRUE(TAreaDamageEffect::list.IsEmpty());
}

TEST_F(ShotsTest, AnAreaHurtsEveryRegisteredEnemyInItsScanDeadOrAlive) {
  std::shared_ptr<TAreaDamageEffect> area;
  std::shared_ptr<TParticleEmitter> explosion;
  Arm(area, explosion);
  area->l = 10.5f;
  area->r = 10.5f;
  const auto inside = PlaceEnemy(kind, 12, 12);
  const auto dead = PlaceEnemy(kind, 9, 10);
  dead->isDead = true;
  const auto pastTheBound = PlaceEnemy(kind, 15.2f, 10.5f);  // 4.7 away, row 15 not scanned
  const auto farCell = PlaceEnemy(kind, 5.7f, 10.5f);        // 4.8 away, cell (5, 10) is not
  const auto outside = PlaceEnemy(kind, 10.5f, 15.6f);
  const auto white = PlaceEnemy(MakeKind("ghost", WHITE, 100), 11, 11);
  area->dealAreaDamage(7, *map);
  EXPECT_DOUBLE_EQ(inside->hp, 93);
  EXPECT_DOUBLE_EQ(dead->hp, 93);
  EXPECT_DOUBLE_EQ(pastTheBound->hp, 100);
  EXPECT_DOUBLE_EQ(farCell->hp, 100);
  EXPECT_DOUBLE_EQ(outside->hp, 100);
  EXPECT_DOUBLE_EQ(white->hp, 100);  // its own colour: no harm
}

TEST_F(ShotsTest, AnAreaIsDrawnAsAGrowingFadingEllipseAndNotWhileWaiting) {
  OpenDisplay();
  std::shared_ptr<TAreaDamageEffect> area;
  std::shared_ptr<TParticleEmitter> explosion;
  Arm(area, explosion);
  area->color = 0xFFFF0000;
  area->x = 400;
  area->y = 300;
  map->offset_x = 0;
  map->offset_y = 0;
  const auto redAt = [](int x, int y) {
    return (platform::GrabPixmap(x, y, 1, 1).Read(0, 0) >> 16) & 0xFF;
  };
  platform::SetClsColor(0, 0, 0);
  platform::Cls();
  area->draw(*map);  // waiting
  EXPECT_EQ(redAt(400, 300), 0u);
  area->go();
  area->lifetime = 250;  // half way: 0.1 opaque, half axes 160 x 80 times 0.5^0.2
  area->draw(*map);
  EXPECT_NEAR(redAt(400, 300), 25.5, 1.5);
  EXPECT_NEAR(redAt(400 + 135, 300), 25.5, 1.5);
  EXPECT_EQ(redAt(400 + 143, 300), 0u);
  EXPECT_NEAR(redAt(400, 300 + 67), 25.5, 1.5);
  EXPECT_EQ(redAt(400, 300 + 72), 0u);
  double alpha = platform::GetAlpha();
  EXPECT_EQ(alpha, 1);
  int r = 0, g = 0, b = 0;
  platform::GetColor(r, g, b);
  EXPECT_EQ(r + g + b, 765);
}

}  // namespace
}  // namespace velmora
