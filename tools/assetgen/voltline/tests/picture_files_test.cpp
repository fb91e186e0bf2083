// The generated pictures have the sizes the game cuts them by, and the picking silhouettes
// cover the map so that every point on it belongs to exactly one tile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "read_png.h"
#include "staggered_grid.h"

namespace {

const std::string kRun = VOLTLINE_RUN_DIR;

using Picture = assetgen::ReadPicture;

Picture ReadPng(const std::string& path) {
  Picture picture = assetgen::ReadPng(path);
  if (picture.colorType < 0) ADD_FAILURE() << "cannot read " << path;
  return picture;
}

int Alpha(const Picture& p, int x, int y) { return int(p.bitmap.at(x, y) >> 24); }

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Size {
  const char* path;
  int width, height;
};

class FixedPicture : public testing::TestWithParam<Size> {};

TEST_P(FixedPicture, HasItsSizeAndEightBitRgba) {
  const Picture p = ReadPng(kRun + "/" + GetParam().path);
  EXPECT_EQ(p.colorType, assetgen::kPngRgba);
  EXPECT_EQ(p.bitDepth, 8);
  EXPECT_EQ(p.bitmap.width, GetParam().width);
  EXPECT_EQ(p.bitmap.height, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(
    Gfx, FixedPicture,
    testing::Values(Size{"gfx/tileset.png", 512, 512}, Size{"gfx/tilesetW.png", 512, 512},
                    Size{"gfx/menuimage.png", 640, 480}, Size{"gfx/GUI.png", 256, 768},
                    Size{"gfx/Level01.png", 256, 256}, Size{"gfx/Level02.png", 256, 256},
                    Size{"gfx/Level03.png", 256, 256}, Size{"gfx/LevelExit.png", 256, 64},
                    Size{"gfx/guntower_button.png", 64, 64}, Size{"gfx/shocktower_button.png", 64, 64},
                    Size{"gfx/teslatower_button.png", 64, 64}, Size{"gfx/smoke.png", 40, 10},
                    Size{"gfx/explosion.png", 80, 10}, Size{"gfx/shock.png", 512, 64}),
    [](const testing::TestParamInfo<Size>& info) {
      std::string name = info.param.path + 4;
      return name.substr(0, name.find('.'));
    });

// Every sheet a kind file names holds that file's frame count of 64 x 64 cells, and the
// frames the game shows are not blank.
class KindSheet : public testing::TestWithParam<const char*> {};

TEST_P(KindSheet, HoldsTheFramesItsKindFileNames) {
  const std::vector<std::string> kind = Lines(kRun + "/data/" + GetParam() + ".txt");
  ASSERT_GE(kind.size(), 2u);
  const Picture p = ReadPng(kRun + "/" + kind[0]);
  const int frames = std::stoi(kind[1]);
  const int columns = p.bitmap.width / 64;
  ASSERT_GE(columns * (p.bitmap.height / 64), frames);
  for (int f = 0; f < frames; ++f) {
    int opaque = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) opaque += Alpha(p, (f % columns) * 64 + x, (f / columns) * 64 + y) > 128;
    EXPECT_GT(opaque, 100) << GetParam() << " frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindSheet,
                         testing::Values("tank", "robot", "air1", "air2", "air3", "jeep", "guntower",
                                         "shocktower", "teslatower"));

class TileSets : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    white_ = ReadPng(kRun + "/gfx/tilesetW.png");
    tiles_ = ReadPng(kRun + "/gfx/tileset.png");
  }
  static Picture white_, tiles_;
};
Picture TileSets::white_, TileSets::tiles_;

TEST_F(TileSets, SilhouettesAreWhiteWithoutSoftEdgesAndAlike) {
  ASSERT_EQ(white_.bitmap.width, 512);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      const uint32_t p = white_.bitmap.at(x, y);
      ASSERT_TRUE(p == 0xFFFFFFFFu || (p >> 24) == 0) << x << "," << y;
      ASSERT_EQ(p >> 24, white_.bitmap.at(x % 64, y % 64) >> 24) << "frame silhouettes differ at " << x << "," << y;
    }
}

// Lays the silhouette at every tile's place, as the game's picking picture does, and counts
// how many tiles claim each pixel of the playfield.
TEST_F(TileSets, SilhouettesCoverThePlayfieldOnceEach) {
  ASSERT_EQ(white_.bitmap.width, 512);
  std::vector<int> claims(1024 * 768, 0);
  for (int row = 0; row < voltgen::kRows; ++row)
    for (int column = 0; column < voltgen::kColumns; ++column) {
      const int left = voltgen::TileToScreenX(column, row), top = voltgen::TileToScreenY(row);
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          const int sx = left + x, sy = top + y;
          const bool onScreen = sx >= 0 && sx < 1024 && sy >= 0 && sy < 768;
          if (onScreen && Alpha(white_, x, y) == 255) ++claims[size_t(sy * 1024 + sx)];
        }
    }
  // The map reaches to x = 800, where clicks stop reaching it.
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 800; ++x) ASSERT_EQ(claims[size_t(y * 1024 + x)], 1) << x << "," << y;
}

TEST_F(TileSets, GroundIsOpaqueWhereverTheTileCanBePicked) {
  ASSERT_EQ(tiles_.bitmap.width, 512);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x)
      if (Alpha(white_, x % 64, y % 64) == 255) {
        ASSERT_EQ(Alpha(tiles_, x, y), 255) << "tile " << (y / 64) * 8 + x / 64;
      }
}

// The game scales the ring by range / 13: at its widest it must reach about 13 pixels.
TEST(ShockRing, WidestFrameReachesThirteenPixels) {
  const Picture p = ReadPng(kRun + "/gfx/shock.png");
  ASSERT_EQ(p.bitmap.width, 512);
  double reach = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (Alpha(p, 7 * 64 + x, y) > 64) reach = std::max(reach, std::hypot(x + 0.5 - 32, y + 0.5 - 32));
  EXPECT_GT(reach, 11.5);
  EXPECT_LT(reach, 15.5);
}

}  // namespace
