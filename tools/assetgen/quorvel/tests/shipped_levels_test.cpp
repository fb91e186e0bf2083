// The two shipped levels, walked by the game's own enemy code: every walker must leave by the
// right edge, whatever the random fields choose, turrets must find room along the route, and
// every turret spot the level names must see it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "assetgen.h"
#include "level_rules.h"
#include "walker.h"

namespace quorvel_assets {
namespace {

constexpr int kSeeds = 200;
constexpr int kMaxFrames = 20000;  // over five minutes of game time

Level LoadShipped(const std::string& name) {
  Level level;
  std::string error;
  const std::string path = std::string(QUORVEL_DATA_DIR) + "/" + name + ".txt";
  EXPECT_TRUE(ParseLevel(assetgen::ReadFile(path), level, error)) << path << ": " << error;
  return level;
}

class ShippedLevel : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { level = LoadShipped(GetParam()); }
  Level level;
};

TEST_P(ShippedLevel, KeepsEveryRule) {
  for (const std::string& broken : BrokenLevelRules(level)) ADD_FAILURE() << broken;
}

TEST_P(ShippedLevel, EveryWalkerLeavesByTheRightEdgeWhateverTheFieldsChoose) {
  // Outcomes seen per random field: 'j' jumped, 'l' turned left, 'r' turned right.
  std::map<int, std::set<char>> choices;
  for (int seed = 0; seed < kSeeds; ++seed) {
    int obeyed = -1;
    const WalkResult result = Walk(level, seed, kMaxFrames, [&](const Walker& w) {
      if (w.lastField == obeyed) return;
      obeyed = w.lastField;
      if (level.fields[obeyed].command >= 4) choices[obeyed].insert(w.ys < 0 ? 'j' : (w.r ? 'r' : 'l'));
    });
    ASSERT_EQ(result.end, WalkEnd::OffRight) << GetParam() << " seed " << seed << " ended after " << result.frames;
  }
  for (size_t i = 0; i < level.fields.size(); ++i) {
    if (level.fields[i].command < 4) continue;
    EXPECT_EQ(choices[int(i)].size(), 2u) << "random field " << i << " never showed both of its choices";
  }
}

// A cell a turret can use: air, below the display bar when scrolled up, off the route.
bool Buildable(const Level& level, const std::set<std::pair<int, int>>& route, int c, int r) {
  return c >= 0 && c < level.columns && r >= 1 && r < level.rows && level.at(c, r) == Cell::Air &&
         !route.count({c, r});
}

bool ClearShot(const Level& level, double x0, double y0, double x1, double y1) {
  const double length = std::hypot(x1 - x0, y1 - y0);
  for (double t = 0; t <= length; t += 4) {
    const double x = x0 + (x1 - x0) * t / length, y = y0 + (y1 - y0) * t / length;
    if (level.IsSolid(int(std::floor(x / 32)), int(std::floor(y / 32)))) return false;
  }
  return true;
}

TEST_P(ShippedLevel, TurretNichesBesideTheRouteCoverItAlmostEverywhere) {
  std::set<std::pair<int, int>> route;  // every cell a walker's body touched
  std::vector<Walker> positions;
  for (int seed = 0; seed < 20; ++seed) {
    int frame = 0;
    Walk(level, seed, kMaxFrames, [&](const Walker& w) {
      for (int c = int(std::floor(w.x / 32)); c <= int(std::floor((w.x + 31) / 32)); ++c)
        for (int r = int(std::floor(w.y / 32)); r <= int(std::floor((w.y + 47) / 32)); ++r) route.insert({c, r});
      if (++frame % 10 == 0 && w.x < level.columns * 32) positions.push_back(w);
    });
  }
  int covered = 0;
  for (const Walker& w : positions) {
    bool found = false;
    // Light guns reach 100 pixels, measured between the top-left corners.
    for (int c = int(w.x / 32) - 4; c <= int(w.x / 32) + 4 && !found; ++c)
      for (int r = int(w.y / 32) - 4; r <= int(w.y / 32) + 4 && !found; ++r)
        found = Buildable(level, route, c, r) && std::hypot(w.x - c * 32, w.y - r * 32) < 100 &&
                ClearShot(level, c * 32 + 16, r * 32 + 16, w.x + 16, w.y + 24);
    covered += found;
  }
  ASSERT_FALSE(positions.empty());
  EXPECT_GE(covered * 10, int(positions.size()) * 9) << covered << " of " << positions.size();
}

TEST_P(ShippedLevel, EveryTurretSpotSeesTheRouteWithinLightTurretRange) {
  std::vector<Walker> positions;
  for (int seed = 0; seed < 20; ++seed) {
    Walk(level, seed, kMaxFrames, [&](const Walker& w) { positions.push_back(w); });
  }
  ASSERT_GE(level.spots.size(), 20u);
  for (const TurretSpot& spot : level.spots) {
    const double x = spot.column * 32, y = spot.row * 32;
    bool seen = false;
    // Range is measured between the top-left corners; shots leave from the cell's centre.
    for (size_t i = 0; i < positions.size() && !seen; ++i) {
      const Walker& w = positions[i];
      seen = std::hypot(w.x - x, w.y - y) < 100 && ClearShot(level, x + 16, y + 16, w.x + 16, w.y + 24);
    }
    EXPECT_TRUE(seen) << "spot " << spot.column << "," << spot.row;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Values("Level1", "Level2"));

TEST(ShippedLevels, TheSecondIsLongerAndUsesJumpsAndRandomFields) {
  const Level first = LoadShipped("Level1"), second = LoadShipped("Level2");
  EXPECT_GT(second.columns, first.columns);
  std::set<int> commands;
  for (const CommandField& f : second.fields) commands.insert(f.command);
  EXPECT_TRUE(commands.count(3));
  EXPECT_TRUE(commands.count(4) || commands.count(5) || commands.count(6));
}

}  // namespace
}  // namespace quorvel_assets
