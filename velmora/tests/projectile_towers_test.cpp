// The basic, splash and vulcan towers against enemies of chosen colours: whom they shoot, their
// reload and rest, the splash fire and the vulcan's eruptions, run through the world's update.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/color_helpers.h"
#include "tower_test_helpers.h"
#include "platform/math.h"
#include "platform/pixmap.h"
#include "towers/basic_tower.h"
#include "towers/splash_tower.h"
#include "towers/vulcan_tower.h"
#include "world_fixture.h"

namespace velmora {
namespace {

using testworld::CountShots;
using testworld::PlaceTower;

const std::vector<std::string> OPEN_GROUND(20, std::string(20, '.'));
constexpr int TOWER_L = 10, TOWER_R = 10;
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t GREY = 0xFF808080;
constexpr uint32_t SPLASH_RED = 0xFFFF2200;
constexpr double FRAME = 16;

class ProjectileTowerTest : public testworld::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    MakeMap(OPEN_GROUND);
  }

  // The one bullet in the shot list, or none.
  static std::shared_ptr<TBullet> OnlyBullet() {
    std::shared_ptr<TBullet> found;
    int count = 0;
    for (const auto& shot : TShootEffect::list) {
      if (auto bullet = std::dynamic_pointer_cast<TBullet>(shot)) {
        found = bullet;
        ++count;
      }
    }
    return count == 1 ? found : nullptr;
  }
};

struct ChoiceCase {
  std::string name;
  std::vector<std::pair<uint32_t, double>> enemies;  // colour, hit points, in search order
  int expected;
};

TEST_F(ProjectileTowerTest, TheBasicTowerShootsTheEnemyItFinishesSoonestInWhite) {
  const std::vector<ChoiceCase> cases = {
      {"a white enemy is immune; the black one is chosen though it is stronger",
       {{WHITE, 10}, {BLACK, 500}}, 1},
      {"equal weights: the first in search order", {{BLACK, 100}, {BLACK, 100}}, 0},
      {"less health first", {{BLACK, 100}, {BLACK, 60}}, 1},
      // Grey at distance 0.5 weighs 60 / 0.5 = 120, more than black's 100.
      {"health over colour distance", {{GREY, 60}, {BLACK, 100}}, 1},
      {"only white enemies: the first of them", {{WHITE, 50}, {WHITE, 10}}, 0},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    MakeMap(OPEN_GROUND);
    const auto tower = PlaceTower<TBasicTower>(*map, TOWER_L, TOWER_R);
    std::vector<std::shared_ptr<TEnemy>> enemies;
    for (size_t i = 0; i < c.enemies.size(); ++i) {
      const auto kind = MakeKind("kind" + std::to_string(i), c.enemies[i].first,
                                 c.enemies[i].second);
      enemies.push_back(PlaceEnemy(kind, TOWER_L - 2, static_cast<float>(TOWER_R - 2 + i)));
    }
    tower->process(FRAME, *map);
    const auto bullet = OnlyBullet();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->target, enemies[static_cast<size_t>(c.expected)]);
    EXPECT_EQ(bullet->x, tower->x + 32.0);
    EXPECT_EQ(bullet->y, tower->y - 16.0);
    EXPECT_EQ(bullet->speed, 0.5);
    EXPECT_EQ(bullet->maxdist, -1);
    EXPECT_EQ(bullet->damage, 10);
    EXPECT_EQ(bullet->damageColor, WHITE);
    EXPECT_EQ(tower->nextShot, 2000 - FRAME);
  }
}

TEST_F(ProjectileTowerTest, TheBasicTowerReloadsEveryTwoSecondsCarryingTheOvershoot) {
  const auto tower = PlaceTower<TBasicTower>(*map, TOWER_L, TOWER_R);
  tower->process(15, *map);  // nobody in range: it stays ready
  EXPECT_EQ(tower->nextShot, 0);
  EXPECT_EQ(TShootEffect::list.Count(), 0u);

  // A sturdy enemy that stands still in range while the world runs in 15 ms frames.
  const auto enemy = PlaceEnemy(MakeKind("tank", BLACK, 1e6), TOWER_L + 2, TOWER_R);
  std::vector<int> shotTimes;
  size_t shotsBefore = 0;
  for (int t = 15; t <= 10000; t += 15) {
    map->process(15);
    const size_t fired = TShootEffect::list.Count();
    if (fired > shotsBefore) shotTimes.push_back(t);
    shotsBefore = fired;
  }
  // Shot k falls on the first frame whose clock lies past 2000 k: no drift from late frames.
  EXPECT_EQ(shotTimes, (std::vector<int>{15, 2010, 4005, 6015, 8010}));
  // Every bullet reached the enemy: 10 damage each at full colour distance.
  map->process(15);
  map->process(15);
  EXPECT_DOUBLE_EQ(enemy->hp, 1e6 - 50);
}

TEST_F(ProjectileTowerTest, ASplashShotCarriesAWaitingFireAreaAndExplosionToTheFirstEnemy) {
  const auto tower = PlaceTower<TSplashTower>(*map, TOWER_L, TOWER_R);
  const auto kind = MakeKind("grub", WHITE, 100);
  const auto second = PlaceEnemy(kind, TOWER_L + 1, TOWER_R + 1);
  const auto first = PlaceEnemy(kind, TOWER_L - 1, TOWER_R);
  tower->process(FRAME, *map);
  const auto bullet = OnlyBullet();
  ASSERT_NE(bullet, nullptr);
  EXPECT_EQ(bullet->target, first);
  EXPECT_EQ(bullet->speed, 0.01);
  EXPECT_EQ(bullet->acc, 0.001);
  EXPECT_EQ(bullet->maxdist, 192);
  EXPECT_EQ(bullet->damage, 0);
  const auto fire = bullet->areaEffectDamage;
  ASSERT_NE(fire, nullptr);
  EXPECT_TRUE(fire->waiting);
  EXPECT_EQ(fire->impactDamage, 5);
  EXPECT_EQ(fire->damage, 10);
  EXPECT_EQ(fire->color, SPLASH_RED);
  EXPECT_EQ(fire->range, 5);
  EXPECT_EQ(fire->lifetime, 500);
  EXPECT_EQ(fire->lifetimemax, 500);
  const auto explosion = std::dynamic_pointer_cast<TParticleExplosionEmitter>(bullet->impactEffect);
  ASSERT_NE(explosion, nullptr);
  EXPECT_TRUE(explosion->waiting);
  EXPECT_EQ(explosion->x, first->centerX);
  EXPECT_EQ(explosion->y, first->centerY);
  EXPECT_EQ(explosion->maxSpeed, 0.05);
  EXPECT_EQ(explosion->minLifeTime, 500);
  EXPECT_EQ(explosion->maxLifeTime, 2000);
  EXPECT_EQ(explosion->blendmode, 4);
  EXPECT_EQ(tower->nextShot, 2000 - FRAME);
  (void)second;
}

TEST_F(ProjectileTowerTest, ASplashBombBurstsIntoFireThatBurnsEveryoneNearItsTarget) {
  const auto tower = PlaceTower<TSplashTower>(*map, TOWER_L, TOWER_R);
  const auto kind = MakeKind("grub", 0xFF00FFFF, 1000);  // cyan: the fire's red hurts it fully
  const auto target = PlaceEnemy(kind, TOWER_L - 2, TOWER_R);
  const auto neighbour = PlaceEnemy(kind, TOWER_L - 5, TOWER_R);  // 3 tiles from the target
  const auto bystander = PlaceEnemy(kind, TOWER_L + 3.5f, TOWER_R);  // in reach of neither
  map->process(FRAME);
  const auto bullet = OnlyBullet();
  ASSERT_NE(bullet, nullptr);
  const auto fire = bullet->areaEffectDamage;
  int updates = 1;
  while (bullet->_link.Linked() && updates < 500) {
    map->process(FRAME);
    ++updates;
  }
  ASSERT_FALSE(bullet->_link.Linked());
  EXPECT_FALSE(fire->waiting);
  EXPECT_EQ(fire->l, target->l);
  EXPECT_EQ(fire->r, target->r);
  for (int i = 0; i < 40; ++i) map->process(FRAME);
  // The areas update after the shots, so the burst's own frame dealt the impact and the first
  // share: 5 plus 0.16 on each of 31 updates, in the fire's red against cyan.
  const double burn = (5 + 31 * 0.16) * calcColorDistance(SPLASH_RED, 0xFF00FFFF);
  EXPECT_NEAR(1000 - target->hp, burn, 1e-9);
  EXPECT_NEAR(1000 - neighbour->hp, burn, 1e-9);
  EXPECT_DOUBLE_EQ(bystander->hp, 1000);
  EXPECT_FALSE(fire->link.Linked());
}

TEST_F(ProjectileTowerTest, ASplashBombWhoseTargetDiesInFlightShowsItsParticlesButNoFire) {
  const auto tower = PlaceTower<TSplashTower>(*map, TOWER_L, TOWER_R);
  const auto target = PlaceEnemy(MakeKind("grub", WHITE, 100), TOWER_L - 2, TOWER_R);
  map->process(FRAME);
  const auto bullet = OnlyBullet();
  ASSERT_NE(bullet, nullptr);
  const auto explosion = bullet->impactEffect;
  target->receiveDamage(1000, BLACK);  // another tower kills it
  map->process(FRAME);                 // it pays and leaves; the bomb bursts where it is
  EXPECT_FALSE(bullet->_link.Linked());
  EXPECT_FALSE(explosion->waiting);
  EXPECT_TRUE(TAreaDamageEffect::list.IsEmpty());
  EXPECT_EQ(explosion->x, bullet->x);
  EXPECT_EQ(explosion->y, bullet->y);
}

TEST_F(ProjectileTowerTest, TheVulcanRestsLooksAndEruptsThirtyBombsWhateverTheEnemyDoes) {
  const auto tower = PlaceTower<TVulcanTower>(*map, TOWER_L, TOWER_R);
  // No enemy: rest, look, and look again 50 ms later.
  tower->process(10, *map);
  EXPECT_EQ(tower->state, TVulcanTower::STATE_LOOKING);
  tower->process(10, *map);
  EXPECT_EQ(tower->state, TVulcanTower::STATE_RESTING);
  EXPECT_EQ(tower->nextShot, 50);
  for (int i = 0; i < 5; ++i) tower->process(10, *map);
  EXPECT_EQ(tower->state, TVulcanTower::STATE_RESTING);
  tower->process(10, *map);  // 50 - 60 = -10
  EXPECT_EQ(tower->state, TVulcanTower::STATE_LOOKING);

  const auto enemy = PlaceEnemy(MakeKind("grub", WHITE, 100), TOWER_L + 1, TOWER_R);
  tower->process(10, *map);
  EXPECT_EQ(tower->state, TVulcanTower::STATE_ERUPTING);
  EXPECT_EQ(tower->bulletCounter, 0);
  enemy->remove();  // it leaves the map at once; the eruption goes on
  map->collision(TOWER_L + 1, TOWER_R).clear();

  int updates = 0;
  int bombs = 0;
  while (tower->state == TVulcanTower::STATE_ERUPTING && updates < 2000) {
    const size_t before = TShootEffect::list.Count();
    tower->process(10, *map);
    ++updates;
    if (TShootEffect::list.Count() > before) {
      ++bombs;
      const auto bomb = std::dynamic_pointer_cast<TGravityBomb>(TShootEffect::list.Last());
      ASSERT_NE(bomb, nullptr);
      EXPECT_EQ(bomb->x, tower->x + 32.0);
      EXPECT_EQ(bomb->y, tower->y - 16.0);
      // Its target lies on a disc of 192 px round the tower's map point.
      EXPECT_LE(std::hypot(bomb->tx - tower->x, bomb->ty - tower->y), 192);
      EXPECT_EQ(bomb->speed, 0.1);
      ASSERT_NE(bomb->areaEffectDamage, nullptr);
      EXPECT_TRUE(bomb->areaEffectDamage->waiting);
      EXPECT_EQ(bomb->areaEffectDamage->impactDamage, 40);
      EXPECT_EQ(bomb->areaEffectDamage->damage, 100);
      EXPECT_EQ(bomb->areaEffectDamage->range, 3);
      EXPECT_EQ(bomb->areaEffectDamage->lifetime, 1500);
      ASSERT_NE(bomb->impactEffect, nullptr);
      EXPECT_TRUE(bomb->impactEffect->waiting);
    }
  }
  EXPECT_EQ(bombs, 30);
  EXPECT_EQ(tower->bulletCounter, 30);
  // One bomb per three updates on average, so an eruption takes clearly more than 30 updates.
  EXPECT_GT(updates, 45);
  EXPECT_LT(updates, 200);
  // The resting before ended at -10: the rest after the eruption counts down from 11990.
  EXPECT_EQ(tower->state, TVulcanTower::STATE_RESTING);
  EXPECT_EQ(tower->nextShot, 11990);
  for (int i = 0; i < 1199; ++i) tower->process(10, *map);
  EXPECT_EQ(tower->state, TVulcanTower::STATE_RESTING);
  tower->process(10, *map);
  EXPECT_EQ(tower->state, TVulcanTower::STATE_LOOKING);
}

TEST_F(ProjectileTowerTest, LavaBombsLandAroundTheVulcanBurnAndLeaveNothingBehind) {
  OpenDisplay();
  const auto tower = PlaceTower<TVulcanTower>(*map, TOWER_L, TOWER_R);
  const auto kind = MakeKind("grub", 0xFF00FFFF, 1e6);
  std::vector<std::shared_ptr<TEnemy>> ring;
  for (int dl = -2; dl <= 2; ++dl) {
    for (int dr = -2; dr <= 2; ++dr) ring.push_back(PlaceEnemy(kind, TOWER_L + dl, TOWER_R + dr));
  }
  // Eleven seconds: one eruption and most of the rest after it. Placed enemies stand still and
  // register again each update.
  for (int update = 0; update < 700; ++update) map->process(FRAME);
  EXPECT_EQ(tower->bulletCounter, 30);
  EXPECT_EQ(tower->state, TVulcanTower::STATE_RESTING);
  double burnt = 0;
  for (const auto& enemy : ring) {
    ASSERT_TRUE(std::isfinite(enemy->hp));
    burnt += 1e6 - enemy->hp;
  }
  EXPECT_GT(burnt, 40.0);
  // Every bomb landed and every area burnt out; particles age when drawn, and one drawing ages
  // them by all the time gathered, after which the next update drops their emitters.
  EXPECT_EQ(CountShots<TGravityBomb>(), 0);
  EXPECT_TRUE(TAreaDamageEffect::list.IsEmpty());
  map->draw();
  map->process(FRAME);
  EXPECT_TRUE(TParticleEmitter::list.IsEmpty());
}

TEST_F(ProjectileTowerTest, TheThreeTowersDrawTheirPictureTintedOnTheirTile) {
  OpenDisplay();
  const auto basic = PlaceTower<TBasicTower>(*map, 2, 2);
  const auto splash = PlaceTower<TSplashTower>(*map, 4, 4);
  const auto vulcan = PlaceTower<TVulcanTower>(*map, 6, 6);
  map->offset_x = 0;
  map->offset_y = 0;
  const auto pixel = [](double x, double y) {
    return platform::GrabPixmap(platform::ToInt(x), platform::ToInt(y), 1, 1).Read(0, 0);
  };
  for (const auto& [tower, tint] :
       {std::pair<std::shared_ptr<TTower>, uint32_t>{basic, WHITE}, {splash, SPLASH_RED},
        {vulcan, SPLASH_RED}}) {
    platform::SetClsColor(0, 0, 40);
    platform::Cls();
    tower->draw(*map);
    // Its body stands over the tile's centre and rises above the tile; nothing is drawn 40 px
    // above the tile's top.
    const uint32_t body = pixel(tower->x + 32, tower->y + 4);
    EXPECT_NE(body, 0xFF000028u);
    if (tint == SPLASH_RED) {
      EXPECT_EQ(body & 0xFF, 0u) << "a red tint leaves no blue";
    }
    EXPECT_EQ(pixel(tower->x + 32, tower->y - 40), 0xFF000028u);
    int r = 0, g = 0, b = 0;
    platform::GetColor(r, g, b);
    EXPECT_EQ(r + g + b, 765);
  }
}

}  // namespace
}  // namespace velmora
