// Every shipped level played whole from the level selection by a scripted player through the
// game's own input: with a sensible maze it is won (the score saved, the next level opened);
// without a single tower it is lost.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "game_screen_play.h"
#include "gui/gui_image_button.h"
#include "scripted_player.h"
#include "xml/progress.h"

namespace velmora {
namespace {

using testplay::LevelResult;
using testplay::Player;
using testplay::ScriptedPlayer;
using testsupport::GameFolder;
using testsupport::GameRun;

constexpr int LEVELS = 5;

// Levels 1 .. n-1 already won, so level n is open.
std::string progressUpTo(int n) {
  std::string xml = "<progress>\n";
  for (int i = 1; i < n; ++i) xml += "\t<levelscore id=\"l" + std::to_string(i) + "\" score=\"1\"/>\n";
  return xml + "</progress>\n";
}

// The shipped game's levels copied next to the scratch copy of res/, the levels before level n
// won. smallWindow: a 400 x 300 window, the whole game drawn at half scale, a quarter of the
// pixels to fill per frame: long plays run faster through the same code.
class ShippedGame {
 public:
  ShippedGame(int n, bool smallWindow) : home_(std::filesystem::current_path()), folder_() {
    std::filesystem::copy(home_ / "level", std::filesystem::current_path() / "level",
                          std::filesystem::copy_options::recursive);
    if (smallWindow) {
      folder_.write("res/settings.ini",
                    "<program gfxwidth=\"400\" gfxheight=\"300\" fullscreen=\"0\" playername=\"Player\"/>\n");
    }
    folder_.write("save/progress.xml", progressUpTo(n));
  }
  GameFolder& folder() { return folder_; }

 private:
  std::filesystem::path home_;
  GameFolder folder_;
};

// The level selection's button of level n (1 for the first).
TGuiImageButton* levelButton(GameRun& run, int n) {
  auto* selection = run.viewAs<ViewLevelSelection>();
  if (selection == nullptr) return nullptr;
  int i = 0;
  for (const auto& child : *selection->gui->children()) {
    if (child->name == "selectLevel" && ++i == n) return dynamic_cast<TGuiImageButton*>(child.get());
  }
  return nullptr;
}

// Opens level n from the level selection and plays it. With `shots` set (and a real display),
// captures the screen at moments of the play into that folder.
LevelResult playFromTheSelection(int n, bool buildTowers, GameRun& run,
                                 const std::string& shots = "", bool fast = true) {
  Player p(run);
  run.frames(25);  // the selection's fade-in
  const TGuiImageButton* button = levelButton(run, n);
  EXPECT_NE(button, nullptr);
  if (button == nullptr) return {};
  EXPECT_TRUE(button->active) << "level " << n << " is locked";
  p.clickCentre(*button);
  EXPECT_NE(run.viewAs<ViewGameMap>(), nullptr) << "level " << n << " did not start";
  if (run.viewAs<ViewGameMap>() == nullptr) return {};
  EXPECT_EQ(run.viewAs<ViewGameMap>()->levelid, "l" + std::to_string(n));
  ScriptedPlayer player(p, buildTowers, fast);
  if (!shots.empty()) {
    player.moment = [&](const std::string& what) {
      const std::string file = shots + "/level" + std::to_string(n) + "_" + what + ".png";
      if (std::system(("import -window root " + file).c_str()) != 0) ADD_FAILURE() << file;
    };
  }
  return player.play();
}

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

// Not a test: plays the levels named by VELMORA_LEVELS (default all) and prints the results,
// at fast or normal speed (VELMORA_SPEED, default both); with VELMORA_SHOTS set to a folder and
// a real display (DISPLAY), captures the screen at moments of each play.
TEST(ShippedLevelTuning, DISABLED_Play) {
  const char* levels = std::getenv("VELMORA_LEVELS");
  const char* shots = std::getenv("VELMORA_SHOTS");
  const char* speed = std::getenv("VELMORA_SPEED");
  for (int n = 1; n <= LEVELS; ++n) {
    if (levels != nullptr && std::string(levels).find(std::to_string(n)) == std::string::npos) continue;
    for (const bool fast : {true, false}) {
      if (speed != nullptr && std::string(speed) != (fast ? "fast" : "normal")) continue;
      ShippedGame game(n, shots == nullptr);
      GameRun run(std::make_shared<ViewLevelSelection>());
      const LevelResult r = playFromTheSelection(n, std::getenv("VELMORA_NO_TOWERS") == nullptr, run,
                                                 shots != nullptr ? shots : "", fast);
      std::cout << "level " << n << (fast ? " fast" : " normal") << ": " << r << std::endl;
    }
  }
}

}  // namespace
}  // namespace velmora
