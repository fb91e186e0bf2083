// velmora_level_tuning [--levels DIGITS] [--speed fast|normal] [--no-towers] [--shots FOLDER]
// Plays the shipped levels as the tests' scripted player does, from the level selection through
// the game's own input, and prints one line per play: won or lost, waves, leaks, credits and
// points, with the leaks and credits of every wave. For tuning the levels' numbers, not a test.
//   --levels 135     only levels 1, 3 and 5 (default: all)
//   --speed fast     only with Space held (fast) or only without (normal); default: both
//   --no-towers      the player builds nothing
//   --shots FOLDER   play in a real window (DISPLAY) and capture it at moments of each play
// VELMORA_TRACE=1 prints the player's every decision. It plays in a scratch copy of the game's
// run folder and can be started from anywhere.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "shipped_game.h"

namespace {

using namespace velmora;

constexpr int LEVELS = 5;

int usage() {
  std::fprintf(stderr,
               "usage: velmora_level_tuning [--levels DIGITS] [--speed fast|normal] "
               "[--no-towers] [--shots FOLDER]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // The scripted player's checks report through the test library; each failure prints a line.
  ::testing::InitGoogleTest(&argc, argv);
  std::string levels = "12345", speed, shots;
  bool towers = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--levels" && hasValue) {
      levels = argv[++i];
    } else if (arg == "--speed" && hasValue) {
      speed = argv[++i];
      if (speed != "fast" && speed != "normal") return usage();
    } else if (arg == "--no-towers") {
      towers = false;
    } else if (arg == "--shots" && hasValue) {
      shots = std::filesystem::absolute(argv[++i]).string();
    } else {
      return usage();
    }
  }
  // Headless unless pictures are wanted; never a sound device.
  if (shots.empty()) setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (chdir(VELMORA_RUN_DIR) != 0) {
    std::fprintf(stderr, "cannot enter the run folder %s\n", VELMORA_RUN_DIR);
    return 1;
  }

  for (int n = 1; n <= LEVELS; ++n) {
    if (levels.find(std::to_string(n)) == std::string::npos) continue;
    for (const bool fast : {true, false}) {
      if (!speed.empty() && speed != (fast ? "fast" : "normal")) continue;
      testplay::ShippedGame game(n, shots.empty());
      testsupport::GameRun run(std::make_shared<ViewLevelSelection>());
      const testplay::LevelResult r = testplay::playFromTheSelection(n, towers, run, shots, fast);
      std::cout << "level " << n << (fast ? " fast" : " normal") << ": " << r << std::endl;
    }
  }
  return ::testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed() ? 1 : 0;
}
