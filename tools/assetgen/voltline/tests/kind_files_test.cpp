// The generated kind tables keep to the ranges the game relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The folder where the build put the generated game files.
const std::string kRun = VOLTLINE_RUN_DIR;

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  // A missing file is recorded as a failure and yields no lines, and the size assertions then stop
  // on it.
  EXPECT_TRUE(in) << "missing " << path;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Exactly one flag per tile value 0 to 63; at least one tile must take a tower and at least one
// must not.
TEST(TileKinds, SixtyFourFlagsOfZeroOrOne) {
  const std::vector<std::string> lines = Lines(kRun + "/data/tiles.txt");
  ASSERT_EQ(lines.size(), 64u);
  int buildable = 0;
  for (const std::string& line : lines) {
    EXPECT_TRUE(line == "0" || line == "1") << line;
    buildable += line == "1";
  }
  EXPECT_GT(buildable, 0);
  EXPECT_LT(buildable, 64);
}

class UnitFile : public testing::TestWithParam<std::string> {};

TEST_P(UnitFile, SheetFramesStyleAndSpeedFitTheGame) {
  const std::vector<std::string> l = Lines(kRun + "/data/" + GetParam() + ".txt");
  // Six lines: the sheet path, then the frame count, the style, the speed and two whole numbers.
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0], "gfx/" + GetParam() + ".png");
  const int frames = std::stoi(l[1]), style = std::stoi(l[2]);
  EXPECT_TRUE(style == 0 || style == 1);
  // Style 0 needs at least 8 frames, style 1 at least 32.
  EXPECT_GE(frames, style == 0 ? 8 : 32);
  // A faster unit makes the spawn cooldown (300 - 100 * speed) / 4 zero: the wave stalls.
  const double speed = std::stod(l[3]);
  EXPECT_GT(speed, 0.0);
  // At 2.96 the cooldown is (300 - 296) / 4 = 1; at 2.97 it is 3 / 4, which becomes 0.
  EXPECT_LE(speed, 2.96);
  EXPECT_GT(std::stoi(l[4]), 0);
  EXPECT_GE(std::stoi(l[5]), 0);
}

INSTANTIATE_TEST_SUITE_P(Units, UnitFile,
                         testing::Values("tank", "robot", "air1", "air2", "air3", "jeep"));

class TowerFile : public testing::TestWithParam<std::string> {};

TEST_P(TowerFile, FramesFireRateAndPriceFitTheGame) {
  const std::vector<std::string> l = Lines(kRun + "/data/" + GetParam() + ".txt");
  ASSERT_EQ(l.size(), 7u);
  EXPECT_EQ(l[0], "gfx/" + GetParam() + ".png");
  // A turning tower, one whose third line is 1, has exactly 8 frames.
  if (std::stoi(l[2]) == 1) {
    EXPECT_EQ(std::stoi(l[1]), 8);  // one frame per 45-degree sector
  }
  EXPECT_GE(std::stoi(l[1]), 1);
  EXPECT_GT(std::stoi(l[3]), 0);
  EXPECT_GE(std::stoi(l[4]), 1);  // the reload pie divides by it
  EXPECT_GT(std::stoi(l[5]), 0);
  EXPECT_GT(std::stoi(l[6]), 0);
}

INSTANTIATE_TEST_SUITE_P(Towers, TowerFile, testing::Values("guntower", "shocktower", "teslatower"));

TEST(TowerKinds, GunTurnsAndTheStartingMoneyBuysATower) {
  EXPECT_EQ(Lines(kRun + "/data/guntower.txt")[2], "1");
  int cheapest = 1 << 30;
  for (const char* name : {"guntower", "shocktower", "teslatower"})
    cheapest = std::min(cheapest, std::stoi(Lines(kRun + "/data/" + std::string(name) + ".txt")[6]));
  // 150 is the starting money, so at least one tower must be affordable at the start.
  EXPECT_LE(cheapest, 150);
}

}  // namespace
