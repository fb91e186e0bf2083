// Pixmaps: exact loading, creation, pixel access and grabbing the back buffer.
#include "render_test_util.h"

using namespace platform;
using rtest::TempPath;

namespace {

TEST(Pixmaps, LoadKeepsExactArgbWithAlpha255WithoutAnAlphaChannel) {
  std::vector<uint32_t> px = {0xFF000000, 0xFF0A0B0C, 0xFFFFFFFF, 0xFF7F8081, 0xFF000001, 0xFF102030};
  rtest::WritePng(TempPath("exact.png"), 3, 2, px, PNG_COLOR_TYPE_RGB);
  Pixmap p = LoadPixmap(TempPath("exact.png"));
  ASSERT_TRUE(p);
  EXPECT_EQ(PixmapWidth(p), 3);
  EXPECT_EQ(PixmapHeight(p), 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ReadPixel(p, i % 3, i / 3), px[i]);
  std::vector<uint32_t> pxa = {0x00000000, 0x7F0A0B0C, 0x01FFFFFF, 0xFF000000};
  rtest::WritePng(TempPath("exacta.png"), 2, 2, pxa, PNG_COLOR_TYPE_RGB_ALPHA);
  Pixmap a = LoadPixmap(TempPath("exacta.png"));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.Read(i % 2, i / 2), pxa[i]);
}

TEST(Pixmaps, CreateWriteReadAndSharedCopies) {
  Pixmap p = CreatePixmap(4, 3);
  ASSERT_TRUE(p);
  EXPECT_EQ(p.Read(3, 2), 0u);
  Pixmap copy = p;
  WritePixel(copy, 3, 2, 0x12345678);
  EXPECT_EQ(ReadPixel(p, 3, 2), 0x12345678u);
  EXPECT_FALSE(CreatePixmap(0, 5));
}

TEST(Pixmaps, FailuresAndOutOfRangeReads) {
  Pixmap missing = LoadPixmap(TempPath("nothing-here.png"));
  EXPECT_FALSE(missing);
  EXPECT_FALSE(missing.Error().empty());
  EXPECT_EQ(missing.Path(), TempPath("nothing-here.png"));
  EXPECT_EXIT(missing.Read(0, 0), ::testing::ExitedWithCode(1), "nothing-here\\.png");
  Pixmap p = CreatePixmap(2, 2);
  EXPECT_EXIT(p.Read(2, 0), ::testing::ExitedWithCode(1), "outside");
  EXPECT_EXIT(p.Write(0, -1, 0), ::testing::ExitedWithCode(1), "outside");
}

class Grab : public rtest::DisplayTest {};

TEST_F(Grab, GrabPixmapReadsTheBackBufferInDisplayPixels) {
  Clear(0, 0, 0);
  SetVirtualResolution(100, 75);  // twice the size per unit: the grab stays in display pixels
  SetBlend(SOLIDBLEND);
  SetColor(1, 2, 3);
  DrawRect(10, 10, 5, 5);  // display pixels 20..29
  Pixmap g = GrabPixmap(18, 18, 14, 14);
  ASSERT_TRUE(g);
  EXPECT_EQ(g.Width(), 14);
  EXPECT_EQ(g.Read(1, 1), 0xFF000000u);
  EXPECT_EQ(g.Read(2, 2), 0xFF010203u);
  EXPECT_EQ(g.Read(11, 11), 0xFF010203u);
  EXPECT_EQ(g.Read(12, 12), 0xFF000000u);
  // Partly outside the display: the outside part stays 0.
  Pixmap edge = GrabPixmap(195, 145, 10, 10);
  EXPECT_EQ(edge.Read(0, 0), 0xFF000000u);
  EXPECT_EQ(edge.Read(9, 9), 0u);
}

TEST(GrabWithoutDisplay, GivesANullPixmap) {
  CloseDisplay();
  EXPECT_FALSE(GrabPixmap(0, 0, 4, 4));
}

}  // namespace
