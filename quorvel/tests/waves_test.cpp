// The wave schedule on the manual clock: countdown, spawning, clearing with bonus and unlocks,
// and the banner's hold and fade.
#include "waves.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "enemies.h"
#include "globals.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "platform/timing.h"
#include "test_support.h"

using namespace quorvel;

namespace {

class Waves : public qtest::GameTest {
 protected:
  // A long floor; enemies spawn at (0, 192) and walk right.
  void Level(uint16_t firstWave, uint16_t betweenWaves) {
    std::vector<std::string> rows(10, std::string(60, '.'));
    rows[8] = rows[9] = std::string(60, '#');
    EnterLevel(qtest::WriteLevel("Long", rows, 100, firstWave, betweenWaves, {{0, 5, 1, 4, 2}}),
               "Long");
  }
  // Kills every enemy on the field before its next update.
  void KillAll() {
    for (const auto& g : Game.Gegnerlist) g->LP = 0;
  }
};

TEST_F(Waves, CountdownThenFiveLevelZeroEnemiesAtTheSpawn) {
  Level(3, 4);
  const int32_t start = platform::MilliSecs();
  Frames(1);
  EXPECT_EQ(Game.Zeit, 2);  // the first tick comes in the first frame
  FramesUntil([] { return Game.Zeit == 0; }, 1000);
  EXPECT_GE(platform::MilliSecs() - start, 2000);
  EXPECT_LE(platform::MilliSecs() - start, 2100);
  const int waited = FramesUntil([] { return !Game.Gegnerlist.IsEmpty(); }, 1000);
  EXPECT_NEAR(waited, 60, 3);  // about a second after the tick that reached 0

  std::vector<int32_t> spawnTimes;
  std::set<Gegner*> seen;
  for (int i = 0; i < 120 && Game.QuorvelCount < 5; ++i) {
    for (const auto& g : Game.Gegnerlist) {
      if (seen.insert(g.get()).second) {
        EXPECT_EQ(g->x, 0);
        EXPECT_EQ(g->y, 192);
        EXPECT_EQ(g->Typ, 0);
        spawnTimes.push_back(platform::MilliSecs());
      }
    }
    Frames(1);
  }
  EXPECT_EQ(Game.QuorvelCount, 5);
  EXPECT_EQ(Game.Gegnerlist.Count(), 5u);
  for (size_t i = 1; i < spawnTimes.size(); ++i) {
    EXPECT_GT(spawnTimes[i] - spawnTimes[i - 1], 0);
    EXPECT_LE(spawnTimes[i] - spawnTimes[i - 1], 100 + 17);
  }
  Frames(300);
  EXPECT_EQ(Game.QuorvelCount, 5);  // no more than the wave's size
}

TEST_F(Waves, ClearingAWavePaysAndStartsTheNextCountdown) {
  Level(0, 4);
  FramesUntil([] { return Game.QuorvelCount == 5; }, 600);
  EXPECT_EQ(Game.Welle, 1);
  KillAll();
  const int32_t before = Game.Geld;
  Frames(2);
  EXPECT_EQ(Game.Welle, 2);
  EXPECT_EQ(Game.Geld, before + 5 * 10 + 50);
  EXPECT_EQ(Game.Msg, "50 Geldbonus erhalten");
  EXPECT_EQ(Game.QuorvelWave, 10);
  EXPECT_EQ(Game.QuorvelCount, 0);
  EXPECT_GE(Game.Zeit, 3);
  // Wave 2: ten enemies of level 1.
  FramesUntil([] { return Game.QuorvelCount == 10; }, 2000);
  EXPECT_EQ(Game.Gegnerlist.Count(), 10u);
  for (const auto& g : Game.Gegnerlist) EXPECT_EQ(g->Typ, 1);
}

TEST_F(Waves, EnemiesThatLeaveCostLivesAndTheWaveStillEnds) {
  Level(0, 30);
  const int frames = FramesUntil([] { return Game.Welle == 2; }, 3000);
  EXPECT_LT(frames, 3000);
  EXPECT_EQ(Game.Leben, 10);
  EXPECT_EQ(Game.Geld, 100 + 50);
}

// A level file may start with the largest money it can hold: kills and bonuses keep it there
// instead of wrapping it to a debt that no tower can be built from.
TEST_F(Waves, TheLargestStartMoneyStaysThroughKillsAndBonuses) {
  std::vector<std::string> rows(10, std::string(60, '.'));
  rows[8] = rows[9] = std::string(60, '#');
  EnterLevel(qtest::WriteLevel("Rich", rows, INT32_MAX, 0, 4, {{0, 5, 1, 4, 2}}), "Rich");
  FramesUntil([] { return Game.QuorvelCount == 5; }, 600);
  KillAll();
  Frames(1);  // the kills pay, and the emptied wave pays its bonus in the same frame
  ASSERT_EQ(Game.Welle, 2);
  EXPECT_EQ(Game.Geld, INT32_MAX);
}

TEST_F(Waves, BonusesUnlocksAndBannerByWave) {
  struct Case {
    uint16_t wave;
    int32_t bonus;
    uint8_t unlocked;  // BauFreiSchalt after clearing, from 1
    int32_t extra;     // seconds added to the countdown
    const char* banner;
  };
  const Case cases[] = {
      {1, 50, 1, 0, "50 Geldbonus erhalten"},
      {2, 100, 1, 0, "100 Geldbonus erhalten"},
      {5, 250, 2, 15, "Neues Geschuetz freigeschaltet und 250 Geldbonus erhalten"},
      {10, 500, 2, 15, "Neues Geschuetz freigeschaltet und 500 Geldbonus erhalten"},
      {15, 750, 2, 15, "Neues Geschuetz freigeschaltet und 750 Geldbonus erhalten"},
      {20, 1000, 2, 15, "Neues Geschuetz freigeschaltet und 1000 Geldbonus erhalten"},
      {21, 1050, 1, 0, "1050 Geldbonus erhalten"},
  };
  Level(9, 7);
  for (const auto& c : cases) {
    Game.Welle = c.wave;
    Game.Zeit = 0;
    Game.QuorvelWave = 5 * c.wave;
    Game.QuorvelCount = Game.QuorvelWave;
    Game.BauFreiSchalt = 1;
    Game.Geld = 0;
    Game.Gegnerlist.Clear();
    UpdateWellen();
    EXPECT_EQ(Game.Geld, c.bonus) << c.wave;
    EXPECT_EQ(Game.BauFreiSchalt, c.unlocked) << c.wave;
    EXPECT_EQ(Game.Zeit, 7 + c.extra) << c.wave;
    EXPECT_EQ(Game.Msg, c.banner) << c.wave;
    EXPECT_EQ(Game.QuorvelWave, 5 * c.wave + 5) << c.wave;
    EXPECT_EQ(Game.Welle, c.wave + 1);
  }
}

TEST_F(Waves, TypesUnlockOneByOneAndNeverBeyondFive) {
  Level(0, 0);
  for (uint16_t w = 1; w <= 30; ++w) {
    Game.Welle = w;
    Game.Zeit = 0;
    Game.QuorvelCount = Game.QuorvelWave;
    Game.Gegnerlist.Clear();
    UpdateWellen();
  }
  EXPECT_EQ(Game.BauFreiSchalt, 5);
  EXPECT_EQ(Game.Welle, 31);
}

TEST_F(Waves, TenthWaveBringsFiftyEnemiesOfLevelFive) {
  Level(0, 0);
  Game.Welle = 10;
  Game.QuorvelWave = 50;
  FramesUntil([] { return Game.QuorvelCount == 50; }, 2000);
  EXPECT_EQ(Game.QuorvelCount, 50);
  for (const auto& g : Game.Gegnerlist) EXPECT_EQ(g->Typ, 5);
}

TEST_F(Waves, BannerHoldsThenFadesInTwentySteps) {
  Level(999, 0);
  const int32_t start = platform::MilliSecs();
  Message("Ready for Long?", 2000);
  FramesUntil([] { return Game.MsgAlpha < 1; }, 1000);
  EXPECT_GE(platform::MilliSecs() - start, 2000);
  EXPECT_LE(platform::MilliSecs() - start, 2000 + 40);
  int steps = 1;
  float last = Game.MsgAlpha;
  int32_t lastStep = platform::MilliSecs();
  while (!Game.Msg.empty() && steps < 40) {
    Frames(1);
    if (Game.MsgAlpha != last) {
      EXPECT_GT(platform::MilliSecs() - lastStep, 50);
      lastStep = platform::MilliSecs();
      last = Game.MsgAlpha;
      ++steps;
    }
  }
  EXPECT_TRUE(Game.Msg.empty());
  EXPECT_GE(steps, 20);
  EXPECT_LE(steps, 21);
}

TEST_F(Waves, ARefusedBuildBannerIsGoneAfterAboutASecond) {
  Level(999, 0);
  const int32_t start = platform::MilliSecs();
  Message("Nicht genug Geld", 0);
  Frames(2);
  EXPECT_LT(Game.MsgAlpha, 1);  // fades from the next frame on
  FramesUntil([] { return Game.Msg.empty(); }, 1000);
  EXPECT_GE(platform::MilliSecs() - start, 1000);
  EXPECT_LE(platform::MilliSecs() - start, 1500);
}

TEST_F(Waves, NeitherScheduleNorBannerAdvanceWhilePausedButTheirClocksRun) {
  Level(5, 0);
  Frames(1);
  EXPECT_EQ(Game.Zeit, 4);
  Message("Pause", 500);
  platform::testing::PressKey(platform::KEY_ESCAPE);
  Frames(1);
  ASSERT_EQ(Game.Pause, 1);
  Frames(64);  // past the next countdown tick and the banner's hold time
  EXPECT_EQ(Game.Zeit, 4);
  EXPECT_EQ(Game.MsgAlpha, 1);
  platform::testing::PressKey(platform::KEY_ESCAPE);
  Frames(1);
  ASSERT_EQ(Game.Pause, 0);
  Frames(1);
  EXPECT_EQ(Game.Zeit, 3);      // the overdue tick comes at once
  EXPECT_LT(Game.MsgAlpha, 1);  // the hold time has passed: fading starts
}

}  // namespace
