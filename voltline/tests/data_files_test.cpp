// Reading the data files: the text formats of the kind tables, the binary map with its way
// blocks, the wave list, and broken or missing files ending the program with one line.
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "fixture.h"
#include "game_map.h"
#include "globals.h"
#include "kind_tables.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "units.h"

using namespace voltline;
using vltest::GameFolder;
using vltest::LastLineSaying;

namespace {

// Wave queue as kinds, in spawn order.
std::vector<int> QueueOf(const TWave& wave) {
  // Each queue entry dereferences to the kind as text, which std::stoi turns back into a number;
  // an entry that is not a number throws and fails the test.
  std::vector<int> kinds;
  for (const auto& entry : wave.Units) kinds.push_back(std::stoi(*entry));
  return kinds;
}

}  // namespace

TEST(TextFormats, TileKindsReadNumbersLowBytesAndMissingLinesAsZero) {
  GameFolder folder;
  // CR LF and LF mixed, "$" and "%" numbers, trailing letters, blanks; the file stops after 9.
  folder.Write("data/tiles.txt", "1\r\n  1\r\n$1\n%1\r\n257\n12abc\nx\n\r\n-1\n");
  // Globals is shared by every test in the process, so the tables are reset before loading.
  CreateGlobals();
  LoadTileTypes();
  // Line by line: 1; leading blanks are skipped, giving 1; $1 in hex and %1 in binary are both 1;
  // 257 keeps its low byte, 1; 12abc reads 12; x and the blank CR LF line read 0; -1 keeps its low
  // byte, 255.
  const std::vector<int> expected = {1, 1, 1, 1, 1, 12, 0, 0, 255};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Globals.TileBuildable[i], expected[i]) << i;
  }
  for (size_t i = expected.size(); i < 64; ++i) EXPECT_EQ(Globals.TileBuildable[i], 0) << i;
}

TEST(TextFormats, UnitKindFileFillsItsTableEntry) {
  GameFolder folder;
  // Frame count 264 keeps its low 8 bits (8); hit points in hex, style in binary.
  folder.Write("data/air2.txt", "gfx/unit.png\r\n264\r\n%0\r\n 1.25\r\n$20\r\n+3 coins\r\n");
  CreateGlobals();
  LoadUnitType("air2", 4);
  // The lines are, in order: sheet, frame count, style %0 (binary 0), speed, hit points $20 (hex
  // 20, which is 32), and reward '+3 coins' (3, with the letters ignored).
  EXPECT_EQ(Globals.UnitAnimStyle[4], 0);
  EXPECT_FLOAT_EQ(Globals.UnitSpeed[4], 1.25f);
  EXPECT_EQ(Globals.UnitHitpoints[4], 32);
  EXPECT_EQ(Globals.UnitReward[4], 3);
  ASSERT_TRUE(Globals.UnitImages[4]);
  // 264 - 256 = 8 frames, each a 64-by-64 cell of the sheet.
  EXPECT_EQ(Globals.UnitImages[4].Frames(), 8);
  EXPECT_EQ(Globals.UnitImages[4].Width(), 64);
  // Neighbouring entries stay untouched.
  EXPECT_EQ(Globals.UnitHitpoints[3], 0);
  EXPECT_EQ(Globals.UnitHitpoints[5], 0);
}

// The file ends after the sheet, frame count 1, rotates 0 and range 130. One frame is enough for a
// tower whose rotates value is 0; otherwise RequireFrames would have ended the program.
TEST(TextFormats, TowerKindFileThatEndsEarlyReadsZeroForTheRest) {
  GameFolder folder;
  folder.Write("data/shocktower.txt", "gfx/tower.png\n1\n0\n130\n");
  CreateGlobals();
  LoadTowerType("shocktower", 2);
  EXPECT_EQ(Globals.TowerRotates[2], 0);
  EXPECT_EQ(Globals.TowerRange[2], 130);
  EXPECT_EQ(Globals.TowerFirerate[2], 0);
  EXPECT_EQ(Globals.TowerExtraValue[2], 0);
  EXPECT_EQ(Globals.TowerPrice[2], 0);
  ASSERT_TRUE(Globals.TowerImages[2]);
  EXPECT_EQ(Globals.TowerImages[2].Frames(), 1);
}

// Each value sits on the edge of a bound that a failure case below refuses: speed 0.25, hit points
// 1 to 1000000, reward 0 to 1000000, range up to 2000, and price 0 to 1000000.
TEST(TextFormats, NumbersAtTheEndsOfTheirBoundsAreAccepted) {
  GameFolder folder;
  folder.Write("data/tank.txt", "gfx/unit.png\n8\n0\n0.25\n1000000\n1000000\n");
  folder.Write("data/robot.txt", "gfx/unit.png\n8\n0\n0.25\n1\n0\n");
  // The fire rate may be any 32-bit number.
  folder.Write("data/guntower.txt", "gfx/tower.png\n1\n0\n2000\n-2147483648\n1000000\n1000000\n");
  folder.Write("data/shocktower.txt", "gfx/tower.png\n1\n0\n0\n2147483647\n0\n0\n");
  CreateGlobals();
  LoadUnitType("tank", 1);
  LoadUnitType("robot", 2);
  LoadTowerType("guntower", 1);
  LoadTowerType("shocktower", 2);
  EXPECT_FLOAT_EQ(Globals.UnitSpeed[1], 0.25f);
  EXPECT_EQ(Globals.UnitHitpoints[1], 1000000);
  EXPECT_EQ(Globals.UnitReward[1], 1000000);
  EXPECT_EQ(Globals.UnitHitpoints[2], 1);
  EXPECT_EQ(Globals.UnitReward[2], 0);
  EXPECT_EQ(Globals.TowerRange[1], 2000);
  EXPECT_EQ(Globals.TowerFirerate[1], INT32_MIN);
  EXPECT_EQ(Globals.TowerExtraValue[1], 1000000);
  EXPECT_EQ(Globals.TowerPrice[1], 1000000);
  EXPECT_EQ(Globals.TowerRange[2], 0);
  EXPECT_EQ(Globals.TowerFirerate[2], INT32_MAX);
  EXPECT_EQ(Globals.TowerExtraValue[2], 0);
  EXPECT_EQ(Globals.TowerPrice[2], 0);
}

// No data file is written here, because GameFolder supplies the defaults. The mid handle is on
// only while the effects load, so the 64-wide shock ring gets handle 32 and the 10-pixel smoke
// gets 5, while a guntower sheet loaded afterwards keeps 0.
TEST(TextFormats, EffectAnimationsAreCentredAndLaterImagesAreNot) {
  GameFolder folder;
  CreateGlobals();
  LoadEffectImages();
  EXPECT_EQ(Globals.EffectFrames[1], 4);
  EXPECT_EQ(Globals.EffectFrames[2], 8);
  EXPECT_EQ(Globals.EffectFrames[3], 8);
  EXPECT_EQ(platform::ImageHandleX(Globals.EffectImages[3]), 32);
  EXPECT_EQ(platform::ImageHandleY(Globals.EffectImages[1]), 5);
  LoadTowerType("guntower", 1);
  EXPECT_EQ(platform::ImageHandleX(Globals.TowerImages[1]), 0);
}

TEST(MapFile, WayBlocksWithoutPointsKeepTheNumbersOfTheOthers) {
  GameFolder folder;
  vltest::Level level;
  level.AddWay(0, vltest::MakeWay(2, 2, {{3, 4}}));
  level.AddWay(2, vltest::MakeWay(6, 2, {{2, 3}, {3, 3}}));
  level.AddWay(5, vltest::MakeWay(10, 2, {{2, 8}}));
  // Two batches appended to one queue, a batch of 0 adds nothing, then an empty second wave.
  level.waves = "2\n3\n2\n4\n0\n6\n1\n1\n0\n";
  folder.WriteLevel("map1", level);
  vltest::StartHeadless();

  std::vector<int> numbers;
  std::vector<size_t> points;
  for (const auto& way : Globals.CurrentMap->Ways) {
    numbers.push_back(way->NR);
    points.push_back(way->Points.Count());
  }
  // Blocks without points are skipped, but the others keep their block numbers as NR, and each way
  // holds its start point plus the listed ones.
  EXPECT_EQ(numbers, (std::vector<int>{0, 2, 5}));
  EXPECT_EQ(points, (std::vector<size_t>{2, 3, 2}));
  const auto second = Globals.CurrentMap->Ways.ValueAtIndex(1)->Points.ValueAtIndex(1);
  EXPECT_EQ(second->X, 4);
  EXPECT_EQ(second->Y, 5);
  EXPECT_EQ(second->Direction, 3);

  ASSERT_EQ(Globals.CurrentMap->Waves.Count(), 2u);
  // Wave count 2. Wave 1 has 3 batches, each a count then a kind: 2 of kind 4, 0 of kind 6, 1 of
  // kind 1, giving 4, 4, 1. The final 0 is wave 2's batch count.
  EXPECT_EQ(QueueOf(*Globals.CurrentMap->Waves.First()), (std::vector<int>{4, 4, 1}));
  EXPECT_TRUE(QueueOf(*Globals.CurrentMap->Waves.Last()).empty());
  EXPECT_EQ(Globals.CurrentMap->Tiles[2][2].TilesetValue, vltest::kRoadTile);
  // A road tile is not buildable; tile [0][0], away from the ways, is.
  EXPECT_EQ(Globals.CurrentMap->Tiles[2][2].CanBuildTower, 0);
  EXPECT_EQ(Globals.CurrentMap->Tiles[0][0].CanBuildTower, 1);
  // A freshly loaded map starts its next-wave countdown at 300.
  EXPECT_EQ(Globals.CurrentMap->NextWaveTime, 300);
}

// One wave of three batches: 10000 of kind 2; INT32_MIN of kind 1, which is below one and adds
// nothing; and $10 = 16 of kind 4. That makes 10016 units, with kind 2 at indexes 0 to 9999 and
// kind 4 from 10000 on.
TEST(WaveFile, CountsUpToTheBatchBoundAreQueuedAndCountsBelowOneAddNothing) {
  GameFolder folder;
  vltest::Level level = vltest::DefaultLevel();
  level.waves = "1\n3\n10000\n2\n-2147483648\n1\n$10\n4\n";
  folder.WriteLevel("map1", level);
  vltest::StartHeadless();
  const std::vector<int> queue = QueueOf(*Globals.CurrentMap->Waves.First());
  ASSERT_EQ(queue.size(), 10016u);
  EXPECT_EQ(queue.front(), 2);
  EXPECT_EQ(queue[9999], 2);
  EXPECT_EQ(queue[10000], 4);
}

TEST(MapFile, BytesAfterTheTenthWayBlockAreIgnored) {
  GameFolder folder;
  vltest::Level level = vltest::DefaultLevel();
  // MapBytes ends after the tenth way block, so the extra text follows it, and only the default
  // level's one way is read.
  folder.Write("level/map1/map", level.MapBytes() + "trailing bytes");
  folder.Write("level/map1/waves.txt", level.waves);
  vltest::StartHeadless();
  EXPECT_EQ(Globals.CurrentMap->Ways.Count(), 1u);
}

// --- broken data: one line naming the file, exit status 1 ---

struct BrokenData {
  BrokenData(const char* name, std::function<void(const GameFolder&)> breakIt, const char* file,
             std::string says = "")
      : name(name), breakIt(std::move(breakIt)), file(file), says(std::move(says)) {}
  const char* name;
  std::function<void(const GameFolder&)> breakIt;
  const char* file;  // named in the message
  std::string says;  // what the message says after it, word for word
};

// googletest prints a parameter through PrintTo, so failures show the case name rather than the
// bytes of its function object.
void PrintTo(const BrokenData& c, std::ostream* out) { *out << c.name; }

class BrokenDataFile : public ::testing::TestWithParam<BrokenData> {};

// The threadsafe death-test style runs the child in a freshly started process, so Globals and the
// folder start clean in each case. A block that nothing ends exits 0, which fails the expectation
// of status 1.
TEST_P(BrokenDataFile, EndsTheProgramWithOneLineNamingTheFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const BrokenData& c = GetParam();
  // (258, 458) is the centre of the menu's level 1 button (130 + 128, 330 + 128). The two frames
  // on each side let the menu and then the level draw their pictures.
  EXPECT_EXIT(
      {
        GameFolder folder;
        c.breakIt(folder);
        vltest::StartHeadless();
        // Pictures are first used when drawn.
        vltest::RunFrames(2);
        platform::testing::Click(1, 258, 458);  // level 1
        vltest::RunFrames(2);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), LastLineSaying(c.file, c.says));
}

// The default level with one change applied.
vltest::Level LevelWith(const std::function<void(vltest::Level&)>& change) {
  vltest::Level level = vltest::DefaultLevel();
  change(level);
  return level;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDataFile,
    ::testing::Values(
        BrokenData{"MissingTileKinds", [](const GameFolder& f) { f.Remove("data/tiles.txt"); },
                   "data/tiles.txt"},
        BrokenData{"MissingUnitKind", [](const GameFolder& f) { f.Remove("data/jeep.txt"); },
                   "data/jeep.txt"},
        BrokenData{"UnitSheetTooShortForItsStyle",
                   [](const GameFolder& f) {
                     // Animation style 1 needs more frames than the sheet's 8.
                     f.Write("data/tank.txt", "gfx/unit.png\n8\n1\n1\n10\n1\n");
                   },
                   "data/tank.txt"},
        BrokenData{"RotatingTowerWithOneFrame",
                   [](const GameFolder& f) {
                     // Rotates 1, but the sheet has only one frame.
                     f.Write("data/guntower.txt", "gfx/tower.png\n1\n1\n100\n30\n10\n50\n");
                   },
                   "data/guntower.txt"},
        BrokenData{"MissingMap", [](const GameFolder& f) { f.Remove("level/map1/map"); },
                   "level/map1/map"},
        BrokenData{"MapEndsInsideTheTiles",
                   [](const GameFolder& f) {
                     // Cut to 400 bytes, the map ends inside its tile section.
                     f.Write("level/map1/map", vltest::DefaultLevel().MapBytes().substr(0, 400));
                   },
                   "level/map1/map"},
        BrokenData{"MapEndsInsideAWayBlock",
                   [](const GameFolder& f) {
                     // Cut to 655 bytes, the map ends inside a way block.
                     f.Write("level/map1/map", vltest::DefaultLevel().MapBytes().substr(0, 655));
                   },
                   "level/map1/map"},
        BrokenData{"TileValueAbove63",
                   [](const GameFolder& f) {
                     // Tile values index the 64-entry TileBuildable table, so 64 is one past the
                     // last entry.
                     f.WriteLevel("map1", LevelWith([](vltest::Level& l) { l.tiles[77] = 64; }));
                   },
                   "level/map1/map"},
        BrokenData{"WaypointOffTheDiagonal",
                   [](const GameFolder& f) {
                     f.WriteLevel("map1", LevelWith([](vltest::Level& l) {
                                    // The last waypoint is moved one column off the diagonal from
                                    // the one before it.
                                    l.ways[0].back().column += 1;
                                  }));
                   },
                   "level/map1/map"},
        BrokenData{"WayOfOneWaypoint",
                   [](const GameFolder& f) {
                     // The way is cut down to its start point alone.
                     f.WriteLevel("map1",
                                  LevelWith([](vltest::Level& l) { l.ways[0].resize(1); }));
                   },
                   "level/map1/map"},
        BrokenData{"MissingWaves", [](const GameFolder& f) { f.Remove("level/map1/waves.txt"); },
                   "level/map1/waves.txt"},
        BrokenData{"UnitKindOutsideTheTables",
                   [](const GameFolder& f) {
                     // One wave, one batch, 2 units of kind 263. The kind is checked as written,
                     // and the message quotes it with its line and field.
                     f.Write("level/map1/waves.txt", "1\n1\n2\n263\n");
                   },
                   "level/map1/waves.txt", "line 4, unit kind of wave 1: \"263\" is not 1 to 6"},
        BrokenData{"UnitsButNoWay",
                   [](const GameFolder& f) {
                     // The default waves still queue units, but the map now has no way for them;
                     // the failure names waves.txt, not the map.
                     f.WriteLevel("map1", LevelWith([](vltest::Level& l) { l.ways[0].clear(); }));
                   },
                   "level/map1/waves.txt"},
        BrokenData{"EmptyWaveButNoWay",
                   [](const GameFolder& f) {
                     vltest::Level level = LevelWith([](vltest::Level& l) { l.ways[0].clear(); });
                     // Even a wave that queues no units needs a way.
                     level.waves = "1\n1\n0\n2\n";  // one wave of a batch of no units
                     f.WriteLevel("map1", level);
                   },
                   "level/map1/waves.txt"},
        BrokenData{"BatchAboveTheBound",
                   [](const GameFolder& f) { f.Write("level/map1/waves.txt", "1\n1\n10001\n2\n"); },
                   "level/map1/waves.txt",
                   "line 3, unit count of wave 1: \"10001\" is above 10000"},
        // Counts beyond 32 or 64 bits: refused as written, neither queued until memory runs out
        // nor wrapped to a few units or below zero.
        BrokenData{"BatchCountBeyond32Bits",
                   [](const GameFolder& f) {
                     f.Write("level/map1/waves.txt", "1\n1\n99999999999\n2\n");
                   },
                   "level/map1/waves.txt", "\"99999999999\" is above 10000"},
        BrokenData{"BatchCountWrappingToOne",
                   [](const GameFolder& f) {
                     // 2^32 + 1, which 32 bits would wrap to 1.
                     f.Write("level/map1/waves.txt", "1\n1\n4294967297\n2\n");
                   },
                   "level/map1/waves.txt", "\"4294967297\" is above 10000"},
        BrokenData{"BatchCountWrappingToFiveIn64Bits",
                   [](const GameFolder& f) {
                     // 2^64 + 5.
                     f.Write("level/map1/waves.txt", "1\n1\n18446744073709551621\n2\n");
                   },
                   "level/map1/waves.txt", "\"18446744073709551621\" is above 10000"},
        BrokenData{"BatchCountWrappingBelowZeroIn64Bits",
                   [](const GameFolder& f) {
                     // 2^63, which is negative if read into a signed 64-bit number.
                     f.Write("level/map1/waves.txt", "1\n1\n9223372036854775808\n2\n");
                   },
                   "level/map1/waves.txt", "\"9223372036854775808\" is above 10000"},
        BrokenData{"BatchCountBeyond64Bits",
                   [](const GameFolder& f) {
                     // Too long for any 64-bit type, yet the message still quotes it whole.
                     f.Write("level/map1/waves.txt", "1\n1\n99999999999999999999999\n2\n");
                   },
                   "level/map1/waves.txt", "\"99999999999999999999999\" is above 10000"},
        BrokenData{"NegativeBatchCountBeyond32Bits",
                   [](const GameFolder& f) {
                     // Below the batch count's lower bound, the 32-bit minimum.
                     f.Write("level/map1/waves.txt", "1\n1\n-4294967295\n2\n");
                   },
                   "level/map1/waves.txt", "\"-4294967295\" is below -2147483648"},
        BrokenData{"WaveCountWrappingToOne",
                   [](const GameFolder& f) {
                     // The wave count, 2^32 + 1, is bounded too.
                     f.Write("level/map1/waves.txt", "4294967297\n1\n1\n2\n");
                   },
                   "level/map1/waves.txt", "line 1, wave count: \"4294967297\" is above"},
        BrokenData{"BatchesWrappingToOneInHex",
                   [](const GameFolder& f) {
                     // Hex 100000001 is 2^32 + 1; the message quotes it with its $.
                     f.Write("level/map1/waves.txt", "1\n$100000001\n1\n2\n");
                   },
                   "level/map1/waves.txt", "batch count of wave 1: \"$100000001\" is above"},
        BrokenData{"LevelAboveTheBound",
                   [](const GameFolder& f) {
                     // Wave 1 holds 100 batches of 10000, which is 1000000 units; the single unit
                     // of wave 2 takes the level one unit past its bound.
                     std::string waves = "2\n100\n";  // a full wave, then one unit too many
                     for (int b = 0; b < 100; ++b) waves += "10000\n2\n";
                     f.Write("level/map1/waves.txt", waves + "1\n1\n2\n");
                   },
                   "level/map1/waves.txt"},
        BrokenData{"UnitThatNeverMoves",
                   [](const GameFolder& f) {
                     // The letter O, not a zero: with no leading digits the speed reads 0, which
                     // is below 0.25.
                     f.Write("data/robot.txt", "gfx/unit.png\n8\n0\nO.9\n10\n1\n");
                   },
                   "data/robot.txt", "line 4, speed: \"O.9\" is below 0.25"},
        // Below the bound a unit stands on its first waypoint or drifts past its next one.
        BrokenData{"UnitTooSlowToMove",
                   [](const GameFolder& f) {
                     f.Write("data/robot.txt", "gfx/unit.png\n8\n0\n0.00001\n10\n1\n");
                   },
                   "data/robot.txt", "line 4, speed: \"0.00001\" is below 0.25"},
        BrokenData{"UnitJustTooSlow",
                   [](const GameFolder& f) {
                     f.Write("data/robot.txt", "gfx/unit.png\n8\n0\n0.2499\n10\n1\n");
                   },
                   "data/robot.txt", "\"0.2499\" is below 0.25"},
        BrokenData{"UnitSpeedBeyondRealNumbers",
                   [](const GameFolder& f) {
                     // 1e39 is above the largest float, about 3.4e38, so it cannot be held in
                     // UnitSpeed.
                     f.Write("data/robot.txt", "gfx/unit.png\n8\n0\n1e39\n10\n1\n");
                   },
                   "data/robot.txt", "\"1e39\" is beyond the range of a real number"},
        BrokenData{"RewardAboveTheBound",
                   [](const GameFolder& f) {
                     // Above the reward bound of 1000000, though it fits in 32 bits.
                     f.Write("data/air2.txt", "gfx/unit.png\n8\n0\n1\n10\n2000000000\n");
                   },
                   "data/air2.txt", "line 6, reward: \"2000000000\" is above 1000000"},
        BrokenData{"NegativeReward",
                   [](const GameFolder& f) {
                     f.Write("data/air2.txt", "gfx/unit.png\n8\n0\n1\n10\n-1\n");
                   },
                   "data/air2.txt", "line 6, reward: \"-1\" is below 0"},
        BrokenData{"HitPointsWrappingToOne",
                   [](const GameFolder& f) {
                     // 2^32 + 1, refused before it could wrap to 1.
                     f.Write("data/air3.txt", "gfx/unit.png\n8\n0\n1\n4294967297\n1\n");
                   },
                   "data/air3.txt", "line 5, hit points: \"4294967297\" is above 1000000"},
        BrokenData{"UnitDeadFromTheStart",
                   [](const GameFolder& f) {
                     // A unit must start with at least 1 hit point.
                     f.Write("data/air3.txt", "gfx/unit.png\n8\n0\n1\n0\n1\n");
                   },
                   "data/air3.txt", "line 5, hit points: \"0\" is below 1"},
        BrokenData{"FrameCountWrappingToEightIn32Bits",
                   [](const GameFolder& f) {
                     // 2^32 + 8. The frame count is checked against the 32-bit bound before its
                     // low byte is kept, so it cannot wrap to 8.
                     f.Write("data/air1.txt", "gfx/unit.png\n4294967304\n0\n1\n10\n1\n");
                   },
                   "data/air1.txt", "line 2, frame count: \"4294967304\" is above 2147483647"},
        BrokenData{"TileKindWrappingToBuildable",
                   [](const GameFolder& f) { f.Write("data/tiles.txt", "0\n4294967297\n"); },
                   "data/tiles.txt", "line 2, tile value 1: \"4294967297\" is above"},
        BrokenData{"PriceAboveTheBound",
                   [](const GameFolder& f) {
                     // One above the price bound.
                     f.Write("data/guntower.txt", "gfx/tower.png\n8\n1\n100\n30\n10\n1000001\n");
                   },
                   "data/guntower.txt", "line 7, price: \"1000001\" is above 1000000"},
        BrokenData{"NegativePrice",
                   [](const GameFolder& f) {
                     f.Write("data/guntower.txt", "gfx/tower.png\n8\n1\n100\n30\n10\n-50\n");
                   },
                   "data/guntower.txt", "line 7, price: \"-50\" is below 0"},
        // Twice the range, the size of its disc, must not overflow.
        BrokenData{"RangeAboveTheBound",
                   [](const GameFolder& f) {
                     f.Write("data/shocktower.txt",
                             "gfx/tower.png\n1\n0\n2000000000\n30\n10\n50\n");
                   },
                   "data/shocktower.txt", "line 4, range: \"2000000000\" is above 2000"},
        BrokenData{"RangeJustAboveTheBound",
                   [](const GameFolder& f) {
                     // The first value past 2000.
                     f.Write("data/shocktower.txt", "gfx/tower.png\n1\n0\n2001\n30\n10\n50\n");
                   },
                   "data/shocktower.txt", "\"2001\" is above 2000"},
        BrokenData{"DamageThatHeals",
                   [](const GameFolder& f) {
                     // A negative extra value is refused, since its bound is 0.
                     f.Write("data/teslatower.txt", "gfx/tower.png\n1\n0\n100\n30\n-10\n50\n");
                   },
                   "data/teslatower.txt", "line 6, extra value: \"-10\" is below 0"},
        BrokenData{"ControlBytesAndLongLinesAreEscapedAndCut",
                   [](const GameFolder& f) {
                     // The message shows forty characters of the line in escaped form: 2000000
                     // (7), ESC (1), [2J (3), DEL (1), the FF byte (1) and 27 nines, followed by
                     // '...'.
                     f.Write("data/teslatower.txt",
                             "gfx/tower.png\n1\n0\n100\n30\n10\n2000000\x1b[2J\x7f\xff" +
                                 std::string(100, '9') + "\n");
                   },
                   "data/teslatower.txt",
                   // Forty characters of the line are shown.
                   "line 7, price: \"2000000\\x1B[2J\\x7F\\xFF" + std::string(27, '9') +
                       "...\" is above 1000000"},
        BrokenData{"MissingMusic", [](const GameFolder& f) { f.Remove("sfx"); },
                   "sfx/music1.ogg"},
        BrokenData{"MissingPanelPictureWhenFirstDrawn",
                   [](const GameFolder& f) {
                     // With the panel picture removed, the failure comes when the panel is first
                     // drawn in the level.
                     f.OwnPictures();
                     f.Remove("gfx/GUI.png");
                   },
                   "gfx/GUI.png"}),
    [](const ::testing::TestParamInfo<BrokenData>& info) { return std::string(info.param.name); });

// --- sprite sheets named by the kind files: loaded at start-up but first used when drawn ---

struct BrokenSheet {
  const char* name;
  std::function<void(const GameFolder&)> breakIt;
  std::function<void()> playOn;  // plays up to the frame before the sheet is first drawn
  // Runs the frames in which the sheet is first drawn.
  std::function<void()> drawIt;
  // The kind file that the message must name.
  const char* file;
  const char* says;
};

void PrintTo(const BrokenSheet& c, std::ostream* out) { *out << c.name; }

class BrokenSheetFile : public ::testing::TestWithParam<BrokenSheet> {};

// 'not drawn yet' is printed to stderr just before drawIt, and the pattern requires the error line
// after it, so a failure at load time or during playOn does not match.
TEST_P(BrokenSheetFile, EndsTheProgramWhenFirstDrawnNamingTheKindFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const BrokenSheet& c = GetParam();
  EXPECT_EXIT(
      {
        GameFolder folder;
        c.breakIt(folder);
        vltest::StartHeadless();
        vltest::StartLevelFromMenu(1);
        c.playOn();
        std::fprintf(stderr, "not drawn yet\n");
        c.drawIt();
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "not drawn yet\n([^\n]*\n)*" + LastLineSaying(c.file, c.says));
}

// The first wave is enabled; its first units spawn and are drawn in the next frame.
void PlayUntilTheFirstSpawn() {
  // Waits up to 400 frames for NextWaveTime to reach -1; the countdown starts at 300.
  vltest::RunFramesUntil([] { return Globals.CurrentMap->NextWaveTime == -1; }, 400);
}

// Sixty frames into the level, after which build mode is entered.
void PlayAWhile() { vltest::RunFrames(60); }

void RunTwoFrames() { vltest::RunFrames(2); }

// The build preview draws the tower's sheet.
void EnterGunBuildMode() {
  // Q is the gun tower's hotkey. Build mode, whose preview draws the sheet, starts only if the
  // start money of 150 covers the guntower's price.
  platform::testing::PressKey(platform::KEY_Q);
  vltest::RunFrames(1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSheetFile,
    ::testing::Values(
        BrokenSheet{"EmptyUnitSheetPath",
                    [](const GameFolder& f) {
                      // An empty first line leaves the sheet path empty, and the waves file spawns
                      // one unit of kind 3.
                      f.Write("data/air1.txt", "\n8\n0\n1\n10\n1\n");
                      f.Write("level/map1/waves.txt", "1\n1\n1\n3\n");
                    },
                    PlayUntilTheFirstSpawn, RunTwoFrames, "data/air1.txt",
                    "line 1, sprite sheet: \"\" cannot be loaded (empty file name)"},
        BrokenSheet{"MissingUnitSheet",
                    [](const GameFolder& f) {
                      f.Write("data/tank.txt", "gfx\\none.png\n8\n0\n1\n10\n1\n");
                    },
                    PlayUntilTheFirstSpawn, RunTwoFrames, "data/tank.txt",
                    // The picture is named as it lies on disk.
                    "line 1, sprite sheet: \"gfx/none.png\" cannot be loaded ("},
        BrokenSheet{"EmptyTowerSheetPath",
                    [](const GameFolder& f) {
                      // The gun tower's sheet path is empty, while its frame count of 8 and
                      // rotates of 1 pass the frame check.
                      f.Write("data/guntower.txt", "\n8\n1\n100\n30\n10\n50\n");
                    },
                    PlayAWhile, EnterGunBuildMode, "data/guntower.txt",
                    "line 1, sprite sheet: \"\" cannot be loaded (empty file name)"}),
    [](const ::testing::TestParamInfo<BrokenSheet>& info) { return std::string(info.param.name); });
