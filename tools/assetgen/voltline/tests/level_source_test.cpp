// Compiling level sources: the grid stepping matches the game's screen geometry, road tiles
// join their neighbours, and sources that would not play are refused with their line.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "assetgen.h"
#include "kind_tables.h"
#include "level_source.h"
#include "source_text.h"
#include "staggered_grid.h"

namespace voltgen {
namespace {

// Only interior tiles are tried, so no step leaves the grid; each step must move 32 across and 16
// up or down on screen.
TEST(StaggeredGrid, DiagonalStepMovesHalfATileAcrossAndAQuarterDown) {
  const int dx[4] = {-32, 32, -32, 32}, dy[4] = {-16, -16, 16, 16};
  for (int row = 1; row < kRows - 1; ++row)
    for (int column = 1; column < kColumns - 1; ++column)
      for (int d = 0; d < 4; ++d) {
        int c = column, r = row;
        DiagonalStep(c, r, d);
        EXPECT_EQ(TileToScreenX(c, r) - TileToScreenX(column, row), dx[d]) << column << "," << row << " d" << d;
        EXPECT_EQ(TileToScreenY(r) - TileToScreenY(row), dy[d]);
      }
}

// Builds a grid from the shipped tile and unit kinds; each test may change grid_ and then parse a
// header of its own above it.
class LevelSource : public testing::Test {
 protected:
  LevelSource()
      : tiles_(ParseTileKinds(assetgen::ReadFile(std::string(VOLTLINE_DATA_DIR) + "/tilekinds.txt"), "tiles")),
        units_(ParseUnitKinds(assetgen::ReadFile(std::string(VOLTLINE_DATA_DIR) + "/unitkinds.txt"), "units")) {
    // Rock at (0, 0), grass elsewhere, and a road from (2, 0) four steps down-right.
    for (int row = 0; row < kRows; ++row) grid_.push_back(std::string(row % 2, ' ') + Row('.'));
    // Row 0 has no leading space, so character 0 is tile (0, 0).
    grid_[0][0] = '^';
    int c = 2, r = 0;
    // Five tiles become road: (2, 0), (2, 1), (3, 2), (3, 3) and (4, 4); the step taken after the
    // last one is never used.
    for (int s = 0; s <= 4; ++s) {
      Set(c, r, '#');
      DiagonalStep(c, r, kDownRight);
    }
  }
  static std::string Row(char fill) {
    std::string row;
    for (int c = 0; c < kColumns; ++c) row += c ? std::string(" ") + fill : std::string(1, fill);
    return row;
  }
  // Odd rows start with a space and tiles are separated by single spaces, so tile (column, row) is
  // character 2 * column + row % 2 of its row.
  void Set(int column, int row, char ch) { grid_[size_t(row)][size_t(2 * column + row % 2)] = ch; }
  std::string Source(const std::string& header) const {
    // The header lines come before the "map" line, and the grid after it.
    std::string text = "# test level\n" + header + "map\n";
    for (const std::string& row : grid_) text += row + "\n";
    return text;
  }
  Level Parse(const std::string& header) const { return ParseLevel(Source(header), "test", tiles_, units_); }

  TileKinds tiles_;
  std::vector<UnitKind> units_;
  std::vector<std::string> grid_;
};

TEST_F(LevelSource, CompilesWaypointsWavesAndRoadJoins) {
  // Only way 3 is given, and it compiles to its start point and its end point.
  const Level level = Parse("way 3 from 2 0: dr 4\nwave 2 robot, 1 tank\n");
  ASSERT_EQ(level.ways[3].size(), 2u);
  EXPECT_TRUE(level.ways[0].empty());
  EXPECT_EQ(level.ways[3][1].row, 4);
  EXPECT_EQ(level.ways[3][1].column, 4);
  EXPECT_EQ(level.ways[3][1].direction, int(kDownRight));
  // Along the road a tile joins up-left (1) and down-right (8); the last one only up-left.
  const TileGroup& road = *tiles_.ByName("road");
  // The join values add 1 for up-left and 8 for down-right to the road group's first value.
  EXPECT_EQ(level.tiles[1 * 13 + 2], road.first + 1 + 8);
  EXPECT_EQ(level.tiles[4 * 13 + 4], road.first + 1);
  const std::string map = MapFile(level);
  // 650 tile bytes, 10 point-count bytes and 3 bytes for each of way 3's two points make 666.
  EXPECT_EQ(map.size(), 650u + 10u + 2u * 3u);
  // One wave of two batches: 2 units of kind 2 (robot) and 1 of kind 1 (tank).
  EXPECT_EQ(WavesFile(level), "1\n2\n2\n2\n1\n1\n");
}

struct BadSource {
  const char* name;
  const char* header;
  // Put at (0, 0) before parsing: '^' keeps the rock, '.' makes it grass and '?' makes it an
  // unknown tile.
  char tileAtZero;
  const char* message;
};

void PrintTo(const BadSource& bad, std::ostream* out) { *out << bad.name; }

class RefusedSource : public LevelSource, public testing::WithParamInterface<BadSource> {};

TEST_P(RefusedSource, NamesTheFault) {
  const BadSource& bad = GetParam();
  grid_[0][0] = bad.tileAtZero;
  try {
    Parse(bad.header);
    FAIL() << "accepted";
  } catch (const SourceError& e) {
    EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
  }
}

// From (2, 0), "ul 1" leaves the top row, "dr 5" walks one tile past the road's end onto grass,
// and "dl 2" turns off the road.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedSource,
    testing::Values(BadSource{"OffGrid", "way 0 from 2 0: ul 1\nwave 1 tank\n", '^', "leaves the grid"},
                    BadSource{"OverGrass", "way 0 from 2 0: dr 5\nwave 1 tank\n", '^', "not walkable"},
                    BadSource{"WrongTurn", "way 0 from 2 0: dl 2\nwave 1 tank\n", '^', "not walkable"},
                    BadSource{"BuildableCorner", "way 0 from 2 0: dr 4\nwave 1 tank\n", '.', "(0, 0)"},
                    BadSource{"UnknownUnit", "way 0 from 2 0: dr 4\nwave 1 ufo\n", '^', "unknown unit"},
                    BadSource{"NoWave", "way 0 from 2 0: dr 4\n", '^', "waves"},
                    BadSource{"BatchAboveTheBound", "way 0 from 2 0: dr 4\nwave 10001 tank\n", '^',
                              "unit count of wave 1: \"10001\" is above 10000"},
                    BadSource{"NoWay", "wave 1 tank\n", '^', "waves to send but the map has no way"},
                    BadSource{"TwiceWayZero", "way 0 from 2 0: dr 4\nway 0 from 2 0: dr 4\nwave 1 tank\n", '^',
                              "each used once"},
                    BadSource{"UnknownTile", "way 0 from 2 0: dr 4\nwave 1 tank\n", '?', "unknown tile"}),
    [](const testing::TestParamInfo<BadSource>& info) { return std::string(info.param.name); });

TEST_F(LevelSource, RefusesCharactersBetweenTiles) {
  // Row 10 is even, so its odd characters are the spaces between tiles.
  grid_[10][1] = '.';
  EXPECT_THROW(Parse("way 0 from 2 0: dr 4\nwave 1 tank\n"), SourceError);
}

}  // namespace
}  // namespace voltgen
