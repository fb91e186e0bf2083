// The generated pictures have the sizes the game cuts them by, and the picking silhouettes
// cover the map so that every point on it belongs to exactly one tile.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string kRun = VOLTLINE_RUN_DIR;

struct Picture {
  int width = 0, height = 0;
  bool rgba8 = false;
  std::vector<uint32_t> argb;
  uint32_t At(int x, int y) const { return argb[size_t(y) * size_t(width) + size_t(x)]; }
  int Alpha(int x, int y) const { return int(At(x, y) >> 24); }
};

Picture ReadPng(const std::string& path) {
  Picture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << "cannot read " << path;
    return picture;
  }
  picture.rgba8 = image.format == PNG_FORMAT_RGBA;
  image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  picture.width = int(image.width);
  picture.height = int(image.height);
  picture.argb.resize(size_t(image.width) * image.height);
  png_image_finish_read(&image, nullptr, picture.argb.data(), 0, nullptr);
  return picture;
}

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
  EXPECT_TRUE(p.rgba8);
  EXPECT_EQ(p.width, GetParam().width);
  EXPECT_EQ(p.height, GetParam().height);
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
  const int columns = p.width / 64;
  ASSERT_GE(columns * (p.height / 64), frames);
  for (int f = 0; f < frames; ++f) {
    int opaque = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) opaque += p.Alpha((f % columns) * 64 + x, (f / columns) * 64 + y) > 128;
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
  ASSERT_EQ(white_.width, 512);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      const uint32_t p = white_.At(x, y);
      ASSERT_TRUE(p == 0xFFFFFFFFu || (p >> 24) == 0) << x << "," << y;
      ASSERT_EQ(p >> 24, white_.At(x % 64, y % 64) >> 24) << "frame silhouettes differ at " << x << "," << y;
    }
}

// Lays the silhouette at every tile's place, as the game's picking picture does, and counts
// how many tiles claim each pixel of the playfield.
TEST_F(TileSets, SilhouettesCoverThePlayfieldOnceEach) {
  ASSERT_EQ(white_.width, 512);
  std::vector<int> claims(1024 * 768, 0);
  for (int row = 0; row < 50; ++row)
    for (int column = 0; column < 13; ++column) {
      const int left = column * 64 + (row % 2) * 32 - 32, top = row * 16 - 41;
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          const int sx = left + x, sy = top + y;
          if (sx >= 0 && sx < 1024 && sy >= 0 && sy < 768 && white_.Alpha(x, y) == 255) ++claims[size_t(sy * 1024 + sx)];
        }
    }
  // The map reaches to x = 800, where clicks stop reaching it.
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 800; ++x) ASSERT_EQ(claims[size_t(y * 1024 + x)], 1) << x << "," << y;
}

TEST_F(TileSets, GroundIsOpaqueWhereverTheTileCanBePicked) {
  ASSERT_EQ(tiles_.width, 512);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x)
      if (white_.Alpha(x % 64, y % 64) == 255) {
        ASSERT_EQ(tiles_.Alpha(x, y), 255) << "tile " << (y / 64) * 8 + x / 64;
      }
}

// The game scales the ring by range / 13: at its widest it must reach about 13 pixels.
TEST(ShockRing, WidestFrameReachesThirteenPixels) {
  const Picture p = ReadPng(kRun + "/gfx/shock.png");
  ASSERT_EQ(p.width, 512);
  double reach = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (p.Alpha(7 * 64 + x, y) > 64) reach = std::max(reach, std::hypot(x + 0.5 - 32, y + 0.5 - 32));
  EXPECT_GT(reach, 11.5);
  EXPECT_LT(reach, 15.5);
}

}  // namespace
