// Helpers shared by the game's tests: a throw-away game folder with our own small pictures, the
// shipped font and test levels, and a fixture that starts the game headless on the manual clock.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "level_loading.h"

namespace qtest {

// Writes an 8-bit RGBA PNG of width x height from 0xAARRGGBB pixels (row-major).
void WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& argb);

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

// Little-endian level data: money, the two countdowns, then the records.
std::string LevelBytes(int32_t money, uint16_t firstWave, uint16_t betweenWaves,
                       const std::vector<quorvel::FieldRecord>& fields);

// Writes Maps/Level/<name>.png (rows of '#' solid, 'g' green, 'r' red, anything else air) and
// Maps/Level/<name>.Map into the current folder; returns the level's base path as the game names
// it.
std::string WriteLevel(const std::string& name, const std::vector<std::string>& rows, int32_t money,
                       uint16_t firstWave, uint16_t betweenWaves,
                       const std::vector<quorvel::FieldRecord>& fields);

// A fresh folder holding everything the game loads, removed again when it goes: gfx pictures,
// Fonts/Alexis 3D.ttf (the run folder's), Config.cfg (width x height window, blood on) and the test
// levels Level1 (a flat run to the right) and Level2 (a step to jump and a random fork).
class GameFolder {
 public:
  explicit GameFolder(int width = 400, int height = 300);
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  int owner_ = 0;
};

// The folder the test binary was started in (the game's runtime folder with the shipped data).
const std::string& StartFolder();

// Manual clock, fresh input and no frame observer; call first in every test that runs the game.
void ResetSession();

// Runs in a GameFolder with the manual clock and fresh input; StartUp() has opened the display
// from Config.cfg and the drawing state is the level loop's.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<GameFolder> folder_;

  // What the outer loop does before a level's first frame.
  void EnterLevel(const std::string& url, const std::string& name);
  // n level frames through the real frame loop.
  void Frames(int n);
  // Level frames until `done` holds or `limit` frames have passed; returns the frames run.
  template <class Pred>
  int FramesUntil(Pred done, int limit) {
    int n = 0;
    while (!done() && n < limit) {
      Frames(1);
      ++n;
    }
    return n;
  }
};

// Reads a display pixel as 0xRRGGBB from the back buffer of the frame that is being drawn.
uint32_t PixelAt(int x, int y);

}  // namespace qtest
