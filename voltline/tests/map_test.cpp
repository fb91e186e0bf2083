// The game map: tile picking through the colour-coded picture, and the next-wave timer with
// its victory rule, all driven through the real main loop.
#include <cmath>
#include <filesystem>

#include "fixture.h"
#include "game.h"
#include "game_map.h"
#include "globals.h"
#include "platform/display.h"
#include "platform/pixmap.h"
#include "platform/testing.h"
#include "units.h"

using namespace voltline;
using vltest::GameFolder;

namespace {

// Centre of the opaque part of each silhouette frame, relative to the frame's top-left corner.
std::vector<std::pair<double, double>> SilhouetteCentres() {
  // Averages the pixel centres of every pixel whose top byte is at least 128 in each of the 64
  // frames of the white tileset; a frame with no such pixel, or a picture that failed to load,
  // keeps the default (32, 32).
  const platform::Pixmap white = platform::LoadPixmap("gfx/tilesetW.png");
  EXPECT_TRUE(white) << white.Error();
  // Filled with defaults so callers can always index by any tileset value, even after the load
  // failure has already been recorded.
  std::vector<std::pair<double, double>> centres(64, {32.0, 32.0});
  if (!white) return centres;
  for (int v = 0; v < 64; ++v) {
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        // Frames are 64 by 64, eight to a row: frame 10 starts at x 10 % 8 * 64 = 128, y 10 / 8 *
        // 64 = 64.
        if (white.Read(v % 8 * 64 + x, v / 8 * 64 + y) >> 24 >= 128) {
          // The half pixel makes each pixel count at its middle, so a frame fully opaque from 0 to
          // 63 averages to exactly 32.0.
          sx += x + 0.5;
          sy += y + 0.5;
          ++n;
        }
      }
    }
    if (n > 0) centres[v] = {sx / n, sy / n};
  }
  return centres;
}

// Every tile whose diamond centre lies in the window is picked there.
void ExpectEveryTilePickedAtItsCentre() {
  const auto centres = SilhouetteCentres();
  int checked = 0;
  for (int row = 0; row < kMapRows; ++row) {
    for (int column = 0; column < kMapColumns; ++column) {
      // Looks up the centre by the tile's own tileset frame, since each frame's silhouette can sit
      // differently within its 64-pixel box.
      const auto& [cx, cy] = centres[Globals.CurrentMap->Tiles[column][row].TilesetValue];
      // Flooring gives the pixel that contains the centre: a centre at 31.5 lands on pixel 31 of
      // the tile's box.
      const int x = TileToScreenX(uint8_t(column), uint8_t(row)) + int(std::floor(cx));
      const int y = TileToScreenY(uint8_t(row)) + int(std::floor(cy));
      // Tiles whose centre falls outside the window cannot be clicked, so they are skipped rather
      // than failed.
      if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) continue;
      EXPECT_EQ(Globals.CurrentMap->GetTileC(x, y, 1), column) << "tile " << column << ", " << row;
      EXPECT_EQ(Globals.CurrentMap->GetTileC(x, y, 2), row) << "tile " << column << ", " << row;
      ++checked;
    }
  }
  // Guards against a loop that skipped nearly every tile and so passed vacuously.
  EXPECT_GT(checked, 600);
}

// Both the column query (1) and the row query (2) must return 0 where no tile is drawn, at the
// window's right side and far corner.
void ExpectOutsideTheTilesPicksZero() {
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{833, 5}, {900, 300}, {1023, 767}}) {
    EXPECT_EQ(Globals.CurrentMap->GetTileC(x, y, 1), 0) << x << ", " << y;
    EXPECT_EQ(Globals.CurrentMap->GetTileC(x, y, 2), 0) << x << ", " << y;
  }
  // Off the window altogether (a cursor outside it) reads the same.
  EXPECT_EQ(Globals.CurrentMap->GetTileC(5000, 5000, 1), 0);
  EXPECT_EQ(Globals.CurrentMap->GetTileC(-1, 10, 2), 0);
}

}  // namespace

TEST(TilePicking, FixtureMapPicksEveryTileAtItsCentre) {
  GameFolder folder;
  vltest::StartHeadless();
  ExpectEveryTilePickedAtItsCentre();
  ExpectOutsideTheTilesPicksZero();
  // Only the column and the row can be asked for.
  const auto [x, y] = vltest::PointOnTile(5, 20);
  // Any selector other than 1 or 2 returns 0, even on a real tile.
  EXPECT_EQ(Globals.CurrentMap->GetTileC(x, y, 3), 0);
}

TEST(TilePicking, ShippedMapsPickEveryTileAtItsCentre) {
  if (!vltest::ShippedDataPresent()) GTEST_SKIP() << "shipped data not built";
  vltest::StartHeadless();
  for (const char* name : {"map1", "map2", "map3"}) {
    SCOPED_TRACE(name);
    // Reloads the same map object by level name, without going through the menu.
    Globals.CurrentMap->Init(name);
    ExpectEveryTilePickedAtItsCentre();
    ExpectOutsideTheTilesPicksZero();
  }
}

TEST(MapDrawing, TheTileLayerIsTheSamePictureAsTheTilesDrawnOneByOne) {
  const bool shipped = vltest::ShippedDataPresent();
  GameFolder folder;
  if (shipped) {
    // The shipped tileset on a fixture level with a way.
    folder.OwnPictures();
    std::filesystem::copy_file(vltest::StartFolder() + "/gfx/tileset.png", "gfx/tileset.png",
                               std::filesystem::copy_options::overwrite_existing);
  }
  vltest::Level level = vltest::DefaultLevel();
  for (size_t i = 0; i < level.tiles.size(); ++i) {
    // Spreads grass over many tileset frames: tile 10 becomes 70 % 64 = 6, so each frame in 0 to
    // 63 is likely drawn somewhere.
    if (level.tiles[i] == vltest::kGrassTile) level.tiles[i] = uint8_t(i * 7 % 64);
  }
  folder.WriteLevel("map1", level);
  vltest::StartHeadless();
  platform::Cls();
  for (int row = 0; row < kMapRows; ++row) {
    for (int column = 0; column < kMapColumns; ++column) {
      Globals.CurrentMap->Tiles[column][row].Render(uint8_t(column), uint8_t(row));
    }
  }
  const platform::Pixmap oneByOne = platform::GrabPixmap(0, 0, kScreenWidth, kScreenHeight);
  platform::Cls();
  Globals.CurrentMap->Render();
  const platform::Pixmap layer = platform::GrabPixmap(0, 0, kScreenWidth, kScreenHeight);
  platform::Cls();
  int differing = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // Only the low 24 bits are compared, so a difference in the top byte alone does not count.
      differing += (oneByOne.Read(x, y) & 0xFFFFFF) != (layer.Read(x, y) & 0xFFFFFF);
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST(NextWaveTimer, TheThreeHundredthUpdateEnablesTheFirstWave) {
  GameFolder folder;
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  const auto wave = Globals.CurrentMap->Waves.First();
  // After 299 updates the timer reads 1; the 300th update activates the wave and sets the timer to
  // -1, and the first unit appears only one frame later.
  vltest::RunFrames(299);
  EXPECT_EQ(Globals.CurrentMap->NextWaveTime, 1);
  EXPECT_EQ(wave->Active, 0);
  vltest::RunFrames(1);
  EXPECT_EQ(wave->Active, 1);
  EXPECT_EQ(Globals.CurrentMap->NextWaveTime, -1);
  EXPECT_TRUE(Globals.CurrentMap->Units.IsEmpty());
  vltest::RunFrames(1);
  EXPECT_EQ(Globals.CurrentMap->Units.Count(), 1u);
}

TEST(NextWaveTimer, NoWavesMeansVictoryAfterThreeHundredFrames) {
  GameFolder folder;
  vltest::Level level = vltest::DefaultLevel();
  // A wave file with no waves: the timer runs out at frame 300 and ends the level in victory,
  // leaving the timer at 0.
  level.waves = "0\n";
  folder.WriteLevel("map1", level);
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  vltest::RunFrames(299);
  EXPECT_EQ(Globals.GameState, STATE_PLAYING);
  vltest::RunFrames(1);
  EXPECT_EQ(Globals.GameState, STATE_VICTORY);
  EXPECT_EQ(Globals.CurrentMap->NextWaveTime, 0);
  // The map stands still under the victory screen.
  vltest::RunFrames(50);
  EXPECT_EQ(Globals.GameState, STATE_VICTORY);
}

TEST(NextWaveTimer, NextWaveStartsThreeHundredFramesAfterTheFieldIsEmpty) {
  GameFolder folder;
  vltest::Level level;
  level.AddWay(0, vltest::MakeWay(6, 10, {{3, 4}}));
  level.waves = "2\n1\n1\n2\n1\n2\n2\n";  // a robot, then two robots
  folder.WriteLevel("map1", level);
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  const auto first = Globals.CurrentMap->Waves.First();
  const auto second = Globals.CurrentMap->Waves.Last();
  // 301 frames are the 300-frame timer plus the frame that spawns the first robot.
  vltest::RunFrames(301);
  ASSERT_EQ(Globals.CurrentMap->Units.Count(), 1u);

  const int untilEmpty =
      vltest::RunFramesUntil([] { return Globals.CurrentMap->Units.IsEmpty(); }, 400);
  ASSERT_LT(untilEmpty, 400);
  // The robot walked off the way unhindered, costing one of the 10 lives.
  EXPECT_EQ(Globals.Lives, 9);
  // The finished first wave has gone; the second waits its 300 frames.
  EXPECT_FALSE(Globals.CurrentMap->Waves.Contains(first));
  vltest::RunFrames(299);
  EXPECT_EQ(second->Active, 0);
  EXPECT_EQ(Globals.CurrentMap->NextWaveTime, 1);
  vltest::RunFrames(1);
  EXPECT_EQ(second->Active, 1);
  vltest::RunFrames(1);
  EXPECT_EQ(Globals.CurrentMap->Units.Count(), 1u);

  // After the last wave the field empties and victory follows 300 frames later.
  vltest::RunFramesUntil([] { return Globals.CurrentMap->Units.IsEmpty(); }, 800);
  // Both robots of the second wave got through as well: 10 - 1 - 2 = 7.
  EXPECT_EQ(Globals.Lives, 7);
  vltest::RunFrames(299);
  EXPECT_EQ(Globals.GameState, STATE_PLAYING);
  vltest::RunFrames(1);
  EXPECT_EQ(Globals.GameState, STATE_VICTORY);
}
