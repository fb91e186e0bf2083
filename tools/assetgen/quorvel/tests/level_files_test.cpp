// The runtime form of a level: the .Map bytes and the cell image colours the game matches.
#include <gtest/gtest.h>

#include "level_files.h"

namespace quorvel_assets {
namespace {

Level TwoByTwo() {
  Level level;
  level.columns = 2;
  level.rows = 2;
  level.cells = {Cell::Solid, Cell::Air, Cell::Green, Cell::Red};
  return level;
}

TEST(MapFile, HeaderThenNineBytesPerFieldLittleEndian) {
  Level level = TwoByTwo();
  level.startMoney = 300;
  level.firstWaveSeconds = 25;
  level.betweenWavesSeconds = 10;
  level.fields = {{3, 6, 1, 2, 4}};
  const std::string bytes = MapFileBytes(level);
  EXPECT_EQ(bytes, std::string("\x2c\x01\x00\x00" "\x19\x00" "\x0a\x00"
                               "\x03\x00\x06\x00\x01\x00\x02\x00\x04", 17));

  level.fields.push_back({300, 0, 65535, 1, 6});
  const std::string two = MapFileBytes(level);
  ASSERT_EQ(two.size(), 8u + 2 * 9);
  EXPECT_EQ(two.substr(17), std::string("\x2c\x01\x00\x00\xff\xff\x01\x00\x06", 9));
}

TEST(MapFile, NegativeMoneyIsTwosComplement) {
  Level level = TwoByTwo();
  level.startMoney = -2;
  level.fields = {{0, 0, 1, 1, 2}};
  EXPECT_EQ(MapFileBytes(level).substr(0, 4), std::string("\xfe\xff\xff\xff", 4));
}

TEST(CellImage, OnePixelPerCellInTheExactColours) {
  const assetgen::Bitmap image = CellImage(TwoByTwo());
  ASSERT_EQ(image.width, 2);
  ASSERT_EQ(image.height, 2);
  EXPECT_EQ(image.at(0, 0), 0xFF000000u);
  EXPECT_EQ(image.at(1, 0), kAirPixel);
  EXPECT_EQ(image.at(0, 1), 0xFF00FF00u);
  EXPECT_EQ(image.at(1, 1), 0xFFFF0000u);
  // Air must not collide with any colour the game gives a meaning to.
  for (uint32_t meaningful : {kSolidPixel, kGreenPixel, kRedPixel}) EXPECT_NE(kAirPixel, meaningful);
}

}  // namespace
}  // namespace quorvel_assets
