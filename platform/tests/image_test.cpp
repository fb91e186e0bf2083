// Images: PNG loading (masking, exact values), frames, handles, drawing transforms, failures and
// life across display reopening.
#include <sys/stat.h>

#include <algorithm>

#include <chrono>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "render_test_util.h"
#include "watched_child.h"

using namespace platform;
using rtest::TempPath;
using rtest::WritePng;

namespace {

// The fixture adds nothing to DisplayTest.
class Images : public rtest::DisplayTest {};

TEST_F(Images, PureBlackIsTransparentOnlyWithoutAnAlphaChannel) {
  // Black and near-black sit on the top row and white and black on the bottom; the picture is
  // saved once without alpha and once with it.
  std::vector<uint32_t> px = {0xFF000000, 0xFF010000, 0xFFFFFFFF, 0xFF000000};
  WritePng(TempPath("rgb.png"), 2, 2, px, PNG_COLOR_TYPE_RGB);
  WritePng(TempPath("rgba.png"), 2, 2, px, PNG_COLOR_TYPE_RGB_ALPHA);
  Clear(0, 0, 200);
  SetBlend(ALPHABLEND);
  Image rgb = LoadImage(TempPath("rgb.png"));
  Image rgba = LoadImage(TempPath("rgba.png"));
  ASSERT_TRUE(rgb);
  ASSERT_TRUE(rgba);
  DrawImage(rgb, 10, 10);
  DrawImage(rgba, 20, 10);
  // The masked black lets the blue clear of 200 (0xC8) show through. The near-black (1, 0, 0) is
  // kept, so only an RGB of exactly zero is masked.
  EXPECT_EQ(Pixel(10, 10), 0xFF0000C8u);  // masked
  EXPECT_EQ(Pixel(11, 10), 0xFF010000u);  // nearly black stays
  EXPECT_EQ(Pixel(11, 11), 0xFF0000C8u);
  EXPECT_EQ(Pixel(20, 10), 0xFF000000u);  // opaque black in a picture with alpha stays
  // Without the mask flag black stays.
  DrawImage(LoadImage(TempPath("rgb.png"), FILTEREDIMAGE), 30, 10);
  EXPECT_EQ(Pixel(30, 10), 0xFF000000u);
}

TEST_F(Images, FramesAreCutRowByRowFromTheFirstCell) {
  // A 3 x 2 sheet of 4 x 4 cells; cell i has red = 10 * (i + 1).
  std::vector<uint32_t> px(12 * 8);
  // The cell index is (y / 4) * 3 + x / 4, counted row by row; pixel (5, 6), for example, is in
  // cell 1 * 3 + 1 = 4, with red 50.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) px[y * 12 + x] = 0xFF000000u | ((10u * ((y / 4) * 3 + x / 4 + 1)) << 16);
  WritePng(TempPath("sheet.png"), 12, 8, px, PNG_COLOR_TYPE_RGB);
  // Loading starts at cell 2 and takes 3 frames, so frames 0..2 are cells 2, 3 and 4, with red 30,
  // 40 and 50 (0x1E, 0x28, 0x32); cell 3 wraps to the second row.
  Image anim = LoadAnimImage(TempPath("sheet.png"), 4, 4, 2, 3);
  ASSERT_TRUE(anim);
  EXPECT_EQ(anim.Frames(), 3);
  EXPECT_EQ(ImageWidth(anim), 4);
  EXPECT_EQ(ImageHeight(anim), 4);
  Clear(0, 0, 0);
  SetBlend(ALPHABLEND);
  for (int f = 0; f < 3; ++f) DrawImage(anim, 10 + 10 * f, 10, f);
  EXPECT_EQ(Pixel(11, 11), 0xFF1E0000u);  // cell 2
  EXPECT_EQ(Pixel(21, 11), 0xFF280000u);  // cell 3: second row, first column
  EXPECT_EQ(Pixel(31, 11), 0xFF320000u);  // cell 4
  // Starting at cell 2, five frames would need cells up to 6, but the sheet has only cells 0..5,
  // so the load is refused with an error.
  Image tooMany = LoadAnimImage(TempPath("sheet.png"), 4, 4, 2, 5);
  EXPECT_FALSE(tooMany);
  EXPECT_FALSE(tooMany.Error().empty());
  // Drawing frame 3 of a three-frame image ends the process with code 1 and a message naming the
  // frame.
  EXPECT_EXIT(DrawImage(anim, 0, 0, 3), ::testing::ExitedWithCode(1), "frame 3");
}

// Frames and cells counted past the end of an int are refused with a reason, at once and without
// taking memory for them.
TEST_F(Images, FramesAndCellsPastAnIntAreRefusedWithAReason) {
  // An 8 x 8 picture holds four 4 x 4 cells.
  WritePng(TempPath("cells.png"), 8, 8, std::vector<uint32_t>(64, 0xFF102030u));
  struct Case {
    const char* name;
    std::function<Image()> load;
    const char* reason;
  } const kCases[] = {
      {"two frames each half an int wide", [] { return CreateImage(INT_MAX / 2 + 1, 1, 2); },
       "too wide"},
      {"32768 frames 65536 wide", [] { return CreateImage(65536, 1, 32768); }, "too wide"},
      {"the cell after the last an int counts",
       [] { return LoadAnimImage(TempPath("cells.png"), 4, 4, INT_MAX, 1); }, "2147483648 cells"},
      {"as many cells again",
       [] { return LoadAnimImage(TempPath("cells.png"), 4, 4, INT_MAX - 1, INT_MAX); },
       "4294967293 cells"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each load runs inside rtest::RunWatched with the limits passed below; the case is checked
    // through watched.finished, and watched.failure is printed when it is false.
    const rtest::Watched watched = rtest::RunWatched(
        [&] {
          const Image image = c.load();
          return !image && image.Error().find(c.reason) != std::string::npos;
        },
        64 * 1024, std::chrono::seconds(8));
    EXPECT_TRUE(watched.finished) << watched.failure;
  }
}

TEST_F(Images, HandlesAndAutoMidHandle) {
  WritePng(TempPath("w10x6.png"), 10, 6, std::vector<uint32_t>(60, 0xFFFFFFFF));
  Image plain = LoadImage(TempPath("w10x6.png"));
  EXPECT_EQ(ImageHandleX(plain), 0);
  // AutoMidHandle applies to images loaded or created while it is on. The 10 x 6 picture gets
  // handle (5, 3), and the created 7 x 4 image gets 3.5, which is half its width, not rounded.
  AutoMidHandle(true);
  Image mid = LoadImage(TempPath("w10x6.png"));
  Image created = CreateImage(7, 4);
  AutoMidHandle(false);
  EXPECT_EQ(ImageHandleX(mid), 5);
  EXPECT_EQ(ImageHandleY(mid), 3);
  EXPECT_EQ(ImageHandleX(created), 3.5);
  // With the handle at the bottom-right corner, drawing at (50, 50) covers x 40..49 and y 44..49.
  SetImageHandle(plain, 10, 6);
  EXPECT_EQ(ImageHandleX(plain), 10);
  Clear(0, 0, 0);
  SetBlend(ALPHABLEND);
  DrawImage(plain, 50, 50);  // bottom-right corner at (50, 50)
  EXPECT_EQ(Pixel(40, 44), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(49, 49), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(50, 50), 0xFF000000u);
  // The mid handle (5, 3) at (100, 100) covers x 95..104 and y 97..102.
  DrawImage(mid, 100, 100);
  EXPECT_EQ(Pixel(95, 97), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(104, 102), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(105, 100), 0xFF000000u);
  MidHandleImage(plain);
  EXPECT_EQ(ImageHandleY(plain), 3);
}

TEST_F(Images, RotationTurnsClockwiseAboutTheImageHandle) {
  Image bar = rtest::SolidImage(40, 10, 0xFFFFFFFF, 0);
  Clear(0, 0, 0);
  SetBlend(ALPHABLEND);
  // Turned 90 degrees clockwise about handle (0, 0) at (100, 50), the 40 x 10 bar runs down y
  // 50..89 and spreads left over x 90..99.
  SetRotation(90);
  DrawImage(bar, 100, 50);  // handle (0, 0): hangs down to the left of x = 100
  SetRotation(0);
  EXPECT_EQ(Pixel(95, 70), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(95, 88), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(120, 55), 0xFF000000u);
  EXPECT_EQ(Pixel(105, 70), 0xFF000000u);
  // About a centred handle, 90 degrees: 10 wide, 40 high around (50, 75).
  SetImageHandle(bar, 20, 5);
  // A turn of -270 degrees lands where +90 does, so about the centred handle the bar covers x
  // 45..54 and y 55..94.
  SetRotation(-270);
  DrawImage(bar, 50, 75);
  SetRotation(0);
  EXPECT_EQ(Pixel(50, 58), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(50, 92), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(60, 75), 0xFF000000u);
}

TEST_F(Images, ScaleAndDrawImageRectStretch) {
  Image sq = rtest::SolidImage(10, 10, 0xFFFFFFFF, 0);
  // The mid handle (5, 5) scaled by 2 x 3 sits at (50, 50), so the square covers x 40..59 and y
  // 35..64.
  MidHandleImage(sq);
  Clear(0, 0, 0);
  SetBlend(ALPHABLEND);
  SetScale(2, 3);
  DrawImage(sq, 50, 50);  // 20 x 30 centred on (50, 50)
  SetScale(1, 1);
  EXPECT_EQ(Pixel(40, 35), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(59, 64), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(60, 50), 0xFF000000u);
  EXPECT_EQ(Pixel(50, 65), 0xFF000000u);
  // With the handle back at (0, 0), the 30 x 5 rectangle starts at (100, 100) and covers x
  // 100..129 and y 100..104.
  SetImageHandle(sq, 0, 0);
  DrawImageRect(sq, 100, 100, 30, 5);
  EXPECT_EQ(Pixel(129, 104), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(130, 104), 0xFF000000u);
  EXPECT_EQ(Pixel(100, 105), 0xFF000000u);
  // Negative scale mirrors about the handle.
  SetScale(-1, 1);
  DrawImage(sq, 150, 120);
  SetScale(1, 1);
  EXPECT_EQ(Pixel(141, 121), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(151, 121), 0xFF000000u);
}

TEST_F(Images, PngValuesAreExactWithoutGammaCorrection) {
  // Each picture stores the same four pixels: one under a gamma of 0.7, one marked sRGB, one 16
  // bits deep under gamma 0.45, and one as a palette. Each must load back to exactly these values.
  std::vector<uint32_t> px = {0xFF102030, 0xFF808080, 0xFFF0E0D0, 0xFF010203};
  WritePng(TempPath("gamma.png"), 2, 2, px, PNG_COLOR_TYPE_RGB, 8, 0.7);
  WritePng(TempPath("srgb.png"), 2, 2, px, PNG_COLOR_TYPE_RGB, 8, 0, true);
  WritePng(TempPath("deep.png"), 2, 2, px, PNG_COLOR_TYPE_RGB, 16, 0.45);
  WritePng(TempPath("pal.png"), 2, 2, px, PNG_COLOR_TYPE_PALETTE);
  for (const char* name : {"gamma.png", "srgb.png", "deep.png", "pal.png"}) {
    Pixmap p = LoadPixmap(TempPath(name));
    ASSERT_TRUE(p) << name << ": " << p.Error();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.Read(i % 2, i / 2), px[i]) << name << " " << i;
  }
  // At 13 x 11, each of the seven Adam7 passes has pixels. The OR sets the alpha byte to at least
  // 1, so no pixel is fully transparent.
  std::vector<uint32_t> big(13 * 11);  // interlaced: every pass holds pixels
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint32_t>(i * 0x01F3A7B5u) | 0x01000000u;
  WritePng(TempPath("adam7.png"), 13, 11, big, PNG_COLOR_TYPE_RGB_ALPHA, 8, 0, false, true);
  Pixmap adam7 = LoadPixmap(TempPath("adam7.png"));
  ASSERT_TRUE(adam7);
  for (size_t i = 0; i < big.size(); ++i) EXPECT_EQ(adam7.Read(i % 13, i / 13), big[i]) << i;
  // Equal channels let grey-with-alpha round-trip exactly, alpha 0x80 and 0 included. Written
  // without alpha, the same grey loads opaque.
  std::vector<uint32_t> grey = {0xFF000000, 0xFF7F7F7F, 0x80FFFFFF, 0x00404040};
  WritePng(TempPath("grey.png"), 2, 2, grey, PNG_COLOR_TYPE_GRAY_ALPHA);
  Pixmap g = LoadPixmap(TempPath("grey.png"));
  ASSERT_TRUE(g);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.Read(i % 2, i / 2), grey[i]) << i;
  WritePng(TempPath("grey8.png"), 2, 2, grey, PNG_COLOR_TYPE_GRAY);
  EXPECT_EQ(LoadPixmap(TempPath("grey8.png")).Read(1, 0), 0xFF7F7F7Fu);
  // A palette picture with transparency counts as having alpha: black is not masked.
  std::vector<uint32_t> palA = {0xFF000000, 0x00FFFFFF, 0xFFFF0000, 0xFF000000};
  WritePng(TempPath("pala.png"), 2, 2, palA, PNG_COLOR_TYPE_PALETTE);
  Pixmap pa = LoadPixmap(TempPath("pala.png"));
  EXPECT_EQ(pa.Read(0, 0), 0xFF000000u);
  EXPECT_EQ(pa.Read(1, 0), 0x00FFFFFFu);
  // Drawn over blue (0, 0, 255), the palette black stays opaque black, and only the transparent
  // palette entry lets the blue show.
  Clear(0, 0, 255);
  SetBlend(ALPHABLEND);
  DrawImage(LoadImage(TempPath("pala.png")), 0, 0);
  EXPECT_EQ(Pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(Pixel(1, 0), 0xFF0000FFu);
}

TEST_F(Images, AMissingFileGivesANullImageAndDrawingItIsFatal) {
  // A failed load keeps the path and the reason. Drawing the image exits with code 1 and a message
  // naming the file and the system's "No such file" text, while a default Image reports that it
  // was never loaded.
  Image missing = LoadImage(TempPath("no-such-picture.png"));
  EXPECT_FALSE(missing);
  EXPECT_EQ(missing.Path(), TempPath("no-such-picture.png"));
  EXPECT_FALSE(missing.Error().empty());
  EXPECT_EQ(ImageWidth(missing), 0);
  EXPECT_EXIT(DrawImage(missing, 0, 0), ::testing::ExitedWithCode(1),
              "no-such-picture\\.png.*No such file");
  EXPECT_EXIT(DrawImage(Image(), 0, 0), ::testing::ExitedWithCode(1), "never loaded");
  EXPECT_FALSE(LoadImage(""));
  EXPECT_FALSE(LoadAnimImage(TempPath("no-such-picture.png"), 4, 4, 0, 1));
}

TEST_F(Images, BackslashPathsReachTheFile) {
  // Game data names pictures as "gfx\\name.png"; the loaders must find gfx/name.png.
  const std::string dir = TempPath("gfx");
  // The result is not checked, so the directory may already exist.
  mkdir(dir.c_str(), 0755);
  WritePng(dir + "/slash.png", 1, 1, {0xFF112233}, PNG_COLOR_TYPE_RGB);
  const std::string backslashed = TempPath("gfx\\slash.png");
  EXPECT_TRUE(LoadImage(backslashed)) << LoadImage(backslashed).Error();
  EXPECT_TRUE(LoadAnimImage(backslashed, 1, 1, 0, 1));
  Pixmap p = LoadPixmap(backslashed);
  ASSERT_TRUE(p) << p.Error();
  EXPECT_EQ(p.Read(0, 0), 0xFF112233u);
  // Fonts too ("Fonts\\name.ttf").
  std::string font;
  // The font bytes are copied into gfx so that the font loader is also reached through a
  // backslashed path.
  ASSERT_TRUE(LoadBytes(std::string(DEJAVU_DIR) + "/DejaVuSans.ttf", font));
  Stream out = WriteFile(dir + "/face.ttf");
  out.WriteString(font);
  out.Close();
  EXPECT_TRUE(LoadImageFont(TempPath("gfx\\face.ttf"), 12));
}

TEST(ImagesWithoutDisplay, LoadBeforeTheDisplayAndSurviveReopening) {
  // As in the font test, the display is closed before loading. Three reopenings at widths 100, 110
  // and 120 must each draw the early image's green.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  CloseDisplay();
  WritePng(TempPath("early.png"), 4, 4, std::vector<uint32_t>(16, 0xFF00FF00));
  Image early = LoadImage(TempPath("early.png"));
  ASSERT_TRUE(early);
  for (int round = 0; round < 3; ++round) {
    OpenDisplay(100 + round * 10, 80);
    SetBlend(ALPHABLEND);
    SetClsColor(0, 0, 0);
    Cls();
    DrawImage(early, 5, 5);
    EXPECT_EQ(GrabPixmap(6, 6, 1, 1).Read(0, 0), 0xFF00FF00u) << round;
    CloseDisplay();
  }
  DrawImage(early, 0, 0);  // no display: nothing happens
}

TEST_F(Images, CreateImageIsTransparentAndLoadImageFromPixmapKeepsValues) {
  // A created image is transparent in every frame, so drawing frame 2 leaves the clear of (9, 9,
  // 9).
  Image blank = CreateImage(8, 8, 3);
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank.Frames(), 3);
  EXPECT_EQ(ImageWidth(blank), 8);
  Clear(9, 9, 9);
  SetBlend(ALPHABLEND);
  DrawImage(blank, 0, 0, 2);
  EXPECT_EQ(Pixel(3, 3), 0xFF090909u);
  Pixmap pm = CreatePixmap(2, 1);
  pm.Write(0, 0, 0xFF000000);  // black stays: a pixmap has an alpha channel
  pm.Write(1, 0, 0xFF123456);
  // A pixmap counts as having alpha, so its opaque black is not masked when it becomes an image.
  Image fromPm = LoadImage(pm);
  DrawImage(fromPm, 10, 10);
  EXPECT_EQ(Pixel(10, 10), 0xFF000000u);
  EXPECT_EQ(Pixel(11, 10), 0xFF123456u);
}

// A picture redrawn every frame: what shows after UpdateImage is the new pixels, however it is
// drawn, whatever copies of the old ones were made before.
TEST_F(Images, UpdateImageShowsTheNewPixelsInEveryWayOfDrawing) {
  // Each way sets a blend mode, a uniform scale and a tint that stay in force for every draw in
  // that round, including the draw of the fresh comparison image.
  struct Way {
    const char* what;
    int blend;
    double scale;
    int r, g, b;
  };
  const Way ways[] = {
      {"as it is", ALPHABLEND, 1, 255, 255, 255},
      {"scaled", ALPHABLEND, 3, 255, 255, 255},
      {"scaled and tinted", ALPHABLEND, 2, 255, 128, 255},
      {"masked", MASKBLEND, 1, 255, 255, 255},
      {"unblended and scaled", SOLIDBLEND, 2, 255, 255, 255},
  };
  // Fills a 6 x 4 pixmap through its pixels container with one ARGB value.
  const auto solid = [](uint32_t argb) {
    Pixmap p = CreatePixmap(6, 4);
    std::fill(p.pixels->begin(), p.pixels->end(), argb);
    return p;
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    Image picture = LoadImage(solid(0xFF2040A0), FILTEREDIMAGE);
    SetBlend(way.blend);
    SetScale(way.scale, way.scale);
    SetColor(way.r, way.g, way.b);
    // The sample point (23, 22) is 3 and 2 pixels past the drawing point, inside the 6 x 4 picture
    // at every scale of 1 or more.
    const auto drawn = [&] {
      Clear(0, 0, 0);
      DrawImage(picture, 20, 20);
      return Pixel(23, 22);
    };
    // Drawn a few times first, so that copies of the old pixels are kept where they would be.
    for (int frame = 0; frame < 3; ++frame) drawn();
    const uint32_t before = drawn();
    UpdateImage(picture, solid(0xFF60C010));
    const uint32_t after = drawn();
    EXPECT_NE(after, before);
    // The updated picture must draw exactly like one freshly loaded from the new pixels, under the
    // same blend, scale and tint.
    Image fresh = LoadImage(solid(0xFF60C010), FILTEREDIMAGE);
    Clear(0, 0, 0);
    DrawImage(fresh, 20, 20);
    EXPECT_EQ(after, Pixel(23, 22)) << "the same as a picture loaded with them";
    // Scale and colour are reset each round so the next way, and later tests, start from 1 and
    // white.
    SetScale(1, 1);
    SetColor(255, 255, 255);
  }
  SetBlend(ALPHABLEND);
}

TEST_F(Images, UpdateImageRefusesAnotherSize) {
  // A pixmap of another size is fatal with exit code 1, and the message gives both sizes; a
  // default Image is refused as never loaded.
  Image picture = rtest::SolidImage(4, 4, 0xFFFFFFFF);
  EXPECT_EXIT(UpdateImage(picture, CreatePixmap(2, 4)), ::testing::ExitedWithCode(1),
              "UpdateImage: .* is 4 x 4, the pixmap 2 x 4");
  EXPECT_EXIT(UpdateImage(Image(), CreatePixmap(2, 4)), ::testing::ExitedWithCode(1),
              "never loaded");
}

}  // namespace
