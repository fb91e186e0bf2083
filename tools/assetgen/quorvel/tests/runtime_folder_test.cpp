// What the build put into quorvel's run folder: every file the game opens, under its exact
// name, in the form the game reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "assetgen.h"
#include "enemy_sprites.h"
#include "level_files.h"
#include "read_png.h"
#include "turret_sprites.h"

namespace quorvel_assets {
namespace {

// Builds a path inside the game's run folder from the build-time QUORVEL_RUN_DIR, so every test
// reads the files the build actually placed there and not the generator's sources.
std::string RunFile(const std::string& name) { return std::string(QUORVEL_RUN_DIR) + "/" + name; }

// The pixels are packed ARGB words, so alpha is the top byte: 0x80FFFFFF gives 128.
int Alpha(uint32_t p) { return int(p >> 24); }
// The threshold is strictly above half, so alpha 128 (0x80) still counts as clear and 129 counts
// as solid; every pixel count in this file uses this split.
bool Opaque(uint32_t p) { return Alpha(p) > 128; }

TEST(RuntimeFolder, SettingsAreWindowed800x600WithBlood) {
  // The string is built with an explicit length of 6 because it holds a zero byte, which a plain
  // literal would end at; the file must match these six bytes exactly, with nothing after them.
  EXPECT_EQ(assetgen::ReadFile(RunFile("Config.cfg")), std::string("\x20\x03\x58\x02\x00\x01", 6));
}

TEST(RuntimeFolder, FontIsTheDejaVuCopyWithItsLicence) {
  // The font in the run folder must be a byte-for-byte copy of the configured font file, under the
  // name the game opens.
  EXPECT_EQ(assetgen::ReadFile(RunFile("Fonts/Alexis 3D.ttf")), assetgen::ReadFile(QUORVEL_FONT_FILE));
  // Only a known phrase from the licence text is searched for, so the licence file may carry more
  // text around it.
  EXPECT_NE(assetgen::ReadFile(RunFile("Fonts/LICENSE-DejaVu.txt")).find("Bitstream Vera"), std::string::npos);
}

TEST(RuntimeFolder, EveryPngIsPlainEightBitWithoutColourChunks) {
  std::vector<std::string> files = {"gfx/Gegner.png", "gfx/GegnerR.png", "Maps/Level/Level1.png",
                                    "Maps/Level/Level2.png"};
  // One picture per turret kind, numbered from 1, so adding a kind adds its file to this check.
  for (int k = 1; k <= kTurretKinds; ++k) files.push_back("gfx/Tower/Geschuetz" + std::to_string(k) + ".png");
  for (const std::string& f : files) {
    const assetgen::ReadPicture pic = assetgen::ReadPng(RunFile(f));
    EXPECT_EQ(pic.bitDepth, 8) << f;
    EXPECT_TRUE(pic.colorType == assetgen::kPngRgba || pic.colorType == assetgen::kPngRgb) << f;
    // Files carrying any of these four colour-handling chunks fail, naming both the file and the
    // chunk.
    for (const std::string& chunk : assetgen::PngChunks(RunFile(f)))
      EXPECT_TRUE(chunk != "gAMA" && chunk != "sRGB" && chunk != "iCCP" && chunk != "cHRM") << f << " " << chunk;
  }
}

// Google Test builds a new fixture for each test, so both sheets are read again for every test
// below.
class EnemySheets : public ::testing::Test {
 protected:
  assetgen::ReadPicture left = assetgen::ReadPng(RunFile("gfx/Gegner.png"));
  assetgen::ReadPicture right = assetgen::ReadPng(RunFile("gfx/GegnerR.png"));
  // Counts opaque pixels in one frame's column strip, over rows y0 up to but not including y1;
  // frame f covers x from f*kEnemyFrameWidth to (f+1)*kEnemyFrameWidth-1.
  int OpaqueIn(const assetgen::Bitmap& b, int frame, int y0, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = frame * kEnemyFrameWidth; x < (frame + 1) * kEnemyFrameWidth; ++x) n += Opaque(b.at(x, y));
    return n;
  }
};

TEST_F(EnemySheets, EightFramesOf32x48WithAlpha) {
  for (const assetgen::ReadPicture* p : {&left, &right}) {
    EXPECT_EQ(p->colorType, assetgen::kPngRgba);
    EXPECT_EQ(p->bitmap.width, kEnemyFrameWidth * kEnemyFrames);
    EXPECT_EQ(p->bitmap.height, kEnemyFrameHeight);
    // Every frame, not just the sheet as a whole, needs more than 300 opaque pixels, so an empty
    // frame is caught.
    for (int f = 0; f < kEnemyFrames; ++f) EXPECT_GT(OpaqueIn(p->bitmap, f, 0, kEnemyFrameHeight), 300) << f;
    // Transparent around the creature, so the level shows through.
    EXPECT_EQ(Alpha(p->bitmap.at(0, 0)), 0);
  }
}

TEST_F(EnemySheets, DrawnInGreysSoThatTheTintShows) {
  // Only the right sheet's colours are checked; the left sheet is compared on alpha alone. Fully
  // clear pixels are skipped because their colour never shows.
  for (uint32_t p : right.bitmap.argb) {
    if (Alpha(p) == 0) continue;
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // A spread of at most 1 between channels lets rounding pass; ASSERT stops at the first
    // coloured pixel and does not report thousands of them.
    ASSERT_LE(std::max({r, g, b}) - std::min({r, g, b}), 1) << std::hex << p;
  }
  // Mostly light, so that the tint is not swallowed.
  int light = 0, opaque = 0;
  for (uint32_t p : right.bitmap.argb)
    if (Opaque(p)) ++opaque, light += ((p >> 8) & 0xFF) > 160;
  // More than half of the opaque pixels must be light: 100 opaque pixels need at least 51 light
  // ones.
  EXPECT_GT(light * 2, opaque);
}

TEST_F(EnemySheets, LeftSheetMirrorsTheRightOneFrameByFrame) {
  for (int f = 0; f < kEnemyFrames; ++f)
    for (int y = 0; y < kEnemyFrameHeight; ++y)
      for (int x = 0; x < kEnemyFrameWidth; ++x) {
        // Pixel x of a left frame is compared with pixel kEnemyFrameWidth-1-x of the same right
        // frame, so column 0 meets the last column and the frames stay in place.
        const int base = f * kEnemyFrameWidth;
        // Anti-aliasing may round a little differently on the mirrored side.
        ASSERT_NEAR(Alpha(left.bitmap.at(base + x, y)), Alpha(right.bitmap.at(base + kEnemyFrameWidth - 1 - x, y)), 8)
            << "frame " << f << " at " << x << "," << y;
      }
}

TEST_F(EnemySheets, WalkingFeetTouchTheFloorAndTheAirFrameDiffers) {
  // The body's bottom edge is the floor: walking frames stand on the last rows.
  for (int f = 1; f <= 7; ++f) EXPECT_GT(OpaqueIn(right.bitmap, f, 44, 48), 5) << f;
  int differing = 0;
  for (int y = 0; y < kEnemyFrameHeight; ++y)
    for (int x = 0; x < kEnemyFrameWidth; ++x)
      differing += Opaque(right.bitmap.at(x, y)) != Opaque(right.bitmap.at(kEnemyFrameWidth + x, y));
  EXPECT_GT(differing, 40);
  // The walk cycle moves: neighbouring frames differ.
  for (int f = 1; f < 6; ++f) {
    int changed = 0;
    for (int y = 0; y < kEnemyFrameHeight; ++y)
      for (int x = 0; x < kEnemyFrameWidth; ++x)
        changed += right.bitmap.at(f * kEnemyFrameWidth + x, y) != right.bitmap.at((f + 1) * kEnemyFrameWidth + x, y);
    EXPECT_GT(changed, 20) << "frames " << f << " and " << f + 1;
  }
}

TEST(Turrets, GrowFromKindOneToFiveWithTheBarrelPointingLeft) {
  // Both start at 0, so kind 1 passes the width and mass checks as long as it has any opaque
  // pixel.
  int lastSize = 0, lastMass = 0;
  for (int k = 1; k <= kTurretKinds; ++k) {
    const assetgen::ReadPicture pic = assetgen::ReadPng(RunFile("gfx/Tower/Geschuetz" + std::to_string(k) + ".png"));
    const assetgen::Bitmap& b = pic.bitmap;
    EXPECT_EQ(pic.colorType, assetgen::kPngRgba);
    EXPECT_LE(b.height, 40) << k;
    // Width may stay the same from one kind to the next, but the opaque mass must grow strictly.
    EXPECT_GE(b.width, lastSize) << k;
    lastSize = b.width;
    const int mass = int(std::count_if(b.argb.begin(), b.argb.end(), Opaque));
    EXPECT_GT(mass, lastMass) << "kind " << k << " is not bigger than kind " << k - 1;
    lastMass = mass;
    // Barrels: the rows around the centre reach the left edge.
    const int cy = b.height / 2;
    int leftmost = b.width;
    // Scans 17 rows around the middle; for a 32-pixel picture, cy is 16 and rows 8 to 24 are
    // scanned.
    for (int y = cy - 8; y <= cy + 8; ++y)
      for (int x = 0; x < b.width; ++x)
        if (Opaque(b.at(x, y))) leftmost = std::min(leftmost, x);
    EXPECT_LE(leftmost, 2) << k;
    EXPECT_EQ(Alpha(b.at(0, 0)), 0) << k;
  }
}

// The parameter is a level name, used both for the text source and for the compiled files.
class CompiledLevel : public ::testing::TestWithParam<const char*> {};

TEST_P(CompiledLevel, MatchesItsTextSourceCellForCellAndByteForByte) {
  Level level;
  std::string error;
  ASSERT_TRUE(ParseLevel(assetgen::ReadFile(std::string(QUORVEL_DATA_DIR) + "/" + GetParam() + ".txt"), level, error));
  const std::string base = RunFile(std::string("Maps/Level/") + GetParam());
  const assetgen::ReadPicture pic = assetgen::ReadPng(base + ".png");
  // One pixel per cell: the picture's size must equal the level's columns and rows, or the next
  // comparison is meaningless.
  ASSERT_EQ(pic.bitmap.width, level.columns);
  ASSERT_EQ(pic.bitmap.height, level.rows);
  EXPECT_EQ(pic.bitmap.argb, CellImage(level).argb);
  const std::string map = assetgen::ReadFile(base + ".Map");
  EXPECT_EQ(map, MapFileBytes(level));
  // The size must be 8 plus a whole number of 9-byte blocks, and at least 17 means at least one
  // block.
  EXPECT_EQ((map.size() - 8) % 9, 0u);
  EXPECT_GE(map.size(), 17u);
}

INSTANTIATE_TEST_SUITE_P(Levels, CompiledLevel, ::testing::Values("Level1", "Level2"));

}  // namespace
}  // namespace quorvel_assets
