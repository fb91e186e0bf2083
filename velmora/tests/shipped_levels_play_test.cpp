// Every shipped level played whole from the level selection by a scripted player through the
// game's own input: with a sensible maze it is won (the score saved, the next level opened);
// without a single tower it is lost.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "shipped_game.h"
#include "xml/progress.h"

namespace velmora {
namespace {

using testplay::levelButton;
using testplay::LevelResult;
using testplay::Player;
using testplay::playFromTheSelection;
using testplay::ShippedGame;
using testsupport::GameRun;

constexpr int LEVELS = 5;

// Leaves the end box with its continue button; back on the level selection.
void leave(GameRun& run) {
  Player p(run);
  const ViewGameMap* game = run.viewAs<ViewGameMap>();
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->finalMessage, nullptr);
  p.clickCentre(*game->finalMessage->children()->First());
  ASSERT_TRUE(p.backOnTheLevelSelection(40));
  run.frames(25);
}

// Level n started from the level selection and played to its end box.
struct PlayedLevel {
  PlayedLevel(int n, bool buildTowers)
      : game(n, true), run(std::make_shared<ViewLevelSelection>()),
        result(playFromTheSelection(n, buildTowers, run)) {
    std::cout << "level " << n << (buildTowers ? " with a maze: " : " without towers: ") << result
              << std::endl;
  }
  // Leaves the end box; true when level n + 1 is open then.
  bool nextOpens(int n) {
    leave(run);
    const TGuiImageButton* next = levelButton(run, n + 1);
    EXPECT_NE(next, nullptr);
    return next != nullptr && next->active;
  }

  ShippedGame game;
  GameRun run;
  LevelResult result;
};

class ShippedLevelPlay : public ::testing::TestWithParam<int> {};

// A sensible maze wins the level: the score is saved and the next level opens.
TEST_P(ShippedLevelPlay, AMazeWinsIt) {
  const int n = GetParam();
  PlayedLevel played(n, true);
  const LevelResult& result = played.result;
  ASSERT_TRUE(result.won) << result;
  EXPECT_EQ(result.wavesCleared, result.waves);
  const auto score = TLevelScore::get("l" + std::to_string(n));
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->score, result.points);
  EXPECT_NE(played.game.folder().read("save/progress.xml")
                .find("<levelscore id=\"l" + std::to_string(n) + "\" playername=\"Player\" score=\"" +
                      std::to_string(result.points) + "\"/>"),
            std::string::npos);
  if (n < LEVELS) {
    EXPECT_TRUE(played.nextOpens(n)) << "level " << n + 1 << " stays locked";
  }
}

// Without a single tower the level is lost: nothing is saved and the next level stays shut.
TEST_P(ShippedLevelPlay, NoTowersLoseIt) {
  const int n = GetParam();
  PlayedLevel played(n, false);
  ASSERT_TRUE(played.result.lost) << played.result;
  EXPECT_EQ(played.result.towers, 0);
  EXPECT_EQ(TLevelScore::get("l" + std::to_string(n)), nullptr);
  if (n < LEVELS) {
    EXPECT_FALSE(played.nextOpens(n));
  }
}

INSTANTIATE_TEST_SUITE_P(Level, ShippedLevelPlay, ::testing::Range(1, LEVELS + 1));

}  // namespace
}  // namespace velmora
