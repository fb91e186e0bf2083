/*
 * Builds and tears down a throwaway game folder for each test and drives the game headlessly
 * inside it. Synthetic pictures and music are written once per process into a shared folder, and
 * each GameFolder links to them, fills in its own tiles, unit, tower and level data, then makes
 * itself the working directory so the game finds everything by relative path. Levels are built as
 * tile grids plus ways and encoded through the generator's own map writer. After StartHeadless,
 * the input helpers click, press keys and step frames, and PointOnTile turns a tile into a screen
 * point by reading the current map's picking pixmap.
 */
#include "fixture.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <filesystem>

#include "assetgen.h"
#include "game.h"
#include "game_map.h"
#include "globals.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "units.h"

namespace vltest {
namespace fs = std::filesystem;

namespace {

// Cached on the first call, so every later call returns the folder the process started in, even
// after GameFolder changes directory.
const std::string& InitialFolder() {
  static const std::string folder = fs::current_path().string();
  return folder;
}
// Taken before any test changes the working directory.
const bool kInitialFolderTaken = !InitialFolder().empty();

// Headless whatever the runner passed on: SDL's dummy video and audio drivers.
const bool kHeadless = setenv("SDL_VIDEODRIVER", "dummy", 0) == 0 &&
                       setenv("SDL_AUDIODRIVER", "dummy", 0) == 0;

// A sheet of columns by rows frames, all transparent except the middle half of each frame; with
// 64-pixel frames, pixels 16 to 47 of each frame are filled in both directions.
assetgen::Bitmap Sheet(int columns, int rows, int frameWidth, int frameHeight, uint32_t colour) {
  assetgen::Bitmap sheet(columns * frameWidth, rows * frameHeight, 0);
  for (int y = 0; y < sheet.height; ++y) {
    for (int x = 0; x < sheet.width; ++x) {
      const int fx = x % frameWidth, fy = y % frameHeight;
      // An opaque block in the middle of each frame, a transparent border around it.
      if (fx >= frameWidth / 4 && fx < frameWidth * 3 / 4 && fy >= frameHeight / 4 &&
          fy < frameHeight * 3 / 4) {
        sheet.at(x, y) = colour;
      }
    }
  }
  return sheet;
}

// Flat diamond of a 64 x 64 tile, 64 wide and 32 high around (32, 32).
bool InDiamond(int x, int y) {
  // Tests the pixel's centre: (31, 31) gives 0.016 + 0.031, inside, while (0, 31) gives 0.984 +
  // 0.031, just outside.
  return std::fabs(x + 0.5 - 32) / 32 + std::fabs(y + 0.5 - 32) / 16 <= 1.0;
}

std::string WriteSharedAssets() {
  const std::string folder =
      (fs::temp_directory_path() / ("voltline-assets-" + std::to_string(getpid()))).string();
  // Sixty-four tile variants laid out 8 to a row in 64-pixel cells, so variant 10 sits at (128,
  // 64); the white sheet fills the same diamonds in white.
  assetgen::Bitmap tiles(512, 512, 0), white(512, 512, 0);
  for (int v = 0; v < 64; ++v) {
    // Red 40 + 3v and green 120 + v stay below 256 up to v = 63 (229 and 183), so no channel
    // spills into the next.
    const uint32_t colour = 0xFF000000u | uint32_t(40 + v * 3) << 16 | uint32_t(120 + v) << 8 | 60;
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        if (!InDiamond(x, y)) continue;
        tiles.at(v % 8 * 64 + x, v / 8 * 64 + y) = colour;
        white.at(v % 8 * 64 + x, v / 8 * 64 + y) = 0xFFFFFFFFu;
      }
    }
  }
  assetgen::WritePng(folder + "/gfx/tileset.png", tiles);
  assetgen::WritePng(folder + "/gfx/tilesetW.png", white);
  assetgen::WritePng(folder + "/gfx/unit.png", Sheet(8, 4, 64, 64, 0xFFC04020u));
  assetgen::WritePng(folder + "/gfx/tower.png", Sheet(8, 1, 64, 64, 0xFF2040C0u));
  assetgen::WritePng(folder + "/gfx/smoke.png", Sheet(4, 1, 10, 10, 0xFF808080u));
  assetgen::WritePng(folder + "/gfx/explosion.png", Sheet(8, 1, 10, 10, 0xFFFF8000u));
  assetgen::WritePng(folder + "/gfx/shock.png", Sheet(8, 1, 64, 64, 0xFF80FFFFu));
  assetgen::WritePng(folder + "/gfx/menuimage.png", Sheet(1, 1, 640, 480, 0xFF203040u));
  assetgen::WritePng(folder + "/gfx/GUI.png", Sheet(1, 1, 256, 768, 0xFF404040u));
  for (const char* name : {"guntower_button", "shocktower_button", "teslatower_button"}) {
    assetgen::WritePng(folder + "/gfx/" + name + ".png", Sheet(1, 1, 64, 64, 0xFF00A000u));
  }
  for (const char* name : {"Level01", "Level02", "Level03"}) {
    assetgen::WritePng(folder + "/gfx/" + name + ".png", Sheet(1, 1, 256, 256, 0xFFA0A000u));
  }
  assetgen::WritePng(folder + "/gfx/LevelExit.png", Sheet(1, 1, 256, 64, 0xFFA00000u));
  // A tenth of a second of quiet: long enough to be a valid track.
  const std::vector<float> quiet(2 * 4410, 0.0f);
  for (int i = 1; i <= 3; ++i) {
    assetgen::WriteOgg(folder + "/sfx/music" + std::to_string(i) + ".ogg", quiet, 44100);
  }
  return folder;
}

// Test folders are named after the process that made them. A test that ends the program on
// purpose cannot remove its own, so folders of processes that are gone are removed here.
void RemoveFoldersOfEndedProcesses() {
  std::error_code ec;
  // Errors go into ec rather than throwing, so an unreadable temp folder simply removes nothing.
  for (const auto& entry : fs::directory_iterator(fs::temp_directory_path(), ec)) {
    const std::string name = entry.path().filename().string();
    for (const std::string prefix : {"voltline-assets-", "voltline-test-"}) {
      if (name.rfind(prefix, 0) != 0) continue;
      // atoi stops at the first non-digit, so "voltline-test-123-Name" still yields 123.
      const int pid = std::atoi(name.c_str() + prefix.size());
      // Signal 0 only probes the process; a folder is removed only when the process is known to be
      // gone (ESRCH), not when the probe is merely refused.
      if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
    }
  }
}

// Held as a function-local static, so stale folders are swept and the assets written on first use,
// and the folder is removed when the process exits normally.
struct SharedAssetsFolder {
  std::string path;
  SharedAssetsFolder() {
    RemoveFoldersOfEndedProcesses();
    path = WriteSharedAssets();
  }
  ~SharedAssetsFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

const std::string& SharedAssets() {
  static const SharedAssetsFolder folder;
  return folder.path;
}

// The tank and other units are written with CRLF line endings and towers with LF, so the game's
// loaders meet both.
std::string UnitFile(const char* sheetFrames, int style, const char* speed, int hp, int reward) {
  return std::string("gfx/unit.png\r\n") + sheetFrames + "\r\n" + std::to_string(style) +
         "\r\n" + speed + "\r\n" + std::to_string(hp) + "\r\n" + std::to_string(reward) + "\r\n";
}

std::string TowerFile(int frames, int rotates, int range, int firerate, int extra, int price) {
  std::string text = "gfx/tower.png\n";
  for (int v : {frames, rotates, range, firerate, extra, price}) text += std::to_string(v) + "\n";
  return text;
}

}  // namespace

const std::string& StartFolder() { return InitialFolder(); }

bool ShippedDataPresent() {
  for (const char* file : {"data/tiles.txt", "level/map1/map", "level/map3/waves.txt",
                           "gfx/tileset.png", "gfx/tilesetW.png", "gfx/GUI.png",
                           "sfx/music1.ogg"}) {
    // Paths are checked against the start folder rather than the working directory, which a
    // GameFolder may have changed.
    if (!fs::exists(fs::path(StartFolder()) / file)) return false;
  }
  return true;
}

// Each leg is a direction and a step count; the way gets a point at the start and after every leg,
// each carrying the direction of the following leg, the last one repeating its own. DefaultLevel's
// (6, 4) with {3, 6}, {2, 6} gives three points: direction 3, then 2 after six steps, then 2 again
// after six more. legs must not be empty.
Way MakeWay(int column, int row, const std::vector<std::pair<int, int>>& legs) {
  Way way;
  way.push_back({column, row, legs.front().first});
  for (size_t i = 0; i < legs.size(); ++i) {
    for (int s = 0; s < legs[i].second; ++s) voltgen::DiagonalStep(column, row, legs[i].first);
    const int next = i + 1 < legs.size() ? legs[i + 1].first : legs[i].first;
    way.push_back({column, row, next});
  }
  return way;
}

std::vector<std::pair<int, int>> WayTiles(const Way& way) {
  std::vector<std::pair<int, int>> tiles;
  for (size_t i = 0; i + 1 < way.size(); ++i) {
    int column = way[i].column, row = way[i].row;
    tiles.emplace_back(column, row);
    // Steps until the row matches the next point's, so each point after the first appears twice,
    // as the end of one leg and the start of the next; a way of fewer than two points yields no
    // tiles.
    while (row != way[i + 1].row) {
      voltgen::DiagonalStep(column, row, way[i].direction);
      tiles.emplace_back(column, row);
    }
  }
  return tiles;
}

Level::Level() { tiles.fill(kGrassTile); }

void Level::AddWay(int nr, const Way& way) {
  ways[nr] = way;
  for (const auto& [column, row] : WayTiles(way)) {
    // The grid is row-major with voltgen::kColumns tiles to a row.
    tiles[row * voltgen::kColumns + column] = kRoadTile;
  }
}

std::string Level::MapBytes() const {
  voltgen::Level map;
  map.tiles = tiles;
  map.ways = ways;
  // Encoded by the generator's MapFile, so test maps have exactly the bytes the generator writes.
  return voltgen::MapFile(map);
}

Level DefaultLevel() {
  Level level;
  level.AddWay(0, MakeWay(6, 4, {{3, 6}, {2, 6}}));
  level.waves = "1\n1\n1\n1\n";
  return level;
}

GameFolder::GameFolder() {
  // Fetched first so stale folders are swept before this one is made.
  const std::string assets = SharedAssets();
  path_ = (fs::temp_directory_path() /
           ("voltline-test-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
              .string();
  // Clears any folder left by an earlier test of the same name in this process.
  fs::remove_all(path_);
  fs::create_directories(path_);
  // Linked rather than copied; WriteMusic and OwnPictures swap a link for a real folder when a
  // test needs its own files.
  fs::create_directory_symlink(assets + "/gfx", path_ + "/gfx");
  fs::create_directory_symlink(assets + "/sfx", path_ + "/sfx");

  std::string tiles;
  // One line for each of the 64 tile variants: 1 for the grass tile, 5 for kOddTile, 0 otherwise.
  for (int v = 0; v < 64; ++v) tiles += v == kGrassTile ? "1\r\n" : v == kOddTile ? "5\r\n" : "0\r\n";
  Write("data/tiles.txt", tiles);
  Write("data/tank.txt", UnitFile("32", 1, "1", 100, 10));
  Write("data/robot.txt", UnitFile("8", 0, "2", 10, 5));
  Write("data/air1.txt", UnitFile("8", 0, "0.5", 50, 0));
  Write("data/air2.txt", UnitFile("8", 0, "1.5", 50, 3));
  Write("data/air3.txt", UnitFile("8", 0, "1", 1000, 1));
  Write("data/jeep.txt", UnitFile("32", 1, "2.96", 20, 2));
  using K = FixtureKinds;
  Write("data/guntower.txt",
        TowerFile(8, 1, K::kGunRange, K::kGunFirerate, K::kGunDamage, K::kGunPrice));
  Write("data/shocktower.txt",
        TowerFile(1, 0, K::kShockRange, K::kShockFirerate, K::kShockFrames, K::kShockPrice));
  Write("data/teslatower.txt",
        TowerFile(1, 0, K::kTeslaRange, K::kTeslaFirerate, K::kTeslaDamage, K::kTeslaPrice));
  for (const char* name : {"map1", "map2", "map3"}) WriteLevel(name, DefaultLevel());
  // Done last because the game opens its files relative to the working directory; Write uses
  // absolute paths and works either way.
  fs::current_path(path_);
}

GameFolder::~GameFolder() {
  // Leaves the folder before removing it, so the process never sits in a deleted directory.
  fs::current_path(StartFolder());
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void GameFolder::Write(const std::string& relativePath, const std::string& bytes) const {
  assetgen::WriteFile(path_ + "/" + relativePath, bytes);
}

void GameFolder::WriteLevel(const std::string& name, const Level& level) const {
  Write("level/" + name + "/map", level.MapBytes());
  Write("level/" + name + "/waves.txt", level.waves);
}

void GameFolder::Remove(const std::string& relativePath) const {
  fs::remove(path_ + "/" + relativePath);
}

void GameFolder::WriteMusic(double seconds) const {
  // fs::remove on a symlink removes the link only, leaving the shared music intact.
  fs::remove(path_ + "/sfx");
  const std::vector<float> quiet(size_t(2 * 44100 * seconds), 0.0f);
  for (int i = 1; i <= 3; ++i) {
    assetgen::WriteOgg(path_ + "/sfx/music" + std::to_string(i) + ".ogg", quiet, 44100);
  }
}

void GameFolder::OwnPictures() const {
  fs::remove(path_ + "/gfx");
  fs::copy(SharedAssets() + "/gfx", path_ + "/gfx");
}

void StartHeadless() {
  platform::testing::UseManualClock(true, 1000);
  // Input is reset before and after start-up so nothing from an earlier test or from starting
  // reaches the first frame.
  platform::testing::ResetInput();
  voltline::StartGame();
  platform::testing::ResetInput();
}

void RunFrames(int count) {
  for (int i = 0; i < count; ++i) {
    // A fatal assertion here returns only from RunFrames; the calling test carries on unless it
    // checks for fatal failures.
    ASSERT_TRUE(voltline::RunFrame()) << "the game ended in frame " << i + 1 << " of " << count;
  }
}

std::pair<int, int> PointOnTile(int column, int row, int maxX) {
  const platform::Pixmap& picking = voltline::Globals.CurrentMap->CollPixmap;
  // The picking pixmap holds the column in bits 16 to 23 and the row in bits 8 to 15; the mask
  // ignores alpha and the low byte, so (6, 4) looks for 0x060400.
  const uint32_t wanted = uint32_t(column) << 16 | uint32_t(row) << 8;
  std::vector<std::pair<int, int>> points;
  double sumX = 0, sumY = 0;
  for (int y = 0; y < picking.Height(); ++y) {
    for (int x = 0; x < std::min(maxX, picking.Width()); ++x) {
      if (((*picking.pixels)[size_t(y) * picking.Width() + x] & 0xFFFF00u) == wanted) {
        points.emplace_back(x, y);
        sumX += x;
        sumY += y;
      }
    }
  }
  EXPECT_FALSE(points.empty()) << "tile (" << column << ", " << row << ") cannot be picked";
  if (points.empty()) return {0, 0};
  // The returned pixel is the tile's own pixel nearest the centroid, so it is always on the tile
  // even if the centroid itself is not; maxX keeps points left of a given x.
  const double cx = sumX / points.size(), cy = sumY / points.size();
  std::pair<int, int> best = points.front();
  double bestDistance = 1e18;
  for (const auto& [x, y] : points) {
    const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    if (d < bestDistance) {
      bestDistance = d;
      best = {x, y};
    }
  }
  return best;
}

std::string LastLineSaying(const std::string& file, const std::string& says) {
  // Matched literally inside the regular expression.
  const auto literally = [](const std::string& text) {
    std::string escaped;
    for (const char c : text) {
      if (std::string(".[]()*+?{}|^$\\").find(c) != std::string::npos) escaped += '\\';
      escaped += c;
    }
    return escaped;
  };
  // Matches when the last line of the output, with or without a trailing newline, names the file
  // and then the words, as in "data/tank.txt: ... reward ...".
  return "(^|\n)[^\n]*" + literally(file) + "[^\n]*" + literally(says) + "[^\n]*\n?$";
}

void StartLevelFromMenu(int level) {
  // level runs from 1 to 3, one button centre each, all at y = 458.
  static constexpr int kButtonCentreX[] = {258, 528, 798};
  platform::testing::Click(1, kButtonCentreX[level - 1], 458);
  RunFrames(1);
  ASSERT_EQ(voltline::Globals.GameState, voltline::STATE_PLAYING);
}

void BuildTower(int kind, int column, int row) {
  // kind runs from 1 to 3, bound to Q, W and E; the hotkey needs a frame to take effect before the
  // click places the tower.
  static constexpr int kHotkey[] = {0, platform::KEY_Q, platform::KEY_W, platform::KEY_E};
  const auto [x, y] = PointOnTile(column, row);
  platform::testing::PressKey(kHotkey[kind]);
  RunFrames(1);
  platform::testing::Click(1, x, y);
  RunFrames(1);
}

std::shared_ptr<voltline::TUnit> PlaceUnit(uint8_t kind, float x, float y) {
  auto unit = std::make_shared<voltline::TUnit>();
  // Init starts the unit on the current map's first way; the position is then overridden so tests
  // can place it anywhere.
  unit->Init(voltline::Globals.CurrentMap.get(), voltline::Globals.CurrentMap->Ways.First(), kind);
  unit->X = x;
  unit->Y = y;
  voltline::Globals.CurrentMap->AddUnit(unit);
  return unit;
}

void ClickAt(int button, int x, int y) { platform::testing::Click(button, x, y); }

}  // namespace vltest
