// Towers and weapons: building and refusing, target choice at the range boundary, the gun's
// aiming and homing shots, the shock tower's freeze, the tesla tower's discharges.
#include <cmath>

#include "fixture.h"
#include "game.h"
#include "game_map.h"
#include "globals.h"
#include "gui.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "towers.h"
#include "units.h"

using namespace voltline;
using vltest::FixtureKinds;
using vltest::GameFolder;

namespace {

// A way down the middle of the map, well away from the test towers on the left.
vltest::Level TowerLevel(const std::string& waves) {
  vltest::Level level;
  level.AddWay(0, vltest::MakeWay(6, 2, {{3, 8}, {2, 8}, {3, 8}, {2, 8}}));
  level.waves = waves;
  return level;
}

// Starts level 1 (the given waves) and builds a tower of `kind` at tile (2, 30).
std::shared_ptr<TTower> StartWithTower(const GameFolder& folder, int kind,
                                       const std::string& waves = "1\n1\n1\n1\n") {
  folder.WriteLevel("map1", TowerLevel(waves));
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  vltest::BuildTower(kind, 2, 30);
  EXPECT_EQ(Globals.CurrentMap->Towers.Count(), 1u);
  return Globals.CurrentMap->Towers.Last();
}

double CentreDistance(const TTower& tower, const TUnit& unit) {
  return std::hypot(tower.SX + 32 - (unit.X + 32.0), tower.SY + 42 - (unit.Y + 32.0));
}

// Start of the 45-degree sector that a rotating tower's frame shows.
int SectorOfFrame(int frame) {
  static constexpr int kSector[8] = {225, 180, 135, 90, 45, 0, 315, 270};
  return kSector[frame];
}

}  // namespace

TEST(Building, TakesThePriceMarksTheTileAndShowsTheCost) {
  GameFolder folder;
  const auto tower = StartWithTower(folder, TOWER_GUN);
  ASSERT_TRUE(tower);
  EXPECT_EQ(tower->X, 2);
  EXPECT_EQ(tower->Y, 30);
  EXPECT_EQ(tower->SX, TileToScreenX(2, 30));
  EXPECT_EQ(tower->SY, TileToScreenY(30) - 17);
  EXPECT_EQ(tower->Range, FixtureKinds::kGunRange);
  EXPECT_EQ(tower->Cooldown, 0);
  EXPECT_EQ(Globals.Money, 150 - FixtureKinds::kGunPrice);
  EXPECT_EQ(Globals.CurrentMap->Tiles[2][30].CanBuildTower, 0);
  EXPECT_EQ(Globals.SelectionMode, SELECT_NONE);
  ASSERT_EQ(Globals.PanelFrame->InfoTexts.Count(), 1u);
  EXPECT_EQ(Globals.PanelFrame->InfoTexts.First()->Amount, -FixtureKinds::kGunPrice);
  EXPECT_EQ(Globals.PanelFrame->InfoTexts.First()->Color, 0);
}

TEST(Building, RefusedBuildsChangeNothing) {
  GameFolder folder;
  vltest::Level level = TowerLevel("1\n1\n1\n1\n");
  level.tiles[30 * 13 + 4] = vltest::kOddTile;  // tile kind "5": not 1, so not buildable
  folder.WriteLevel("map1", level);
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  vltest::BuildTower(TOWER_GUN, 2, 30);
  const int money = Globals.Money;

  struct Case {
    const char* what;
    int column, row;
  };
  const Case cases[] = {{"a road tile", 6, 2}, {"a tile of kind 5", 4, 30},
                        {"a tile already built on", 2, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vltest::BuildTower(TOWER_GUN, c.column, c.row);
    EXPECT_EQ(Globals.Money, money);
    EXPECT_EQ(Globals.CurrentMap->Towers.Count(), 1u);
    EXPECT_EQ(Globals.PanelFrame->InfoTexts.Count(), 1u);
    // Build mode stays on after a refused click.
    EXPECT_EQ(Globals.SelectionMode, SELECT_BUILD);
    platform::testing::Click(2, 10, 10);
    vltest::RunFrames(1);
    EXPECT_EQ(Globals.SelectionMode, SELECT_NONE);
  }

  // Too little money: the hotkey does not even enter build mode.
  Globals.Money = FixtureKinds::kGunPrice - 1;
  vltest::BuildTower(TOWER_GUN, 3, 32);
  EXPECT_EQ(Globals.CurrentMap->Towers.Count(), 1u);
  EXPECT_EQ(Globals.Money, FixtureKinds::kGunPrice - 1);
  EXPECT_EQ(Globals.CurrentMap->Tiles[3][32].CanBuildTower, 1);
}

TEST(Targeting, TheRangeBoundaryCountsAfterTruncation) {
  struct Case {
    int kind;
    double offset;  // distance of the unit from the tower along x
    bool fires;
  };
  // Gun and tesla measure centre to centre and include the range; the shock tower measures
  // top-left to top-left and must be strictly closer.
  const Case cases[] = {
      {TOWER_GUN, FixtureKinds::kGunRange, true},
      {TOWER_GUN, FixtureKinds::kGunRange + 0.9, true},
      {TOWER_GUN, FixtureKinds::kGunRange + 1, false},
      {TOWER_TESLA, FixtureKinds::kTeslaRange, true},
      {TOWER_TESLA, FixtureKinds::kTeslaRange + 1, false},
      {TOWER_SHOCK, FixtureKinds::kShockRange - 0.5, true},
      {TOWER_SHOCK, FixtureKinds::kShockRange, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " at " + std::to_string(c.offset));
    GameFolder folder;
    const auto tower = StartWithTower(folder, c.kind);
    const bool shock = c.kind == TOWER_SHOCK;
    // The unit to the right of the tower: centres level for gun and tesla, corners for shock.
    const float x = float(tower->SX + c.offset);
    const float y = float(shock ? tower->SY : tower->SY + 42 - 32);
    const auto unit = vltest::PlaceUnit(5, x, y);  // air3: 1000 hit points
    unit->ShockedTime = shock ? 0 : 1000;          // keep it where it is
    if (shock) unit->Speed = 0;
    vltest::RunFrames(1);
    const TGameMap& map = *Globals.CurrentMap;
    const bool fired =
        !map.Shots.IsEmpty() || !map.Zarveks.IsEmpty() || (shock && unit->ShockedTime > 0);
    EXPECT_EQ(fired, c.fires);
    EXPECT_EQ(tower->Cooldown, c.fires ? tower->Firerate : 0);
  }
}

TEST(Targeting, NearestUnitWinsAndTheEarlierOneOnATie) {
  GameFolder folder;
  const auto tower = StartWithTower(folder, TOWER_TESLA);
  const float cy = float(tower->SY + 42 - 32);
  const float cx = float(tower->SX + 32 - 32);
  const auto far = vltest::PlaceUnit(5, cx + 80, cy);
  const auto left = vltest::PlaceUnit(5, cx - 50, cy);
  const auto right = vltest::PlaceUnit(5, cx + 50, cy);
  for (const auto& u : {far, left, right}) u->ShockedTime = 1000;
  EXPECT_EQ(GetNearestUnit(*tower), left);
  vltest::RunFrames(1);
  EXPECT_EQ(left->Hitpoints, 1000 - FixtureKinds::kTeslaDamage);
  EXPECT_EQ(right->Hitpoints, 1000);
  EXPECT_EQ(far->Hitpoints, 1000);
}

TEST(GunTower, TurnsToItsTargetAndItsShotHomesInAndHits) {
  GameFolder folder;
  // Robots walking down the way past a gun built next to it.
  folder.WriteLevel("map1", TowerLevel("1\n1\n3\n2\n"));
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  vltest::BuildTower(TOWER_GUN, 7, 6);
  const auto tower = Globals.CurrentMap->Towers.Last();
  ASSERT_TRUE(tower);

  vltest::RunFramesUntil([] { return !Globals.CurrentMap->Shots.IsEmpty(); }, 800);
  ASSERT_EQ(Globals.CurrentMap->Shots.Count(), 1u);
  const auto shot = Globals.CurrentMap->Shots.First();
  const auto target = shot->Target;
  ASSERT_TRUE(target);
  EXPECT_EQ(shot->Source, tower);
  // The target is the nearest unit in range.
  for (const auto& unit : Globals.CurrentMap->Units) {
    EXPECT_LE(CentreDistance(*tower, *target), CentreDistance(*tower, *unit) + 2);
  }
  EXPECT_LE(CentreDistance(*tower, *target), tower->Range + 1);
  // The gun points into the 45-degree sector of the direction to its target.
  const double angle = GetAngle(tower->SX + 32, tower->SY + 42, int(target->X + 32),
                                int(target->Y + 32));
  // (The unit moved on by up to two pixels after the tower aimed: allow two degrees.)
  const double intoSector = std::fmod(angle - SectorOfFrame(tower->Frame) + 360 + 2, 360);
  EXPECT_LT(intoSector, 45 + 4) << "angle " << angle << ", frame " << int(tower->Frame);
  // Muzzle smoke.
  ASSERT_FALSE(Globals.CurrentMap->Effects.IsEmpty());
  EXPECT_EQ(Globals.CurrentMap->Effects.Last()->Typ, EFFECT_SMOKE);

  const int hitpoints = target->Hitpoints;
  double distance = std::hypot(shot->X - (target->X + 32), shot->Y - (target->Y + 32));
  int frames = 0;
  while (shot->Del == 0 && frames < 30) {
    vltest::RunFrames(1);
    ++frames;
    const double now = std::hypot(shot->X - (target->X + 32), shot->Y - (target->Y + 32));
    if (shot->Del == 0) {
      EXPECT_LT(now, distance);
    }
    distance = now;
  }
  ASSERT_EQ(shot->Del, 1) << "the shot never hit";
  EXPECT_EQ(target->Hitpoints, hitpoints - FixtureKinds::kGunDamage);
  bool exploded = false;
  for (const auto& effect : Globals.CurrentMap->Effects) {
    exploded |= effect->Typ == EFFECT_EXPLOSION;
  }
  EXPECT_TRUE(exploded);
  vltest::RunFrames(1);
  EXPECT_FALSE(Globals.CurrentMap->Shots.Contains(shot));
}

TEST(GunTower, WithoutATargetItFallsBackToTheFrameBeforeItsLastAim) {
  GameFolder folder;
  const auto tower = StartWithTower(folder, TOWER_GUN);
  const float cx = float(tower->SX), cy = float(tower->SY + 10);  // unit spots level with it
  auto unit = vltest::PlaceUnit(5, cx + 60, cy);                  // to the right: frame 5
  unit->ShockedTime = 1000;
  vltest::RunFrames(1);
  EXPECT_EQ(tower->Frame, 5);
  unit->X = cx - 60;  // to the left: frame 1
  vltest::RunFrames(1);
  EXPECT_EQ(tower->Frame, 1);
  EXPECT_EQ(tower->LastFrame, 5);
  unit->X = cx + 400;  // out of range
  vltest::RunFrames(1);
  EXPECT_EQ(tower->Frame, 5);
}

TEST(GunTower, FiresEveryFirerateFramesPlusOne) {
  GameFolder folder;
  const auto tower = StartWithTower(folder, TOWER_GUN);
  const auto unit = vltest::PlaceUnit(5, float(tower->SX + 60), float(tower->SY));
  unit->ShockedTime = 100000;
  std::vector<int> shotFrames;
  std::shared_ptr<TShot> last;
  for (int frame = 0; frame < 100; ++frame) {
    vltest::RunFrames(1);
    if (Globals.CurrentMap->Shots.Last() != last && Globals.CurrentMap->Shots.Last()) {
      last = Globals.CurrentMap->Shots.Last();
      shotFrames.push_back(frame);
    }
  }
  ASSERT_EQ(shotFrames.size(), 4u);
  for (size_t i = 1; i < shotFrames.size(); ++i) {
    EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], FixtureKinds::kGunFirerate + 1);
  }
  EXPECT_EQ(shotFrames[0], 0);  // ready at once
}

TEST(GunTower, AShotAtAUnitThatGotThroughExplodesWithoutDamage) {
  GameFolder folder;
  const auto tower = StartWithTower(folder, TOWER_GUN);
  const auto unit = vltest::PlaceUnit(5, float(tower->SX + 60), float(tower->SY - 40));
  unit->ShockedTime = 100000;
  vltest::RunFrames(1);
  ASSERT_EQ(Globals.CurrentMap->Shots.Count(), 1u);
  const auto shot = Globals.CurrentMap->Shots.First();
  unit->DoDamage();  // it got through while the shot flies
  const int lives = Globals.Lives, money = Globals.Money;
  vltest::RunFramesUntil([&] { return shot->Del == 1; }, 30);
  EXPECT_EQ(shot->Del, 1);
  EXPECT_EQ(unit->Hitpoints, 1000);
  EXPECT_EQ(Globals.Lives, lives);
  EXPECT_EQ(Globals.Money, money);
}

TEST(ShockTower, FreezesUnitsInRangeWhoThenGoOnFromWhereTheyStood) {
  GameFolder folder;
  const auto tower = StartWithTower(folder, TOWER_SHOCK);
  // One unit inside the range, walking, and one just outside it.
  const auto inside = vltest::PlaceUnit(1, float(tower->SX + 100), float(tower->SY));
  const auto outside = vltest::PlaceUnit(1, float(tower->SX), float(tower->SY + 131));
  const float x0 = inside->X;
  vltest::RunFrames(1);
  // Frozen in the tower's step, then the unit's own update counts the first frozen frame.
  EXPECT_EQ(inside->ShockedTime, FixtureKinds::kShockFrames - 1);
  EXPECT_EQ(outside->ShockedTime, 0);
  EXPECT_EQ(tower->Cooldown, FixtureKinds::kShockFirerate);
  EXPECT_EQ(inside->X, x0);
  // The shock ring: centred above the tower, scaled to the range.
  ASSERT_EQ(Globals.CurrentMap->Effects.Count(), 1u);
  const auto ring = Globals.CurrentMap->Effects.First();
  EXPECT_EQ(ring->Typ, EFFECT_SHOCK);
  EXPECT_EQ(ring->X, tower->SX + 32);
  EXPECT_EQ(ring->Y, tower->SY + 36);
  EXPECT_FLOAT_EQ(ring->Scale, FixtureKinds::kShockRange / 13.0f);

  const int time = inside->Time;
  vltest::RunFrames(FixtureKinds::kShockFrames - 1);
  EXPECT_EQ(inside->X, x0);
  EXPECT_EQ(inside->Time, time);
  EXPECT_EQ(inside->ShockedTime, 0);
  vltest::RunFrames(1);
  EXPECT_NE(inside->X, x0);
  EXPECT_EQ(inside->Time, time + 1);
  // The ring played its ten frames and is gone.
  EXPECT_FALSE(Globals.CurrentMap->Effects.Contains(ring));
}

TEST(TeslaTower, DischargesAtTheNearestUnitAndThenWaits) {
  GameFolder folder;
  const auto tower = StartWithTower(folder, TOWER_TESLA);
  const auto unit = vltest::PlaceUnit(5, float(tower->SX + 40), float(tower->SY + 30));
  unit->ShockedTime = 100000;
  vltest::RunFrames(1);
  ASSERT_EQ(Globals.CurrentMap->Zarveks.Count(), 1u);
  const auto zarvek = Globals.CurrentMap->Zarveks.First();
  EXPECT_EQ(unit->Hitpoints, 1000 - FixtureKinds::kTeslaDamage);
  EXPECT_EQ(tower->Cooldown, FixtureKinds::kTeslaFirerate);
  EXPECT_EQ(zarvek->X1, tower->SX + 32);
  EXPECT_EQ(zarvek->Y1, tower->SY + 16);
  EXPECT_EQ(zarvek->X2, int(unit->X + 32));
  EXPECT_EQ(zarvek->Y2, int(unit->Y + 32));
  // Three bolts of ten joined segments from the tower top to within 10 pixels of the unit.
  for (int bolt = 0; bolt < 3; ++bolt) {
    EXPECT_EQ(zarvek->LineCoords[0][0][bolt], zarvek->X1);
    EXPECT_EQ(zarvek->LineCoords[0][1][bolt], zarvek->Y1);
    for (int s = 1; s < 10; ++s) {
      EXPECT_EQ(zarvek->LineCoords[s][0][bolt], zarvek->LineCoords[s - 1][2][bolt]);
      EXPECT_EQ(zarvek->LineCoords[s][1][bolt], zarvek->LineCoords[s - 1][3][bolt]);
    }
    EXPECT_LE(std::abs(zarvek->LineCoords[9][2][bolt] - zarvek->X2), 10);
    EXPECT_LE(std::abs(zarvek->LineCoords[9][3][bolt] - zarvek->Y2), 10);
  }
  // Shown for one frame, then the tower waits out its fire rate.
  vltest::RunFrames(1);
  EXPECT_TRUE(Globals.CurrentMap->Zarveks.IsEmpty());
  vltest::RunFrames(FixtureKinds::kTeslaFirerate - 1);
  EXPECT_TRUE(Globals.CurrentMap->Zarveks.IsEmpty());
  EXPECT_EQ(unit->Hitpoints, 1000 - FixtureKinds::kTeslaDamage);
  vltest::RunFrames(1);
  EXPECT_EQ(Globals.CurrentMap->Zarveks.Count(), 1u);
  EXPECT_EQ(unit->Hitpoints, 1000 - 2 * FixtureKinds::kTeslaDamage);
}

TEST(Effects, SmokeExplosionAndRingLastTheirFrames) {
  GameFolder folder;
  vltest::StartHeadless();
  struct Case {
    uint8_t typ;
    int frames;  // updates until dropped, the update that drops it not counted
  };
  const Case cases[] = {{EFFECT_SMOKE, 24}, {EFFECT_EXPLOSION, 14}, {EFFECT_SHOCK, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.typ));
    TEffect effect;
    effect.Init(100, 100, c.typ, 1);
    int updates = 0;
    while (effect.Del == 0 && updates < 100) {
      effect.Update();
      ++updates;
    }
    EXPECT_EQ(updates, c.frames);
    EXPECT_EQ(effect.Frame, Globals.EffectFrames[c.typ] - 1);
  }
}
