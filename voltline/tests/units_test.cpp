// Units on small fixture maps: walking a way, snapping onto waypoints and turning with the
// in-between frames, leaking and defeat, rewards, and waves spawning with their cooldown.
#include "fixture.h"
#include "game.h"
#include "game_map.h"
#include "globals.h"
#include "gui.h"
#include "towers.h"
#include "units.h"
#include "platform/testing.h"

using namespace voltline;
using vltest::GameFolder;

namespace {

struct Sample {
  float x, y;
  int frame;
};

}  // namespace

TEST(UnitWalk, FollowsItsWayAndTurnsAtEveryWaypointWithTheInBetweenFrame) {
  GameFolder folder;
  vltest::Level level;
  // Turns 2->3, 3->2, 2->2, 2->1, 1->0, 0->1, then the end of the way.
  const vltest::Way way =
      vltest::MakeWay(6, 20, {{2, 2}, {3, 2}, {2, 2}, {2, 2}, {1, 2}, {0, 2}, {1, 2}});
  level.AddWay(0, way);
  level.waves = "1\n1\n1\n1\n";  // one tank: speed 1, walk cycle
  folder.WriteLevel("map1", level);
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  vltest::RunFrames(301);
  ASSERT_EQ(Globals.CurrentMap->Units.Count(), 1u);
  const auto unit = Globals.CurrentMap->Units.First();
  EXPECT_EQ(unit->Frame, 0);  // leaving down-left
  EXPECT_EQ(unit->MaxHitpoints, 100);

  std::vector<Sample> samples;
  while (unit->Del == 0 && samples.size() < 2000) {
    vltest::RunFrames(1);
    samples.push_back({unit->X, unit->Y, unit->Frame});
  }
  ASSERT_EQ(unit->Del, 1) << "the unit never reached the end of its way";
  EXPECT_EQ(Globals.Lives, 9);

  // Expected frames while turning at waypoints 1 to 6 and after the turn.
  const int between[] = {7, 7, 1, 1, 3, 3};
  const int after[] = {6, 0, 0, 4, 2, 4};
  size_t i = 0;
  for (int w = 1; w < int(way.size()); ++w) {
    SCOPED_TRACE("waypoint " + std::to_string(w));
    const float wx = float(TileToScreenX(uint8_t(way[w].column), uint8_t(way[w].row)));
    const float wy = float(TileToScreenY(uint8_t(way[w].row)));
    const auto atWaypoint = [&](size_t k) { return samples[k].x == wx && samples[k].y == wy; };
    while (i < samples.size() && !atWaypoint(i)) ++i;
    ASSERT_LT(i, samples.size()) << "the unit did not snap onto the waypoint";
    while (i + 1 < samples.size() && atWaypoint(i + 1)) ++i;  // the last frame standing there
    if (w == int(way.size()) - 1) {
      EXPECT_EQ(i, samples.size() - 1) << "the unit leaks when it reaches the last waypoint";
      break;
    }
    // Stands still for four frames: three showing the in-between frame, then the new direction.
    ASSERT_GE(i, 3u);
    ASSERT_LT(i + 1, samples.size());
    for (size_t k = i - 3; k <= i; ++k) EXPECT_TRUE(atWaypoint(k)) << k;
    for (size_t k = i - 3; k < i; ++k) EXPECT_EQ(samples[k].frame, between[w - 1]) << k;
    EXPECT_EQ(samples[i].frame, after[w - 1]);
    // Then walks on in the new direction: x by 1 and y by a half per frame.
    const float dx = way[w].direction % 2 == 1 ? 1.0f : -1.0f;
    const float dy = way[w].direction >= 2 ? 0.5f : -0.5f;
    EXPECT_FLOAT_EQ(samples[i + 1].x, wx + dx);
    EXPECT_FLOAT_EQ(samples[i + 1].y, wy + dy);
    EXPECT_EQ(samples[i + 1].frame, after[w - 1]);
    ++i;
  }
}

// A unit adds its speed to a 32-bit real position every frame. At the slowest speed a kind may
// have, the rounding of a whole leg across the field, where positions are largest and rounded
// most coarsely, still leaves it on its diagonal to the next waypoint.
TEST(UnitWalk, AtTheLowestSpeedAUnitStillReachesItsWaypointsAcrossTheField) {
  GameFolder folder;
  folder.Write("data/air1.txt", "gfx/unit.png\n8\n0\n0.25\n50\n0\n");
  vltest::Level level;
  const vltest::Way way = vltest::MakeWay(0, 1, {{3, 24}, {2, 24}});
  ASSERT_EQ(way.back().column, 0);
  ASSERT_EQ(way.back().row, 49);
  level.AddWay(0, way);
  level.waves = "1\n1\n1\n3\n";
  folder.WriteLevel("map1", level);
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  vltest::RunFrames(301);
  ASSERT_EQ(Globals.CurrentMap->Units.Count(), 1u);
  const auto unit = Globals.CurrentMap->Units.First();
  // Two legs of 768 pixels across at a quarter pixel a frame, and one turn.
  const int frames = vltest::RunFramesUntil([&] { return unit->Del == 1; }, 7000);
  EXPECT_EQ(unit->Del, 1) << "the unit missed a waypoint at (" << unit->X << ", " << unit->Y << ")";
  EXPECT_NEAR(frames, 2 * 768 * 4 + 4, 3);
  EXPECT_EQ(Globals.Lives, 9);
}

TEST(UnitWalk, AWaypointRepeatedInPlaceIsReachedAtOnceAndTurnsAgain) {
  GameFolder folder;
  vltest::Level level;
  // A leg of no steps: the second and third waypoints lie on the same tile.
  const vltest::Way way = vltest::MakeWay(6, 20, {{2, 2}, {3, 0}, {3, 2}});
  ASSERT_EQ(way[1].column, way[2].column);
  ASSERT_EQ(way[1].row, way[2].row);
  level.AddWay(0, way);
  level.waves = "1\n1\n1\n1\n";
  folder.WriteLevel("map1", level);
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  vltest::RunFrames(301);
  ASSERT_EQ(Globals.CurrentMap->Units.Count(), 1u);
  const auto unit = Globals.CurrentMap->Units.First();

  const float wx = float(TileToScreenX(uint8_t(way[1].column), uint8_t(way[1].row)));
  const float wy = float(TileToScreenY(uint8_t(way[1].row)));
  int standing = 0;
  for (int f = 0; f < 2000 && unit->Del == 0; ++f) {
    vltest::RunFrames(1);
    if (unit->X == wx && unit->Y == wy) ++standing;
  }
  ASSERT_EQ(unit->Del, 1) << "the unit never reached the end of its way";
  // Its last step lands exactly on the tile; the next frame snaps and starts the turn, the one
  // after that finds the repeated point at once and starts it again: six frames on the tile.
  EXPECT_EQ(standing, 6);
  EXPECT_EQ(Globals.Lives, 9);
}

TEST(UnitWalk, TurningTwiceInPlaceStaysAmongTheEightDirectionFrames) {
  GameFolder folder;
  // Table: the legs around a repeated waypoint and the frame shown during its second turn.
  struct Case {
    std::vector<std::pair<int, int>> legs;
    int secondTurnFrame;
  };
  const Case cases[] = {
      {{{2, 2}, {3, 0}, {3, 2}}, 0},  // down-left, then down-right twice: 7 turns on to 0
      {{{3, 2}, {2, 0}, {2, 2}}, 0},  // down-right, then down-left twice
      {{{1, 2}, {0, 0}, {0, 2}}, 4},  // up-right, then up-left twice: 3, then 4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.legs[0].first);
    vltest::Level level;
    const vltest::Way way = vltest::MakeWay(6, 20, c.legs);
    level.AddWay(0, way);
    level.waves = "1\n1\n1\n2\n";  // one robot: a bobbing sheet of eight frames
    folder.WriteLevel("map1", level);
    vltest::StartHeadless();
    vltest::StartLevelFromMenu(1);
    vltest::RunFrames(301);
    ASSERT_EQ(Globals.CurrentMap->Units.Count(), 1u);
    const auto unit = Globals.CurrentMap->Units.First();
    std::vector<int> turnFrames;
    for (int f = 0; f < 2000 && unit->Del == 0; ++f) {
      const uint8_t before = unit->LastPointNr;
      vltest::RunFrames(1);  // draws the unit with its frame
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_LT(unit->Frame, 8);
      if (unit->LastPointNr != before) turnFrames.push_back(unit->Frame);
    }
    ASSERT_EQ(unit->Del, 1);
    ASSERT_EQ(turnFrames.size(), 3u);
    EXPECT_EQ(turnFrames[1], c.secondTurnFrame);
  }
}

TEST(UnitLeaks, EachLeakCostsALifeAndTheOneThatReachesZeroEndsTheLevel) {
  GameFolder folder;
  vltest::Level level;
  // Two ways of equal length: their units arrive in the same frame.
  level.AddWay(0, vltest::MakeWay(3, 10, {{3, 4}}));
  level.AddWay(1, vltest::MakeWay(8, 10, {{3, 4}}));
  level.waves = "1\n1\n6\n2\n";  // six robots, two per spawn
  folder.WriteLevel("map1", level);
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  Globals.Lives = 3;
  Globals.Money = 42;
  const int frames =
      vltest::RunFramesUntil([] { return Globals.GameState != STATE_PLAYING; }, 1000);
  ASSERT_LT(frames, 1000);
  // The pair that arrived with 1 life left brought it to -1, and defeat came once.
  EXPECT_EQ(Globals.GameState, STATE_DEFEAT);
  EXPECT_EQ(Globals.Lives, -1);

  // The field stands still under the defeat screen until a key is typed.
  vltest::RunFrames(100);
  EXPECT_EQ(Globals.Lives, -1);
  EXPECT_EQ(Globals.GameState, STATE_DEFEAT);
  platform::testing::PushText("k");
  vltest::RunFrames(1);
  EXPECT_EQ(Globals.GameState, STATE_MENU);

  // A level after a defeat begins afresh.
  vltest::StartLevelFromMenu(2);
  EXPECT_EQ(Globals.Lives, 10);
  EXPECT_EQ(Globals.Money, 150);
  EXPECT_TRUE(Globals.CurrentMap->Units.IsEmpty());
}

TEST(UnitDeath, PaysItsRewardOnceHoweverOftenItIsHit) {
  GameFolder folder;
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  const auto unit = vltest::PlaceUnit(2, 100, 100);  // robot: 10 hit points, reward 5
  unit->GetDamage(4);
  EXPECT_EQ(Globals.Money, 150);
  EXPECT_EQ(unit->Hitpoints, 6);
  unit->GetDamage(6);
  EXPECT_EQ(unit->Del, 1);
  EXPECT_EQ(Globals.Money, 155);
  unit->GetDamage(50);  // a second tower or a shot still in flight
  EXPECT_EQ(Globals.Money, 155);
  ASSERT_EQ(Globals.PanelFrame->InfoTexts.Count(), 1u);
  EXPECT_EQ(Globals.PanelFrame->InfoTexts.First()->Amount, 5);
  EXPECT_EQ(Globals.PanelFrame->InfoTexts.First()->Color, 1);
  // The dead unit leaves the field at the map's next walk.
  vltest::RunFrames(1);
  EXPECT_FALSE(Globals.CurrentMap->Units.Contains(unit));
}

TEST(UnitDeath, MoneyStopsAtTheTopOfItsRangeAndBuildingStillPays) {
  GameFolder folder;
  // The largest reward a unit kind may pay: 2148 kills would pass the top of 32 bits.
  folder.Write("data/robot.txt", "gfx/unit.png\n8\n0\n2\n10\n1000000\n");
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  for (int kill = 0; kill < 2200; ++kill) {
    vltest::PlaceUnit(2, 100, 100)->GetDamage(10);
    ASSERT_GT(Globals.Money, 0) << "after kill " << kill + 1;
  }
  EXPECT_EQ(Globals.Money, INT32_MAX);
  EXPECT_EQ(Globals.PanelFrame->InfoTexts.Last()->Amount, 1000000);
  vltest::RunFrames(2);
  vltest::BuildTower(TOWER_GUN, 3, 20);
  EXPECT_EQ(Globals.CurrentMap->Towers.Count(), 1u);
  EXPECT_EQ(Globals.Money, INT32_MAX - vltest::FixtureKinds::kGunPrice);
}

TEST(UnitDeath, AZeroRewardShowsARedZero) {
  GameFolder folder;
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  vltest::PlaceUnit(3, 100, 100)->GetDamage(1000);  // air1: reward 0
  ASSERT_EQ(Globals.PanelFrame->InfoTexts.Count(), 1u);
  EXPECT_EQ(Globals.PanelFrame->InfoTexts.First()->Amount, 0);
  EXPECT_EQ(Globals.PanelFrame->InfoTexts.First()->Color, 0);
}

namespace {

// A level with three ways side by side and the given wave list.
void WriteThreeWayLevel(const GameFolder& folder, const std::string& waves) {
  vltest::Level level;
  for (int w = 0; w < 3; ++w) level.AddWay(w, vltest::MakeWay(1 + 3 * w, 4, {{3, 10}}));
  level.waves = waves;
  folder.WriteLevel("map1", level);
}

}  // namespace

TEST(Waves, OneUnitPerWayPerSpawnWithTheCooldownOfTheLastSpawnedUnit) {
  GameFolder folder;
  // Three air1 (speed 0.5: the next spawn 62 frames later), then three jeeps.
  WriteThreeWayLevel(folder, "1\n2\n3\n3\n3\n6\n");
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  const auto wave = Globals.CurrentMap->Waves.First();
  vltest::RunFrames(301);
  ASSERT_EQ(Globals.CurrentMap->Units.Count(), 3u);
  std::vector<int> ways;
  for (const auto& unit : Globals.CurrentMap->Units) ways.push_back(unit->Way->NR);
  EXPECT_EQ(ways, (std::vector<int>{0, 1, 2}));

  vltest::RunFrames(61);
  EXPECT_EQ(Globals.CurrentMap->Units.Count(), 3u);
  vltest::RunFrames(1);
  ASSERT_EQ(Globals.CurrentMap->Units.Count(), 6u);
  EXPECT_EQ(Globals.CurrentMap->Units.Last()->Typ, 6);
  // The queue ran out exactly with the last way: the wave is flagged at the next spawn, which
  // the jeeps' speed of 2.96 brings one frame later (its cooldown would round down to 0, from
  // which the countdown never comes back).
  EXPECT_EQ(wave->Del, 0);
  vltest::RunFrames(1);
  EXPECT_EQ(wave->Del, 1);
  EXPECT_EQ(Globals.CurrentMap->Units.Count(), 6u);
  EXPECT_TRUE(Globals.CurrentMap->Waves.Contains(wave));
  vltest::RunFrames(1);
  EXPECT_FALSE(Globals.CurrentMap->Waves.Contains(wave));
}

TEST(Waves, AQueueOfFourOverThreeWaysEndsInTheSecondSpawn) {
  GameFolder folder;
  WriteThreeWayLevel(folder, "1\n1\n4\n3\n");
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  const auto wave = Globals.CurrentMap->Waves.First();
  vltest::RunFrames(301 + 61);
  EXPECT_EQ(Globals.CurrentMap->Units.Count(), 3u);
  vltest::RunFrames(1);
  EXPECT_EQ(Globals.CurrentMap->Units.Count(), 4u);
  EXPECT_EQ(Globals.CurrentMap->Units.Last()->Way->NR, 0);
  EXPECT_EQ(wave->Del, 1);
}

TEST(Waves, SpeedSetsTheSpawnCooldown) {
  GameFolder folder;
  struct Case {
    int kind;
    int cooldown;
  };
  // (300 - speed * 100) / 4, truncated: speed 1, 2, 0.5, 1.5.
  const Case cases[] = {{1, 50}, {2, 25}, {3, 62}, {4, 37}};
  vltest::StartHeadless();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TWave wave;
    wave.Init(Globals.CurrentMap.get());
    wave.Units.AddLast(std::make_shared<std::string>(std::to_string(c.kind)));
    wave.Units.AddLast(std::make_shared<std::string>(std::to_string(c.kind)));
    wave.Enable();
    wave.Update();
    EXPECT_EQ(wave.CreationCooldown, c.cooldown - 1);
    for (int f = 1; f < c.cooldown; ++f) wave.Update();
    EXPECT_EQ(wave.Units.Count(), 1u);
    wave.Update();
    EXPECT_EQ(wave.Units.Count(), 0u);
  }
}
