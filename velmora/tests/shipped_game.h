// The shipped game's levels played from the level selection by the scripted player: shared by
// the tests that win and lose each level and by the level tuning program.
#pragma once
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game_screen_play.h"
#include "gui/gui_image_button.h"
#include "scripted_player.h"

namespace velmora::testplay {

// Levels 1 .. n-1 already won, so level n is open; as the game writes it, so a win keeps no
// copy of it aside.
inline std::string progressUpTo(int n) {
  std::string xml = "<progress>\r\n";
  for (int i = 1; i < n; ++i) {
    xml += "\t<levelscore id=\"l" + std::to_string(i) + "\" playername=\"Player\" score=\"1\"/>\r\n";
  }
  return xml + "</progress>\r\n";
}

// Runs a program found on PATH with its arguments as they are: no shell between, so a space, a
// quote or a ";" in a file name stays part of that one argument. True when it exited with 0.
inline bool runProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The whole X screen into a PNG file.
inline bool captureScreen(const std::string& file) {
  return runProgram({"import", "-window", "root", file});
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
inline TGuiImageButton* levelButton(GameRun& run, int n) {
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
inline LevelResult playFromTheSelection(int n, bool buildTowers, GameRun& run,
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
      if (!captureScreen(file)) ADD_FAILURE() << file;
    };
  }
  return player.play();
}

}  // namespace velmora::testplay
