// Pixmaps: exact loading, creation, pixel access and grabbing the back buffer.
#include <chrono>
#include <climits>
#include <cstdint>
#include <string>

#include "render_test_util.h"
#include "watched_child.h"

using namespace platform;
using rtest::TempPath;

namespace {

// Loads a 3 x 2 RGB picture, whose pixels all come back with alpha 255 and so must equal the
// written words exactly, then a 2 x 2 RGBA one whose alphas of 0, 0x7F and 0x01 must come back
// with their colour bytes unchanged.
TEST(Pixmaps, LoadKeepsExactArgbWithAlpha255WithoutAnAlphaChannel) {
  std::vector<uint32_t> px = {0xFF000000, 0xFF0A0B0C, 0xFFFFFFFF, 0xFF7F8081, 0xFF000001, 0xFF102030};
  rtest::WritePng(TempPath("exact.png"), 3, 2, px, PNG_COLOR_TYPE_RGB);
  Pixmap p = LoadPixmap(TempPath("exact.png"));
  ASSERT_TRUE(p);
  EXPECT_EQ(PixmapWidth(p), 3);
  EXPECT_EQ(PixmapHeight(p), 2);
  // The index runs row by row: i % 3 is the column and i / 3 the row, the y * w + x order WritePng
  // reads the pixels in.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ReadPixel(p, i % 3, i / 3), px[i]);
  std::vector<uint32_t> pxa = {0x00000000, 0x7F0A0B0C, 0x01FFFFFF, 0xFF000000};
  rtest::WritePng(TempPath("exacta.png"), 2, 2, pxa, PNG_COLOR_TYPE_RGB_ALPHA);
  Pixmap a = LoadPixmap(TempPath("exacta.png"));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(a.Read(i % 2, i / 2), pxa[i]);
}

// A new pixmap starts at 0, and copies share their pixels, so a write through `copy` shows in `p`;
// a width of 0 gives a null pixmap.
TEST(Pixmaps, CreateWriteReadAndSharedCopies) {
  Pixmap p = CreatePixmap(4, 3);
  ASSERT_TRUE(p);
  EXPECT_EQ(p.Read(3, 2), 0u);
  Pixmap copy = p;
  WritePixel(copy, 3, 2, 0x12345678);
  EXPECT_EQ(ReadPixel(p, 3, 2), 0x12345678u);
  EXPECT_FALSE(CreatePixmap(0, 5));
}

// A failed load keeps its error text and path, and reading from it ends the process with code 1
// and a message naming the file; a read or write outside the pixmap ends it with "outside".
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
  // On the 200 x 150 display each unit is 2 pixels, so the 5 x 5 rectangle at 10 covers pixels
  // 20..29; a grab from 18 puts them at 2..11, leaving 1 and 12 in the background.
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

// A rectangle reaching past either end of an int reads the part on the display and leaves the
// rest transparent, as one nearer the display does.
TEST_F(Grab, RectanglesNearTheEndsOfAnIntReadWhatLiesOnTheDisplay) {
  Clear(10, 20, 30);
  SetBlend(SOLIDBLEND);
  SetColor(200, 100, 50);
  DrawRect(0, 0, 7, 5);
  DrawRect(193, 146, 7, 4);
  const Pixmap screen = GrabPixmap(0, 0, width_, height_);
  ASSERT_TRUE(screen);
  struct Case {
    int x, y, w, h;
  } const kCases[] = {
      {INT_MAX - 5, 0, 10, 10}, {0, INT_MAX - 5, 10, 10},   {INT_MAX, INT_MAX, 1, 1},
      {INT_MAX - 1, 3, 2, 2},   {INT_MIN, 0, 10, 10},       {0, INT_MIN, 3, 3},
      {INT_MIN, INT_MIN, 4, 4}, {-5, -3, 10, 10},           {195, 145, 10, 10},
      {-3, 140, 20, 20},        {INT_MIN + 1, -1, 1000, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.w) +
                 " x " + std::to_string(c.h));
    const Pixmap grab = GrabPixmap(c.x, c.y, c.w, c.h);
    ASSERT_TRUE(grab) << grab.Error();
    ASSERT_EQ(grab.Width(), c.w);
    ASSERT_EQ(grab.Height(), c.h);
    for (int j = 0; j < c.h; ++j) {
      for (int i = 0; i < c.w; ++i) {
        // Worked in 64 bits, so that INT_MAX - 5 plus i cannot overflow.
        const int64_t x = int64_t{c.x} + i, y = int64_t{c.y} + j;
        const bool on = x >= 0 && y >= 0 && x < width_ && y < height_;
        const uint32_t wanted = on ? screen.Read(int(x), int(y)) : 0u;
        ASSERT_EQ(grab.Read(i, j), wanted) << i << ", " << j;
      }
    }
  }
  // Rows of four bytes a pixel whose length leaves an int are refused, before taking memory.
  const rtest::Watched wide = rtest::RunWatched(
      [] {
        // INT_MAX / 4 + 1 is 536870912 pixels, whose 4 bytes each make 2147483648 bytes, one more
        // than INT_MAX.
        const Pixmap grab = GrabPixmap(0, 0, INT_MAX / 4 + 1, 1);
        return !grab && grab.Error().find("wider than") != std::string::npos;
      },
      64 * 1024, std::chrono::seconds(8));
  EXPECT_TRUE(wide.finished) << wide.failure;
}

TEST(GrabWithoutDisplay, GivesANullPixmap) {
  // With no display open, a grab gives a null pixmap.
  CloseDisplay();
  EXPECT_FALSE(GrabPixmap(0, 0, 4, 4));
}

}  // namespace
