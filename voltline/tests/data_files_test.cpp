// Reading the data files: the text formats of the kind tables, the binary map with its way
// blocks, the wave list, and broken or missing files ending the program with one line.
#include <functional>
#include <ostream>

#include "fixture.h"
#include "game_map.h"
#include "globals.h"
#include "kind_tables.h"
#include "platform/testing.h"
#include "units.h"

using namespace voltline;
using vltest::GameFolder;

namespace {

// Wave queue as kinds, in spawn order.
std::vector<int> QueueOf(const TWave& wave) {
  std::vector<int> kinds;
  for (const auto& entry : wave.Units) kinds.push_back(std::stoi(*entry));
  return kinds;
}

}  // namespace

TEST(TextFormats, TileKindsReadNumbersLowBytesAndMissingLinesAsZero) {
  GameFolder folder;
  // CR LF and LF mixed, "$" and "%" numbers, trailing letters, blanks; the file stops after 9.
  folder.Write("data/tiles.txt", "1\r\n  1\r\n$1\n%1\r\n257\n12abc\nx\n\r\n-1\n");
  CreateGlobals();
  LoadTileTypes();
  const std::vector<int> expected = {1, 1, 1, 1, 1, 12, 0, 0, 255};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(Globals.TileBuildable[i], expected[i]) << i;
  }
  for (size_t i = expected.size(); i < 64; ++i) EXPECT_EQ(Globals.TileBuildable[i], 0) << i;
}

TEST(TextFormats, UnitKindFileFillsItsTableEntry) {
  GameFolder folder;
  // Frame count 264 keeps its low 8 bits (8); hit points in hex, style in binary.
  folder.Write("data/air2.txt", "gfx/unit.png\r\n264\r\n%0\r\n 1.25\r\n$20\r\n-3\r\n");
  CreateGlobals();
  LoadUnitType("air2", 4);
  EXPECT_EQ(Globals.UnitAnimStyle[4], 0);
  EXPECT_FLOAT_EQ(Globals.UnitSpeed[4], 1.25f);
  EXPECT_EQ(Globals.UnitHitpoints[4], 32);
  EXPECT_EQ(Globals.UnitReward[4], -3);
  ASSERT_TRUE(Globals.UnitImages[4]);
  EXPECT_EQ(Globals.UnitImages[4].Frames(), 8);
  EXPECT_EQ(Globals.UnitImages[4].Width(), 64);
  // Neighbouring entries stay untouched.
  EXPECT_EQ(Globals.UnitHitpoints[3], 0);
  EXPECT_EQ(Globals.UnitHitpoints[5], 0);
}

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
  EXPECT_EQ(numbers, (std::vector<int>{0, 2, 5}));
  EXPECT_EQ(points, (std::vector<size_t>{2, 3, 2}));
  const auto second = Globals.CurrentMap->Ways.ValueAtIndex(1)->Points.ValueAtIndex(1);
  EXPECT_EQ(second->X, 4);
  EXPECT_EQ(second->Y, 5);
  EXPECT_EQ(second->Direction, 3);

  ASSERT_EQ(Globals.CurrentMap->Waves.Count(), 2u);
  EXPECT_EQ(QueueOf(*Globals.CurrentMap->Waves.First()), (std::vector<int>{4, 4, 1}));
  EXPECT_TRUE(QueueOf(*Globals.CurrentMap->Waves.Last()).empty());
  EXPECT_EQ(Globals.CurrentMap->Tiles[2][2].TilesetValue, vltest::kRoadTile);
  EXPECT_EQ(Globals.CurrentMap->Tiles[2][2].CanBuildTower, 0);
  EXPECT_EQ(Globals.CurrentMap->Tiles[0][0].CanBuildTower, 1);
  EXPECT_EQ(Globals.CurrentMap->NextWaveTime, 300);
}

TEST(MapFile, BytesAfterTheTenthWayBlockAreIgnored) {
  GameFolder folder;
  vltest::Level level = vltest::DefaultLevel();
  folder.Write("level/map1/map", level.MapBytes() + "trailing bytes");
  folder.Write("level/map1/waves.txt", level.waves);
  vltest::StartHeadless();
  EXPECT_EQ(Globals.CurrentMap->Ways.Count(), 1u);
}

// --- broken data: one line naming the file, exit status 1 ---

struct BrokenData {
  const char* name;
  std::function<void(const GameFolder&)> breakIt;
  const char* file;  // named in the message
};

void PrintTo(const BrokenData& c, std::ostream* out) { *out << c.name; }

class BrokenDataFile : public ::testing::TestWithParam<BrokenData> {};

TEST_P(BrokenDataFile, EndsTheProgramWithOneLineNamingTheFile) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const BrokenData& c = GetParam();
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
      // Libraries may have printed before; the game's own report is the one last line.
      ::testing::ExitedWithCode(1), std::string("(^|\n)[^\n]*") + c.file + "[^\n]*\n?$");
}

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
                     f.Write("data/tank.txt", "gfx/unit.png\n8\n1\n1\n10\n1\n");
                   },
                   "data/tank.txt"},
        BrokenData{"RotatingTowerWithOneFrame",
                   [](const GameFolder& f) {
                     f.Write("data/guntower.txt", "gfx/tower.png\n1\n1\n100\n30\n10\n50\n");
                   },
                   "data/guntower.txt"},
        BrokenData{"MissingMap", [](const GameFolder& f) { f.Remove("level/map1/map"); },
                   "level/map1/map"},
        BrokenData{"MapEndsInsideTheTiles",
                   [](const GameFolder& f) {
                     f.Write("level/map1/map", vltest::DefaultLevel().MapBytes().substr(0, 400));
                   },
                   "level/map1/map"},
        BrokenData{"MapEndsInsideAWayBlock",
                   [](const GameFolder& f) {
                     f.Write("level/map1/map", vltest::DefaultLevel().MapBytes().substr(0, 655));
                   },
                   "level/map1/map"},
        BrokenData{"TileValueAbove63",
                   [](const GameFolder& f) {
                     f.WriteLevel("map1", LevelWith([](vltest::Level& l) { l.tiles[77] = 64; }));
                   },
                   "level/map1/map"},
        BrokenData{"WaypointOffTheDiagonal",
                   [](const GameFolder& f) {
                     f.WriteLevel("map1", LevelWith([](vltest::Level& l) {
                                    l.ways[0].back().column += 1;
                                  }));
                   },
                   "level/map1/map"},
        BrokenData{"WayOfOneWaypoint",
                   [](const GameFolder& f) {
                     f.WriteLevel("map1",
                                  LevelWith([](vltest::Level& l) { l.ways[0].resize(1); }));
                   },
                   "level/map1/map"},
        BrokenData{"MissingWaves", [](const GameFolder& f) { f.Remove("level/map1/waves.txt"); },
                   "level/map1/waves.txt"},
        BrokenData{"UnitKindOutsideTheTables",
                   [](const GameFolder& f) {
                     f.Write("level/map1/waves.txt", "1\n1\n2\n7\n");
                   },
                   "level/map1/waves.txt"},
        BrokenData{"UnitsButNoWay",
                   [](const GameFolder& f) {
                     f.WriteLevel("map1", LevelWith([](vltest::Level& l) { l.ways[0].clear(); }));
                   },
                   "level/map1/waves.txt"},
        BrokenData{"EmptyWaveButNoWay",
                   [](const GameFolder& f) {
                     vltest::Level level = LevelWith([](vltest::Level& l) { l.ways[0].clear(); });
                     level.waves = "1\n1\n0\n2\n";  // one wave of a batch of no units
                     f.WriteLevel("map1", level);
                   },
                   "level/map1/waves.txt"},
        BrokenData{"BatchAboveTheBound",
                   [](const GameFolder& f) { f.Write("level/map1/waves.txt", "1\n1\n10001\n2\n"); },
                   "level/map1/waves.txt"},
        // Beyond 32 bits: refused, neither queued until memory runs out nor wrapped to one unit.
        BrokenData{"BatchCountBeyond32Bits",
                   [](const GameFolder& f) {
                     f.Write("level/map1/waves.txt", "1\n1\n99999999999\n2\n");
                   },
                   "level/map1/waves.txt"},
        BrokenData{"BatchCountWrappingToOne",
                   [](const GameFolder& f) {
                     f.Write("level/map1/waves.txt", "1\n1\n4294967297\n2\n");
                   },
                   "level/map1/waves.txt"},
        BrokenData{"LevelAboveTheBound",
                   [](const GameFolder& f) {
                     std::string waves = "2\n100\n";  // a full wave, then one unit too many
                     for (int b = 0; b < 100; ++b) waves += "10000\n2\n";
                     f.Write("level/map1/waves.txt", waves + "1\n1\n2\n");
                   },
                   "level/map1/waves.txt"},
        BrokenData{"UnitThatNeverMoves",
                   [](const GameFolder& f) {
                     f.Write("data/robot.txt", "gfx/unit.png\n8\n0\nO.9\n10\n1\n");
                   },
                   "data/robot.txt"},
        BrokenData{"MissingMusic", [](const GameFolder& f) { f.Remove("sfx"); },
                   "sfx/music1.ogg"},
        BrokenData{"MissingPanelPictureWhenFirstDrawn",
                   [](const GameFolder& f) {
                     f.OwnPictures();
                     f.Remove("gfx/GUI.png");
                   },
                   "gfx/GUI.png"}),
    [](const ::testing::TestParamInfo<BrokenData>& info) { return std::string(info.param.name); });
