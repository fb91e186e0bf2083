// The rules the generator enforces before it writes a level.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "level_rules.h"
#include "test_levels.h"

namespace quorvel_assets {
namespace {

// The message after << is only built when the check fails, that is when broken is non-empty, so
// front() is never called on an empty vector.
TEST(LevelRules, TheTunnelLevelKeepsThemAll) {
  const auto broken = BrokenLevelRules(TunnelLevel());
  EXPECT_TRUE(broken.empty()) << broken.front();
}

// One case: the test's name, a change to the tunnel level that breaks one rule, and the line
// expected first.
struct Breach {
  const char* name;
  std::function<void(Level&)> spoil;
  std::string message;
};

class LevelRuleBreaches : public ::testing::TestWithParam<Breach> {};

// Only the first reported line is compared, so the order of checks in BrokenLevelRules decides the
// expected message; the size, row-count and money checks return before any cell is read.
TEST_P(LevelRuleBreaches, AreReported) {
  Level level = TunnelLevel();
  GetParam().spoil(level);
  const auto broken = BrokenLevelRules(level);
  ASSERT_FALSE(broken.empty());
  EXPECT_EQ(broken.front(), GetParam().message);
}

// The spawn cases follow from kSpawnX 0 and kSpawnY 192: columns 0..1 of rows 6..7 must be air and
// row 8 solid under both. The last lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelRuleBreaches,
    ::testing::Values(
        Breach{"TooLittleMoney", [](Level& l) { l.startMoney = 99; }, "start money below the cheapest tower (100)"},
        Breach{"NarrowerThanTheLargestScreen",
               [](Level& l) {
                 // The resize keeps the cell count equal to columns times rows; the row-major
                 // cells no longer line up, but the size check returns before any cell is looked
                 // at.
                 l.columns = 49;  // 1568 pixels: a band would show at 1600 x 900
                 l.cells.resize(size_t(l.columns) * l.rows);
               },
               "world smaller than 1600 x 900"},
        Breach{"LowerThanTheLargestScreen",
               [](Level& l) {
                 // 28 rows give 896 < 900; the resize drops the last rows, and again the early
                 // return keeps the cells unread.
                 l.rows = 28;  // 896 pixels
                 l.cells.resize(size_t(l.columns) * l.rows);
               },
               "world smaller than 1600 x 900"},
        Breach{"RockInTheSpawn", [](Level& l) { SetCell(l, 1, 7, Cell::Solid); }, "spawn cell 1,7 not air"},
        Breach{"GreenInTheSpawn", [](Level& l) { SetCell(l, 0, 6, Cell::Green); }, "spawn cell 0,6 not air"},
        Breach{"NoFloorUnderTheSpawn", [](Level& l) { SetCell(l, 1, 8, Cell::Air); }, "no floor under the spawn point"},
        Breach{"LeftEdgeOpenWithoutTurn", [](Level& l) { l.fields[0].height = 4; },
               "left edge row 7 open without a turn-right field"},
        Breach{"LeftEdgeTurnsLeft", [](Level& l) { l.fields[0].command = 1; },
               "left edge row 3 open without a turn-right field"},
        Breach{"HoleInTheBottomRow", [](Level& l) { SetCell(l, 17, l.rows - 1, Cell::Red); },
               "bottom row open at column 17"},
        Breach{"RightEdgeClosed",
               [](Level& l) {
                 // For the expected message, rows 3..7 must be every non-solid cell in the tunnel
                 // level's last column.
                 for (int r = 3; r <= 7; ++r) SetCell(l, l.columns - 1, r, Cell::Solid);
               },
               "no opening in the right edge"},
        Breach{"SpotInRock", [](Level& l) { l.spots.push_back({5, 10}); }, "turret spot 5,10 not an air cell"},
        Breach{"SpotBeyondTheGrid", [](Level& l) { l.spots.push_back({l.columns, 4}); },
               "turret spot " + std::to_string(TunnelLevel().columns) + ",4 not an air cell"},
        Breach{"EmptyField", [](Level& l) { l.fields.push_back({5, 5, 0, 2, 3}); }, "empty command field"}),
    [](const ::testing::TestParamInfo<Breach>& info) { return info.param.name; });

}  // namespace
}  // namespace quorvel_assets
