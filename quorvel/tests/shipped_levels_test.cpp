// The shipped levels played headless through the game's own frame code: without towers every
// enemy walks out on the right; with a few towers where a player would put them the first waves
// fall; and a sensible player with light turrets at the level's own turret spots holds out on
// level 1 much longer than on level 2.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "game.h"
#include "globals.h"
#include "level_loading.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "play_helpers.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace quorvel;

namespace {

class ShippedLevels : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    fs::current_path(qtest::StartFolder());
    if (!fs::exists("Maps/Level/Level1.png") || !fs::exists("Maps/Level/Level2.png")) {
      GTEST_SKIP() << "the shipped data is not in " << qtest::StartFolder();
    }
    qtest::ResetSession();
    StartUp();
    // A small display keeps thousands of frames cheap; the game is the same.
    Game.WWidth = 400;
    Game.WHeight = 300;
    platform::OpenDisplay(Game.WWidth, Game.WHeight, 0);
    platform::SetBlend(platform::ALPHABLEND);
    platform::SetImageFont(Game.Font);
    platform::SetClsColor(200, 200, 200);
  }
  void TearDown() override {
    platform::CloseDisplay();
    fs::current_path(qtest::StartFolder());
  }
  std::string Url() const { return std::string("Maps\\Level\\") + GetParam(); }
  // A level frame without its drawing, which adds nothing to these long plays. Nothing would
  // move the blood then, so it is switched off.
  static void WorldFrame() {
    Game.BloodOn = 0;
    UpdateLevel();
    WaitFrame();
  }
  // Countdowns are cut to two seconds: the waves themselves are what is tested here.
  static void ShortCountdown() {
    if (Game.Zeit > 2) Game.Zeit = 2;
  }
};

// Where each enemy is and since when, to catch walkers lost off the left or bottom edge and
// walkers that never get out.
class Watch {
 public:
  void Frame(int frame) {
    for (const auto& g : Game.Gegnerlist) {
      auto& info = born_[g.get()];
      if (info.first == 0) info = {frame, g};
      const bool lostLeft = g->x + 32 < 0;
      const bool lostDown = g->y > (int32_t(Game.MapHeight) + 1) * 32;
      const bool tooLong = frame - info.first > 60 * 90;
      if ((lostLeft || lostDown || tooLong) && problem.empty()) {
        std::ostringstream s;
        s << (lostLeft   ? "lost off the left edge"
              : lostDown ? "lost off the bottom"
                         : "stuck for 90 s")
          << " in wave " << Game.Welle << " at (" << g->x << ", " << g->y << "), cell ("
          << int(g->x) / 32 << ", " << int(g->y) / 32 << ")";
        problem = s.str();
      }
    }
  }
  std::string problem;

 private:
  std::map<Gegner*, std::pair<int, std::shared_ptr<Gegner>>> born_;
};

TEST_P(ShippedLevels, WithoutTowersEveryEnemyLeavesOnTheRight) {
  LoadMap(Url());
  Game.MapName = GetParam();
  qtest::Ledger ledger;
  ledger.Start();
  Watch watch;
  int frame = 0;
  while (Game.Leben > 0 && frame < 40000 && watch.problem.empty()) {
    ShortCountdown();
    WorldFrame();
    ledger.Frame();
    watch.Frame(++frame);
  }
  EXPECT_EQ(watch.problem, "");
  EXPECT_EQ(Game.Leben, 0);
  EXPECT_EQ(ledger.exits, 15);  // waves 1 and 2
  EXPECT_EQ(ledger.kills, 0);
  EXPECT_EQ(ledger.bonuses, 2);  // the last walker out clears wave 2 in the same frame
  EXPECT_EQ(ledger.Mismatch(), "");
}

TEST_P(ShippedLevels, AFewTowersAlongTheRouteClearTheFirstWaves) {
  LoadMap(Url());
  const auto route = qtest::RecordRoute(60 * 120);
  ASSERT_FALSE(route.empty()) << "a lone walker does not get out of " << GetParam();
  LoadMap(Url());
  Game.MapName = GetParam();
  const auto spots = qtest::TowerSpots(route, 10);
  ASSERT_GE(spots.size(), 4u);

  qtest::Ledger ledger;
  ledger.Start();
  Watch watch;
  qtest::SensiblePlayer player(spots);
  int frame = 0;
  while (Game.Welle < 4 && Game.Leben > 0 && frame < 40000 && watch.problem.empty()) {
    ShortCountdown();
    player.Frame();
    WorldFrame();
    ledger.Frame();
    watch.Frame(++frame);
  }
  EXPECT_EQ(watch.problem, "");
  EXPECT_EQ(Game.Welle, 4) << "after " << frame << " frames";
  EXPECT_GE(ledger.built, 4);
  EXPECT_EQ(ledger.bonuses, 3);
  EXPECT_GE(ledger.kills, 20) << "of 30";
  EXPECT_GT(Game.Leben, 0);
  EXPECT_EQ(ledger.Mismatch(), "");
}

// The wave in which a sensible player with light turrets only runs out of lives, with the
// level's own countdowns: level 1 teaches, so it holds out long; level 2 ends sooner.
TEST_P(ShippedLevels, ASensiblePlayerWithLightTurretsHoldsOutAsTheLevelMeans) {
  const std::map<std::string, std::pair<int, int>> expectedWave = {{"Level1", {11, 14}},
                                                                   {"Level2", {6, 9}}};
  LoadMap(Url());
  Game.MapName = GetParam();
  const auto spots = qtest::LevelTextSpots(GetParam());
  ASSERT_GE(spots.size(), 20u);
  qtest::SensiblePlayer player(spots);
  Watch watch;
  int frame = 0;
  while (Game.Leben > 0 && Game.Welle <= 40 && frame < 200000 && watch.problem.empty()) {
    player.Frame();
    WorldFrame();
    watch.Frame(++frame);
  }
  EXPECT_EQ(watch.problem, "");
  std::printf("%s: lives ran out in wave %d after %d frames (%d s of play), %zu turrets\n",
              GetParam(), Game.Welle, frame, frame / 60, player.SpotsTaken());
  RecordProperty("wave", Game.Welle);
  const auto [low, high] = expectedWave.at(GetParam());
  EXPECT_GE(Game.Welle, low);
  EXPECT_LE(Game.Welle, high);
}

TEST_P(ShippedLevels, TheCameraReachesTheWorldsRockEdgesOnTheLargestScreens) {
  // A world smaller than the screen cannot be scrolled, and the light grey clear colour would
  // show below or beside it; a large enough one ends in its rock (or exit) at the screen's edges.
  static constexpr uint32_t kClear = 0xC8C8C8;
  for (const auto& [width, height] : {std::pair{1280, 720}, {1366, 768}, {1600, 900}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    Game.WWidth = uint16_t(width);
    Game.WHeight = uint16_t(height);
    platform::OpenDisplay(Game.WWidth, Game.WHeight, 0);
    platform::SetBlend(platform::ALPHABLEND);
    LoadMap(Url());
    Game.Zeit = 1000;  // no waves
    Game.ScrollX = Game.ScrollY = 0;
    // The camera as far right and down as its keys take it; its 5-pixel steps may stop up to
    // 2 pixels past the world's edge.
    platform::testing::PushKeyDown(platform::KEY_D);
    platform::testing::PushKeyDown(platform::KEY_S);
    for (int i = 0; i < 800; ++i) {
      UpdateLevel();
      WaitFrame();
    }
    platform::testing::PushKeyUp(platform::KEY_D);
    platform::testing::PushKeyUp(platform::KEY_S);
    LevelFrame();
    EXPECT_GT(Game.ScrollX, 0);
    EXPECT_GT(Game.ScrollY, 0);
    for (int x = 0; x < width - 2; x += 7) {
      EXPECT_NE(qtest::PixelAt(x, height - 3), kClear) << "bottom, x " << x;
    }
    for (int y = 130; y < height - 2; y += 7) {
      EXPECT_NE(qtest::PixelAt(width - 3, y), kClear) << "right, y " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevels, ::testing::Values("Level1", "Level2"));

}  // namespace
