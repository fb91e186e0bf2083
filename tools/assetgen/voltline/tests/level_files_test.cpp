// Reads the generated levels the way the game does and checks that they play: every unit
// reaches the end of its way, walks only on road and every wave names real unit kinds.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "staggered_grid.h"

namespace {

const std::string kRun = VOLTLINE_RUN_DIR;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "missing " << path;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The screen geometry of a tile; the grid stepping is checked against it in level_source_test.
using voltgen::TileToScreenX;
using voltgen::TileToScreenY;

// A waypoint as the map file stores it, one byte per field.
struct Point {
  int column, row, direction;
};

// `tiles` has 650 entries, 13 columns by 50 rows, stored row by row; `size` is the file's length
// and `used` is how many bytes the reading consumed.
struct MapFile {
  std::vector<uint8_t> tiles;
  std::vector<std::vector<Point>> ways;  // only the ways present, in file order
  size_t size = 0, used = 0;
};

MapFile LoadMap(const std::string& name) {
  const std::string bytes = ReadAll(kRun + "/level/" + name + "/map");
  MapFile map;
  map.size = bytes.size();
  size_t at = 0;
  // Past the end it records a failure and returns 0, so reading goes on and the counts it reads
  // stay small.
  auto next = [&]() -> int {
    if (at >= bytes.size()) ADD_FAILURE() << name << ": map file ends early";
    return at < bytes.size() ? uint8_t(bytes[at++]) : 0;
  };
  // The file starts with one byte per tile.
  for (int i = 0; i < 650; ++i) map.tiles.push_back(uint8_t(next()));
  // Ten way blocks follow, each a point-count byte and then column, row and direction bytes per
  // point; an empty block is skipped, so a position in `ways` is not the way's number.
  for (int w = 0; w < 10; ++w) {
    const int n = next();
    if (n == 0) continue;
    std::vector<Point> way;
    for (int k = 0; k < n; ++k) {
      Point p;
      p.column = next();
      p.row = next();
      p.direction = next();
      way.push_back(p);
    }
    map.ways.push_back(way);
  }
  map.used = at;
  return map;
}

// One 0 or 1 per tile value, indexed by the tile byte.
std::vector<int> Buildable() {
  std::vector<int> flags;
  for (const std::string& line : Lines(ReadAll(kRun + "/data/tiles.txt"))) flags.push_back(std::stoi(line));
  return flags;
}

// Screen step of one tile along each direction: 0 up-left, 1 up-right, 2 down-left, 3 down-right.
const int kStepX[4] = {-32, 32, -32, 32};
const int kStepY[4] = {-16, -16, 16, 16};

class LevelFiles : public testing::TestWithParam<std::string> {};

TEST_P(LevelFiles, MapHasTilesAndTenWayBlocksAndNothingElse) {
  const MapFile map = LoadMap(GetParam());
  // Equal counts mean no bytes follow the last way block.
  EXPECT_EQ(map.used, map.size);
  EXPECT_FALSE(map.ways.empty());
  // Tile values index the 64 buildable flags.
  for (const uint8_t t : map.tiles) EXPECT_LT(t, 64);
}

TEST_P(LevelFiles, EveryWaypointLiesOnTheDiagonalLeavingThePreviousOne) {
  const MapFile map = LoadMap(GetParam());
  for (size_t w = 0; w < map.ways.size(); ++w) {
    const std::vector<Point>& way = map.ways[w];
    ASSERT_GE(way.size(), 2u) << "way " << w;
    for (const Point& p : way) {
      EXPECT_LT(p.column, 13);
      EXPECT_LT(p.row, 50);
      EXPECT_LT(p.direction, 4);
    }
    for (size_t k = 0; k + 1 < way.size(); ++k) {
      const Point& a = way[k];
      const Point& b = way[k + 1];
      const int dx = TileToScreenX(b.column, b.row) - TileToScreenX(a.column, a.row);
      const int dy = TileToScreenY(b.row) - TileToScreenY(a.row);
      // Counts steps along the previous point's direction: from (2, 0) down-right to (4, 4), dy is
      // 64, so steps is 4 and dx must be 4 * 32 = 128.
      const int steps = dy / kStepY[a.direction % 4];
      EXPECT_GE(steps, 1) << "way " << w << " point " << k;
      EXPECT_EQ(dy, steps * kStepY[a.direction % 4]) << "way " << w << " point " << k;
      EXPECT_EQ(dx, steps * kStepX[a.direction % 4]) << "way " << w << " point " << k;
    }
  }
}

// Walks each way tile by tile on screen positions and looks at what it walks over.
TEST_P(LevelFiles, WaysRunOverRoadOnlyAndNoTowerFitsOnTileZero) {
  const MapFile map = LoadMap(GetParam());
  const std::vector<int> buildable = Buildable();
  ASSERT_EQ(buildable.size(), 64u);
  EXPECT_EQ(buildable[map.tiles[0]], 0) << "tile (0, 0) is what the picking finds off the map";
  for (size_t w = 0; w < map.ways.size(); ++w) {
    const std::vector<Point>& way = map.ways[w];
    for (size_t k = 0; k + 1 < way.size(); ++k) {
      const int x0 = TileToScreenX(way[k].column, way[k].row), y0 = TileToScreenY(way[k].row);
      const int y1 = TileToScreenY(way[k + 1].row);
      // The % 4 keeps the table index in range even after a direction failed its check, since
      // EXPECT does not stop the test.
      const int d = way[k].direction % 4;
      // Visits the start tile and each tile before the next point, stopping on reaching that
      // point's screen row; the s < 50 bound ends a walk that never reaches it.
      for (int s = 0; y0 + s * kStepY[d] != y1 && s < 50; ++s) {
        // Turns the screen position back into a tile: the row first, then the column, with odd
        // rows shifted by half a tile (32) before dividing by the tile width (64).
        const int row = (y0 + s * kStepY[d] + 41) / 16;
        const int column = (x0 + s * kStepX[d] + 32 - (row % 2) * 32) / 64;
        ASSERT_TRUE(column >= 0 && column < 13 && row >= 0 && row < 50) << "way " << w;
        EXPECT_EQ(buildable[map.tiles[size_t(row * 13 + column)]], 0)
            << "way " << w << " crosses a buildable tile at (" << column << ", " << row << ")";
      }
    }
    // The walk stops before each next point, so the way's last tile is checked here.
    EXPECT_EQ(buildable[map.tiles[size_t(way.back().row * 13 + way.back().column)]], 0) << "way " << w;
  }
}

TEST_P(LevelFiles, WavesNameUnitKindsOneToSix) {
  // waves.txt holds one number per line: the wave count, then for each wave its batch count, and
  // for each batch a unit count and a unit kind.
  const std::vector<std::string> lines = Lines(ReadAll(kRun + "/level/" + GetParam() + "/waves.txt"));
  size_t at = 0;
  auto next = [&]() {
    EXPECT_LT(at, lines.size()) << "waves.txt ends early";
    return at < lines.size() ? std::stoi(lines[at++]) : 0;
  };
  const int waves = next();
  EXPECT_GE(waves, 1);
  EXPECT_LE(waves, 254);
  for (int w = 0; w < waves; ++w) {
    const int batches = next();
    EXPECT_GE(batches, 1) << "wave " << w;
    for (int b = 0; b < batches; ++b) {
      EXPECT_GE(next(), 1) << "wave " << w;
      const int type = next();
      EXPECT_TRUE(type >= 1 && type <= 6) << "wave " << w << " names unit kind " << type;
    }
  }
  // Every line was read, so nothing follows the last wave.
  EXPECT_EQ(at, lines.size());
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelFiles, testing::Values("map1", "map2", "map3"));

// Total hit points a level sends, summed over waves: later levels must ask for more.
long LevelStrength(const std::string& name) {
  std::vector<int> hitpoints{0};
  for (const char* unit : {"tank", "robot", "air1", "air2", "air3", "jeep"})
    hitpoints.push_back(std::stoi(Lines(ReadAll(kRun + "/data/" + unit + ".txt"))[4]));
  const std::vector<std::string> lines = Lines(ReadAll(kRun + "/level/" + name + "/waves.txt"));
  long total = 0;
  size_t at = 1;
  for (int w = 0; w < std::stoi(lines[0]); ++w) {
    const int batches = std::stoi(lines[at++]);
    // Each batch adds its count times its kind's hit points; "2 robot, 1 tank" adds 2 *
    // hitpoints[2] + 1 * hitpoints[1].
    for (int b = 0; b < batches; ++b, at += 2) total += std::stol(lines[at]) * hitpoints[size_t(std::stoi(lines[at + 1]))];
  }
  return total;
}

TEST(LevelOrder, LaterLevelsHaveMoreWaysAndStrongerWaves) {
  EXPECT_LT(LoadMap("map1").ways.size(), LoadMap("map2").ways.size());
  EXPECT_LT(LoadMap("map2").ways.size(), LoadMap("map3").ways.size());
  EXPECT_LT(LevelStrength("map1"), LevelStrength("map2"));
  EXPECT_LT(LevelStrength("map2"), LevelStrength("map3"));
}

}  // namespace
