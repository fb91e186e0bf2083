// Test fixtures: a temporary game folder with small data files, levels built in code, and
// helpers that drive the game through its real main loop with real input events.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "level_source.h"

namespace voltline {
class TUnit;
}

namespace vltest {

// The folder the test binary started in: the game's runtime folder with the shipped data.
const std::string& StartFolder();
// True when the shipped data (levels, pictures and music) lies in StartFolder().
bool ShippedDataPresent();

// Levels are written with the generator's own map writer and grid stepping.
using voltgen::Waypoint;
using Way = std::vector<Waypoint>;

// A way that starts at (column, row) and follows `legs` of (direction, steps): one waypoint at
// the start and one at the end of every leg, each naming the direction of the leg that leaves it.
Way MakeWay(int column, int row, const std::vector<std::pair<int, int>>& legs);
// Every tile the way passes through, in walking order.
std::vector<std::pair<int, int>> WayTiles(const Way& way);

// Fixture tile values (see the fixture's tiles.txt).
enum : uint8_t { kVoidTile = 0, kGrassTile = 1, kRoadTile = 2, kOddTile = 3 };

struct Level {
  decltype(voltgen::Level::tiles) tiles;  // row * 13 + column
  decltype(voltgen::Level::ways) ways;    // empty ways are written with N = 0
  std::string waves;                      // waves.txt as written
  Level();
  // Adds way `nr` and turns its tiles into road.
  void AddWay(int nr, const Way& way);
  std::string MapBytes() const;
};

// The fixture's tower and unit numbers (data files written by GameFolder).
struct FixtureKinds {
  static constexpr int kGunRange = 100, kGunFirerate = 30, kGunDamage = 10, kGunPrice = 50;
  static constexpr int kShockRange = 130, kShockFirerate = 60, kShockFrames = 40,
                       kShockPrice = 80;
  static constexpr int kTeslaRange = 120, kTeslaFirerate = 20, kTeslaDamage = 5,
                       kTeslaPrice = 100;
};

// A temporary game folder that becomes the working directory for the test's lifetime. It holds
// fixture data files and three valid levels; pictures and music are generated once per process.
class GameFolder {
 public:
  GameFolder();
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  void Write(const std::string& relativePath, const std::string& bytes) const;
  void WriteLevel(const std::string& name, const Level& level) const;
  void Remove(const std::string& relativePath) const;
  // Replaces the shared pictures by a copy of the test's own, which it may then change.
  void OwnPictures() const;
  // Replaces the shared (very short) music by three quiet tracks of `seconds` each.
  void WriteMusic(double seconds) const;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The default fixture level: one way down the middle with a single tank.
Level DefaultLevel();

// Starts the game headless on the manual clock with fresh input.
void StartHeadless();
// Runs `count` frames of the main loop; fails the test if the program ends.
void RunFrames(int count);
// Runs frames until `done()` or `limit` frames; returns the number of frames run.
template <class Done>
int RunFramesUntil(Done done, int limit) {
  int frames = 0;
  while (!done() && frames < limit) {
    RunFrames(1);
    if (::testing::Test::HasFatalFailure()) break;
    ++frames;
  }
  return frames;
}

// A window point that picks tile (column, row): the pixel of the picking picture nearest the
// middle of that tile's area, restricted to x < maxX. Fails the test if there is none.
std::pair<int, int> PointOnTile(int column, int row, int maxX = 800);

// Clicks level button `level` (1 to 3) in the menu and runs the frame that loads the level.
void StartLevelFromMenu(int level);

// Builds a tower of `kind` (1 gun, 2 shock, 3 tesla) on tile (column, row) as a player does:
// its hotkey in one frame, a left click on the tile in the next.
void BuildTower(int kind, int column, int row);

// A unit of `kind` put straight onto the field with its image's top-left at (x, y), on the
// map's first way; for tests that need units at exact places.
std::shared_ptr<voltline::TUnit> PlaceUnit(uint8_t kind, float x, float y);

// Moves the mouse and clicks with `button` (1 left, 2 right) as the player would.
void ClickAt(int button, int x, int y);

// A death test's pattern for the game's report: libraries may have printed before, so it is the
// one last line, naming `file` and then saying `says` word for word.
std::string LastLineSaying(const std::string& file, const std::string& says);

}  // namespace vltest
