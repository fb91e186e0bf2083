// The tower base: the range scan every kind uses, the tower table and its factory, and the reset
// that ends a level's towers.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "tower_test_helpers.h"
#include "platform/math.h"
#include "towers/basic_tower.h"
#include "towers/black_hole_tower.h"
#include "towers/carrier_tower.h"
#include "towers/chameleon_tower.h"
#include "towers/effect_towers.h"
#include "towers/focus_tower.h"
#include "towers/splash_tower.h"
#include "towers/tower_type.h"
#include "towers/vulcan_tower.h"
#include "world_fixture.h"

namespace velmora {
namespace {

using testworld::CountShots;
using testworld::PlaceTower;

// Twenty rows of twenty ground tiles; every scan case places its tower and enemy on rows and
// columns 0 to 19, so each lies on the map.
const std::vector<std::string> OPEN_GROUND(20, std::string(20, '.'));
constexpr uint32_t BLACK = 0xFF000000;

// Each test starts on a fresh open map with a single enemy kind, "grub", to which the placing
// tests refer.
class TowerBaseTest : public testworld::WorldTest {
 protected:
  // The base fixture is set up first, because MakeMap and MakeKind work on the world it prepares;
  // map is then the 20 x 20 map the tests pass as *map.
  void SetUp() override {
    WorldTest::SetUp();
    MakeMap(OPEN_GROUND);
    kind = MakeKind("grub", BLACK, 100);
  }
  std::shared_ptr<TEnemyTemplate> kind;
};

// One range scan: the tower's tile, the range in tiles, the enemy's fractional position, and
// whether the scan must return that enemy.
struct ScanCase {
  std::string name;
  int towerL, towerR;
  float range;
  float enemyL, enemyR;
  bool found;
};

TEST_F(TowerBaseTest, RangeScanJudgesTheCellByItsIndexPointAndTheEnemyByItsPosition) {
  const std::vector<ScanCase> cases = {
      {"same tile", 10, 10, 5, 10, 10, true},
      {"4.5 tiles up, but its cell's index point is exactly 5 away", 10, 10, 5, 5.5f, 10, false},
      {"4.5 tiles down, cell index point 4 away", 10, 10, 5, 14.5f, 10, true},
      {"exactly the range away", 10, 10, 5, 15, 10, false},
      {"just inside the range", 10, 10, 5, 14.99f, 10, true},
      {"just inside, along the columns", 10, 10, 5, 10, 14.99f, true},
      {"exactly the range, along the columns", 10, 10, 5, 10, 15, false},
      {"diagonal, inside", 10, 10, 5, 13.5f, 13.5f, true},
      {"diagonal, corner of the square but outside the circle", 10, 10, 5, 13.9f, 13.9f, false},
      // Range 4.5 scans rows Int(5.5) = 5 up to Int(14.5) = 14, excluded: row 14 is never
      // looked at although its index point and the enemy both lie within 4.5 tiles.
      {"the row past the exclusive bound", 10, 10, 4.5f, 14.2f, 10, false},
      {"the same distance upward", 10, 10, 4.5f, 6.2f, 10, true},
      {"near the map's top corner: rows below 0 are passed over", 2, 2, 5, 0.5f, 0.5f, true},
      {"at the map's last row and column: rows beyond are passed over", 19, 19, 5, 19.9f, 19.9f,
       true},
      {"off to the side of the scan square", 10, 10, 5, 10, 3, false},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds its own map before placing its tower and enemy, so the tower and enemy of
    // earlier cases stand on an older map.
    MakeMap(OPEN_GROUND);
    const auto tower = PlaceTower<TBasicTower>(*map, c.towerL, c.towerR);
    const auto enemy = PlaceEnemy(MakeKind("grub", BLACK, 100), c.enemyL, c.enemyR);
    // The case names show how the result is reached: an enemy at row 5.5 sits in cell 5, whose
    // index point is 5 rows from the tower, so range 5 misses it. An enemy at 14.5 sits in cell
    // 14, 4 rows away, and is found. An enemy exactly 5 away at row 15 is not found either.
    const TEnemyList found = tower->getTargetsInRange(c.range, *map);
    // This is an ASSERT so that found[0] is read only when the list has the expected size.
    ASSERT_EQ(found.size(), c.found ? 1u : 0u);
    if (c.found) {
      EXPECT_EQ(found[0], enemy);
    }
  }
}

// The expected order is traced as follows: a is in row 8 and b in row 9. c and e both fall in cell
// (11, 9), and c comes first because it was placed first. d is in cell (11, 10). The dead enemy on
// the tower's own tile is left out.
TEST_F(TowerBaseTest, RangeScanReturnsLiveEnemiesByRowThenColumnThenCellOrder) {
  const auto tower = PlaceTower<TBasicTower>(*map, 10, 10);
  // Placed out of scan order; two share a cell and keep the order they registered in.
  const auto c = PlaceEnemy(kind, 11.2f, 9.5f);
  const auto a = PlaceEnemy(kind, 8.5f, 12.5f);
  const auto e = PlaceEnemy(kind, 11.7f, 9.1f);
  const auto b = PlaceEnemy(kind, 9.0f, 8.0f);
  const auto d = PlaceEnemy(kind, 11.0f, 10.0f);
  const auto dead = PlaceEnemy(kind, 10.0f, 10.0f);
  dead->receiveDamage(1000, 0xFFFFFFFF);  // dead-flagged, still registered in its cell
  // This confirms the damage really set the dead flag before the scan's result relies on it.
  ASSERT_TRUE(dead->isDead);
  const TEnemyList found = tower->getTargetsInRange(5, *map);
  EXPECT_EQ(found, (TEnemyList{a, b, c, e, d}));
}

TEST_F(TowerBaseTest, AnEmptySectionGivesNoTargetAndNoRandomOne) {
  const auto tower = PlaceTower<TBasicTower>(*map, 10, 10);
  PlaceEnemy(kind, 2, 2);  // far away
  EXPECT_TRUE(tower->getTargetsInRange(5, *map).empty());
  // With no enemy in range, the random pick gives nullptr.
  EXPECT_EQ(tower->getRandomTargetInRange(5, *map), nullptr);
  const auto near1 = PlaceEnemy(kind, 9, 10);
  const auto near2 = PlaceEnemy(kind, 11, 10);
  bool seen1 = false, seen2 = false;
  // The test fails only if the 100 draws never pick one of the two near enemies, or pick something
  // else.
  for (int i = 0; i < 100; ++i) {
    const auto chosen = tower->getRandomTargetInRange(5, *map);
    ASSERT_TRUE(chosen == near1 || chosen == near2);
    seen1 = seen1 || chosen == near1;
    seen2 = seen2 || chosen == near2;
  }
  EXPECT_TRUE(seen1 && seen2);
}

// The expected class, display name and price of one tower id.
struct KindRow {
  int id;
  const std::type_info& type;
  std::string name;
  int cost;
};

TEST_F(TowerBaseTest, TheFactoryMakesEveryKindWithItsPriceAsTheLastTower) {
  const std::vector<KindRow> rows = {
      {TTowerType::TOWER_BASIC, typeid(TBasicTower), "Basic Tower", 50},
      {TTowerType::TOWER_FREEZE, typeid(TFreezeTower), "Freeze Tower", 100},
      {TTowerType::TOWER_POISON, typeid(TPoisonTower), "Poison Tower", 150},
      {TTowerType::TOWER_SPLASH, typeid(TSplashTower), "Splash Tower", 150},
      {TTowerType::TOWER_WEAKEN, typeid(TWeakenTower), "Weakening Tower", 300},
      {TTowerType::TOWER_FOCUS, typeid(TFocusTower), "Focus Tower", 300},
      {TTowerType::TOWER_MAGNETIC, typeid(TMagneticTower), "Magnetic Tower", 300},
      {TTowerType::TOWER_CARRIER, typeid(TCarrierTower), "Carrier Tower", 1000},
      {TTowerType::TOWER_CHAMELEON, typeid(TChameleonTower), "Chameleon Tower", 1000},
      {TTowerType::TOWER_VULCAN, typeid(TVulcanTower), "Vulcan Tower", 2500},
      {TTowerType::TOWER_BLACKHOLE, typeid(TBlackHoleTower), "Blackhole Tower", 3500},
  };
  // The table must list every kind, so a kind added to TTowerType cannot escape this test.
  ASSERT_EQ(rows.size(), static_cast<size_t>(TTowerType::TOWERCOUNT));
  for (const KindRow& row : rows) {
    SCOPED_TRACE(row.name);
    const auto tower = TTowerType::CreateTower(row.id);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(typeid(*tower), row.type);
    EXPECT_EQ(tower->cost, row.cost);
    EXPECT_EQ(TTowerType::getInfo(row.id)->name, row.name);
    EXPECT_EQ(TTowerType::getInfo(row.id)->cost, row.cost);
    // Each new tower is appended to TTower::list and linked into it.
    EXPECT_EQ(TTower::list.Last(), tower);
    EXPECT_TRUE(tower->link.Linked());
  }
  EXPECT_EQ(TTower::list.Count(), rows.size());
  // Ids outside 0 to TOWERCOUNT - 1 give no tower, and the unchanged count afterwards shows they
  // add nothing to the list.
  EXPECT_EQ(TTowerType::CreateTower(-1), nullptr);
  EXPECT_EQ(TTowerType::CreateTower(TTowerType::TOWERCOUNT), nullptr);
  EXPECT_EQ(TTowerType::getInfo(TTowerType::TOWERCOUNT), nullptr);
  EXPECT_EQ(TTower::list.Count(), rows.size());
}

// getInfo hands out the table's own entries, so the pointer comparison below shows init keeps them
// rather than refilling the table.
TEST_F(TowerBaseTest, TheTableKeepsItsTextsAndIsFilledOnlyOnce) {
  const auto vulcan = TTowerType::getInfo(TTowerType::TOWER_VULCAN);
  EXPECT_EQ(vulcan->description, "a tower who spits pure damage");
  EXPECT_EQ(vulcan->damage, "pure unfocussed damage");
  EXPECT_EQ(TTowerType::getInfo(TTowerType::TOWER_MAGNETIC)->damage, "");
  EXPECT_EQ(TTowerType::getInfo(TTowerType::TOWER_SPLASH)->damage,
            "area damage: 5 on Impact, 10 * 0.5 sec over time");
  EXPECT_EQ(TTowerType::getInfo(TTowerType::TOWER_BLACKHOLE)->damage,
            "200 Damage + Bonusdamage divided between max 10 enemies");
  // Another level start (a new map) calls init again: the same entries stay.
  MakeMap(OPEN_GROUND);
  TTowerType::init();
  EXPECT_EQ(TTowerType::getInfo(TTowerType::TOWER_VULCAN), vulcan);
}

// The test makes two towers of every kind, so two of them are carriers.
TEST_F(TowerBaseTest, ResetLeavesNoTowerLinkedAndTheCarrierTakesItsFighters) {
  std::vector<std::shared_ptr<TTower>> former;
  for (int id = 0; id < TTowerType::TOWERCOUNT; ++id) {
    for (int copy = 0; copy < 2; ++copy) former.push_back(TTowerType::CreateTower(id));
  }
  // Let the carriers launch their fighters.
  for (int update = 0; update < 5; ++update) TTower::ProcessAll(16, *map);
  // Five updates leave six fighters in all, launched by the two carriers.
  ASSERT_EQ(CountShots<TFighter>(), 6);

  // reset empties the tower list, unlinks each former tower and removes the carriers' fighters
  // from the shot list.
  TTower::reset();
  EXPECT_TRUE(TTower::list.IsEmpty());
  for (const auto& tower : former) EXPECT_FALSE(tower->link.Linked());
  EXPECT_EQ(CountShots<TFighter>(), 0);
  // The next level's reset and the shots' reset find nothing to unlink twice.
  TShootEffect::reset();
  TTower::reset();
  EXPECT_TRUE(TTower::list.IsEmpty());
}

TEST_F(TowerBaseTest, ProcessAllUpdatesEveryTowerInListOrder) {
  const auto first = PlaceTower<TVulcanTower>(*map, 3, 3);
  const auto second = PlaceTower<TVulcanTower>(*map, 16, 16);
  TTower::ProcessAll(16, *map);
  // One update brings both vulcans, each alone on open ground, into the looking state.
  EXPECT_EQ(first->state, TVulcanTower::STATE_LOOKING);
  EXPECT_EQ(second->state, TVulcanTower::STATE_LOOKING);
  // remove() unlinks second, so the next ProcessAll walks only first.
  second->remove();
  TTower::ProcessAll(16, *map);
  // A value of 50 for nextShot shows that the second pass did update first.
  EXPECT_EQ(first->nextShot, 50);  // looked, found nothing
  EXPECT_EQ(second->state, TVulcanTower::STATE_LOOKING);  // a removed tower is not updated
}

}  // namespace
}  // namespace velmora
