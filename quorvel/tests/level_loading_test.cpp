// The shared rectangle test, the level loaders and the settings file, on small fixtures.
#include "level_loading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "enemies.h"
#include "globals.h"
#include "platform/pixmap.h"
#include "settings.h"
#include "test_support.h"
#include "towers.h"
#include "waves.h"

namespace fs = std::filesystem;
using namespace quorvel;

namespace {

struct OverlapCase {
  int32_t x0, y0;
  uint16_t w0, h0;
  int32_t x2, y2;
  uint16_t w2, h2;
  int32_t expected;
};

// Edges count as inside. The first case spans 0..10 on both axes, and the second rectangle starts
// at 10,10, so they meet in one corner point and overlap. Starting at 11 leaves a one-pixel gap
// and gives 0. Zero-sized rectangles still count as points, so two at the same spot overlap.
TEST(RectsOverlap, TouchingCountsAndGapsDoNot) {
  const OverlapCase cases[] = {
      {0, 0, 10, 10, 10, 10, 5, 5, 1},  // corners touch
      {0, 0, 10, 10, 11, 0, 5, 5, 0},   // one pixel gap to the right
      {0, 0, 10, 10, 0, 11, 5, 5, 0},   // one pixel gap below
      {11, 0, 5, 5, 0, 0, 10, 10, 0},   // gap to the left
      {10, 0, 5, 5, 0, 0, 10, 10, 1},   // left edge on the other's right edge
      {2, 2, 1, 1, 0, 0, 10, 10, 1},    // inside
      {5, 5, 0, 0, 5, 5, 0, 0, 1},      // empty rectangles at the same point
      {5, 12, 0, 0, 0, 0, 10, 10, 0},   // empty rectangle just below
      {-40, -40, 30, 30, -10, -10, 5, 5, 1},
      // A negative width arrives as its low 16 bits and reaches far to the right.
      {0, 0, uint16_t(-5), 10, 1000, 0, 5, 5, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RectsOverlap(c.x0, c.y0, c.w0, c.h0, c.x2, c.y2, c.w2, c.h2), c.expected)
        << c.x0 << "," << c.y0 << " " << c.w0 << "x" << c.h0 << " vs " << c.x2 << "," << c.y2 << " "
        << c.w2 << "x" << c.h2;
  }
}

// 2147483600 + 100 wraps to -2147483596, so this rectangle's right edge lies left of x = 0 and the
// test reports no overlap.
TEST(RectsOverlap, HugeCoordinatesWrapWithoutOverflow) {
  // Sums wrap like 32-bit integers; the right edge of this rectangle wraps below the other one.
  EXPECT_EQ(RectsOverlap(2147483600, 0, 100, 10, 0, 0, 10, 10), 0);
  // Both rectangles start at INT32_MIN. Their edges meet exactly there, with no sum leaving the
  // 32-bit range.
  EXPECT_EQ(RectsOverlap(INT32_MIN, 0, 0, 10, INT32_MIN, 0, 30, 46), 1);
}

class LevelLoading : public qtest::GameTest {};

// Only exact opaque colours become cells: black gives 1, green gives 2, red gives 3. Everything
// else gives 0, including near colours, black with alpha FE and transparent pixels.
TEST_F(LevelLoading, CellsComeFromExactColoursOnly) {
  const std::vector<uint32_t> px = {
      0xFF000000, 0xFF00FF00, 0xFFFF0000, 0xFE000000,  // solid, green, red, black not opaque
      0x00000000, 0xFF010000, 0xFF00FE00, 0xFFFFFFFF,  // clear, near-black, near-green, white
  };
  qtest::WritePng("Maps/Level/Colours.png", 4, 2, px);
  qtest::WriteBytes("Maps/Level/Colours.Map", qtest::LevelBytes(100, 1, 2, {{0, 0, 1, 1, 1}}));
  LoadMap("Maps\\Level\\Colours");
  // The sizes hold the last index, not the count: a 4 x 2 picture gives MapWidth 3 and MapHeight
  // 1.
  ASSERT_EQ(Game.MapWidth, 3);
  ASSERT_EQ(Game.MapHeight, 1);
  const uint8_t expected[2][4] = {{1, 2, 3, 0}, {0, 0, 0, 0}};
  for (int iy = 0; iy < 2; ++iy) {
    for (int ix = 0; ix < 4; ++ix) EXPECT_EQ(Game.Map(ix, iy), expected[iy][ix]) << ix << "," << iy;
  }
}

// A 1 x 1 picture therefore gives sizes 0 and 0, while its single cell at 0,0 is still read.
TEST_F(LevelLoading, OnePixelGivesOneCell) {
  qtest::WritePng("Maps/Level/Tiny.png", 1, 1, {0xFF000000});
  qtest::WriteBytes("Maps/Level/Tiny.Map", qtest::LevelBytes(0, 0, 0, {{0, 0, 0, 0, 9}}));
  LoadMap("Maps\\Level\\Tiny");
  EXPECT_EQ(Game.MapWidth, 0);
  EXPECT_EQ(Game.MapHeight, 0);
  EXPECT_EQ(Game.Map(0, 0), 1);
}

// A data file is an 8-byte header plus 9 bytes per field, so one field makes 17 bytes. Field
// positions and sizes are stored in cells and scaled by 32: 3, 6, 1, 2 become 96, 192, 32, 64.
// Lives are set to 15 whatever the file holds.
TEST_F(LevelLoading, SeventeenByteFileGivesOneFieldInPixels) {
  const std::string bytes = qtest::LevelBytes(-50, 7, 9, {{3, 6, 1, 2, 4}});
  ASSERT_EQ(bytes.size(), 17u);
  qtest::WritePng("Maps/Level/One.png", 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
  qtest::WriteBytes("Maps/Level/One.Map", bytes);
  LoadMap("Maps\\Level\\One");
  ASSERT_EQ(Game.Kommandofeldlist.Count(), 1u);
  const auto k = Game.Kommandofeldlist.First();
  EXPECT_EQ(k->x, 96);
  EXPECT_EQ(k->y, 192);
  EXPECT_EQ(k->w, 32);
  EXPECT_EQ(k->h, 64);
  EXPECT_EQ(k->Kommando, 4);
  EXPECT_EQ(Game.Geld, -50);  // a negative start stays negative
  EXPECT_EQ(Game.Zeit, 7);
  EXPECT_EQ(Game.Intervall, 9);
  EXPECT_EQ(Game.Leben, 15);
}

// A width of 65535 cells becomes 2097120 pixels, which needs more than 16 bits. A command value of
// 200 is kept as given, not clamped.
TEST_F(LevelLoading, FieldsKeepFileOrderAndAnySize) {
  qtest::WritePng("Maps/Level/Many.png", 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
  qtest::WriteBytes(
      "Maps/Level/Many.Map",
      qtest::LevelBytes(1, 65535, 2, {{5, 0, 2, 1, 3}, {0, 0, 65535, 0, 200}, {1, 1, 1, 1, 1}}));
  LoadMap("Maps\\Level\\Many");
  ASSERT_EQ(Game.Kommandofeldlist.Count(), 3u);
  const auto all = Game.Kommandofeldlist.ToArray();
  EXPECT_EQ(all[0]->x, 160);
  EXPECT_EQ(all[1]->w, 65535 * 32);
  EXPECT_EQ(all[1]->Kommando, 200);
  EXPECT_EQ(all[2]->Kommando, 1);
  EXPECT_EQ(Game.Zeit, 65535);
}

// Loading a second level empties all four lists and resets wave, unlock and build choice. Money,
// width and field count come from Level2's files. Scroll, timer, banner, flashes and the open menu
// are left as they were.
TEST_F(LevelLoading, LoadResetsTheLevelButKeepsCameraTimerAndBanner) {
  LoadMap("Maps\\Level\\Level1");
  AddGegner(Gegner::Create(0, 0, 1));
  AddTurm(Turm::Create(64, 64, 2));
  SpillBlood(10, 10, 5);
  Game.Welle = 7;
  Game.QuorvelWave = 40;
  Game.QuorvelCount = 3;
  Game.BauWahl = 4;
  Game.BauFreiSchalt = 3;
  Game.ScrollX = 55;
  Game.ScrollY = -20;
  Game.WT = 123456;
  Message("hallo", 1000);
  Game.LAbEffekt = 100;
  Game.GAbEffekt = 90;
  Game.Menueoffen = 1;

  LoadMap("Maps\\Level\\Level2");
  EXPECT_TRUE(Game.Gegnerlist.IsEmpty());
  EXPECT_TRUE(Game.Turmlist.IsEmpty());
  EXPECT_TRUE(Game.SchussList.IsEmpty());
  EXPECT_TRUE(Game.BlutList.IsEmpty());
  EXPECT_EQ(Game.Welle, 1);
  EXPECT_EQ(Game.QuorvelWave, 5);
  EXPECT_EQ(Game.QuorvelCount, 0);
  EXPECT_EQ(Game.BauWahl, 1);
  EXPECT_EQ(Game.BauFreiSchalt, 1);
  EXPECT_EQ(Game.Geld, 500);
  EXPECT_EQ(Game.Leben, 15);
  EXPECT_EQ(Game.MapWidth, 39);
  EXPECT_EQ(Game.Kommandofeldlist.Count(), 4u);
  EXPECT_EQ(Game.ScrollX, 55);
  EXPECT_EQ(Game.ScrollY, -20);
  EXPECT_EQ(Game.WT, 123456);
  EXPECT_EQ(Game.Msg, "hallo");
  EXPECT_EQ(Game.LAbEffekt, 100);
  EXPECT_EQ(Game.GAbEffekt, 90);
  EXPECT_EQ(Game.Menueoffen, 1);
}

// The 26 bytes are 8 + 2 × 9. Only cuts of 17 or 26 bytes parse. Anything shorter holds no whole
// field, and 18 to 25 bytes end inside the second field.
TEST(LevelData, RejectsFilesThatEndEarlyOrHoldNoField) {
  const std::string good = qtest::LevelBytes(100, 1, 2, {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 1}});
  ASSERT_EQ(good.size(), 26u);
  for (size_t len = 0; len <= good.size(); ++len) {
    LevelData data;
    std::string error;
    const bool ok = ParseLevelData(good.substr(0, len), data, error);
    EXPECT_EQ(ok, len == 17 || len == 26) << len;
    if (ok) {
      EXPECT_EQ(data.fields.size(), (len - 8) / 9);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

// A broken level ends the program with one line that names the file.
class LevelLoadingDeathTest : public ::testing::Test {
 protected:
  // Each death test gets a fresh game folder as its working directory, so the relative level paths
  // resolve inside it. TearDown switches back to the start folder before the folder object is
  // released.
  void SetUp() override {
    folder_ = std::make_unique<qtest::GameFolder>();
    fs::current_path(folder_->Path());
  }
  void TearDown() override {
    fs::current_path(qtest::StartFolder());
    folder_.reset();
  }
  std::unique_ptr<qtest::GameFolder> folder_;
};

// The messages show the backslash path turned into forward slashes with the extension added.
// NoData has a good picture, yet its message names the .Map file. Garbage has a valid data file,
// and the unreadable picture alone is named. An empty field list is rejected with "no command
// field".
TEST_F(LevelLoadingDeathTest, MissingOrBrokenFilesEndWithAMessage) {
  EXPECT_EXIT(LoadMap("Maps\\Level\\Nowhere"), ::testing::ExitedWithCode(1),
              "Maps/Level/Nowhere.png");

  qtest::WritePng("Maps/Level/NoData.png", 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
  EXPECT_EXIT(LoadMap("Maps\\Level\\NoData"), ::testing::ExitedWithCode(1),
              "Maps/Level/NoData.Map");

  qtest::WritePng("Maps/Level/Short.png", 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
  qtest::WriteBytes("Maps/Level/Short.Map", qtest::LevelBytes(100, 1, 2, {}));
  EXPECT_EXIT(LoadMap("Maps\\Level\\Short"), ::testing::ExitedWithCode(1),
              "Maps/Level/Short.Map: .*no command field");

  qtest::WriteBytes("Maps/Level/Garbage.png", "this is not a picture");
  qtest::WriteBytes("Maps/Level/Garbage.Map", qtest::LevelBytes(100, 1, 2, {{0, 0, 1, 1, 1}}));
  EXPECT_EXIT(LoadMap("Maps\\Level\\Garbage"), ::testing::ExitedWithCode(1),
              "Maps/Level/Garbage.png");
}

// Random and truncated bytes: the loaders report an error or load a level, never crash.
TEST(LevelFuzz, RandomAndTruncatedBytes) {
  // The fixed seed makes every run see the same 3000 byte strings.
  std::mt19937 rng(1234);
  std::uniform_int_distribution<int> byte(0, 255), length(0, 80);
  for (int i = 0; i < 3000; ++i) {
    std::string bytes(size_t(length(rng)), '\0');
    for (char& c : bytes) c = char(byte(rng));
    LevelData data;
    std::string error;
    if (ParseLevelData(bytes, data, error)) {
      // A successful parse accounts for every byte, so input ending in a partial field never
      // parses.
      EXPECT_EQ(8 + 9 * data.fields.size(), bytes.size());
    } else {
      EXPECT_FALSE(error.empty());
    }
    const Settings s = ParseSettings(bytes);
    // Below six bytes the settings parser falls back to its defaults, checked here by the width.
    if (bytes.size() < 6) {
      EXPECT_EQ(s.width, 800);
    }
  }

  const qtest::GameFolder folder;
  const fs::path png = fs::path(folder.Path()) / "Maps/Level/Level2.png";
  const std::string good = qtest::ReadBytes(png.string());
  const fs::path cut = fs::path(folder.Path()) / "cut.png";
  // tryPicture reports whether the bytes load as a picture at all. When they do, the grid is built
  // with last indices, as LoadMap passes them, and must still have as many columns as the picture
  // has pixels.
  auto tryPicture = [&](const std::string& bytes) {
    qtest::WriteBytes(cut.string(), bytes);
    const platform::Pixmap p = platform::LoadPixmap(cut.string());
    if (!p) return false;
    const CellGrid cells = CellsFromPixmap(p, uint16_t(p.Width() - 1), uint16_t(p.Height() - 1));
    EXPECT_EQ(cells.Columns(), p.Width());
    return true;
  };
  // Every truncation of the real Level2 picture is tried, from empty to one byte short.
  for (size_t len = 0; len < good.size(); ++len) tryPicture(good.substr(0, len));
  // Another 300 copies each get three bytes overwritten at random positions.
  for (int i = 0; i < 300; ++i) {
    std::string bytes = good;
    for (int flips = 0; flips < 3; ++flips) {
      bytes[size_t(rng() % bytes.size())] = char(byte(rng));
    }
    tryPicture(bytes);
  }
  // The untouched picture must load. Otherwise every attempt above could have failed to load and
  // skipped the grid check.
  EXPECT_TRUE(tryPicture(good));
}

struct SettingsCase {
  const char* what;
  std::string bytes;
  uint16_t width, height;
  uint8_t mode, blood;
};

// The layout is little-endian width, little-endian height, mode, then blood. For example 00 04
// gives 1024 and 84 03 gives 900. Five bytes fall back to every default rather than reading part
// of the record. Bytes after the sixth are ignored, and a missing file also gives the defaults.
TEST(SettingsFile, ReadsSixBytesAndFallsBackWhenShort) {
  const SettingsCase cases[] = {
      {"empty", "", 800, 600, 0, 1},
      {"five bytes", std::string("\x00\x04\x00\x03\x20", 5), 800, 600, 0, 1},
      {"six bytes", std::string("\x00\x04\x00\x03\x20\x00", 6), 1024, 768, 32, 0},
      {"odd values", std::string("\x40\x06\x84\x03\x07\x02", 6), 1600, 900, 7, 2},
      {"longer file", std::string("\x20\x03\x58\x02\x00\x01\xFF\xFF", 8), 800, 600, 0, 1},
  };
  for (const auto& c : cases) {
    const Settings s = ParseSettings(c.bytes);
    EXPECT_EQ(s.width, c.width) << c.what;
    EXPECT_EQ(s.height, c.height) << c.what;
    EXPECT_EQ(s.mode, c.mode) << c.what;
    EXPECT_EQ(s.blood, c.blood) << c.what;
  }
  const Settings missing = ReadSettings("/nonexistent/Config.cfg");
  EXPECT_EQ(missing.width, 800);
  EXPECT_EQ(missing.blood, 1);
}

// 1366 is 0x0556 and 768 is 0x0300, so the file must hold 56 05 00 03 followed by the mode and
// blood bytes.
TEST(SettingsFile, WritesExactlySixLittleEndianBytes) {
  const qtest::GameFolder folder;
  const std::string path = folder.Path() + "/Config.cfg";
  Settings s;
  s.width = 1366;
  s.height = 768;
  s.mode = 32;
  s.blood = 0;
  ASSERT_TRUE(WriteSettings(path, s));
  EXPECT_EQ(qtest::ReadBytes(path), std::string("\x56\x05\x00\x03\x20\x00", 6));
  fs::remove(path);
  // With a directory at that path the write cannot open the file, and WriteSettings must return
  // false.
  fs::create_directory(path);  // a folder in its place cannot be written
  EXPECT_FALSE(WriteSettings(path, s));
}

}  // namespace
