// Drawing state and primitives, checked by reading the back buffer of a headless display.
#include <cmath>

#include "internal.h"
#include "render_internal.h"
#include "render_test_util.h"

using namespace platform;
using rtest::Blue;
using rtest::Green;
using rtest::Red;

namespace {

// Base fixture for the tests below; they share the global drawing state, so several tests put
// colour, alpha, blend or clear colour back when they finish.
class Draw : public rtest::DisplayTest {};

TEST_F(Draw, OpenDisplayResetsTheDrawingState) {
  SetColor(1, 2, 3);
  SetAlpha(0.5);
  SetBlend(LIGHTBLEND);
  SetRotation(30);
  SetScale(2, 3);
  SetHandle(4, 5);
  SetVirtualResolution(10, 10);
  SetOrigin(6, 7);
  SetViewport(1, 1, 2, 2);
  // OpenDisplay is called after every setter has been moved off its default, so each later check
  // shows that reopening puts that setting back.
  OpenDisplay(120, 90);
  int r, g, b;
  GetColor(r, g, b);
  // A sum of 765 is 3 × 255, which only happens when all three channels are back at full white.
  EXPECT_EQ(r + g + b, 765);
  EXPECT_EQ(GetAlpha(), 1.0);
  EXPECT_EQ(GetBlend(), MASKBLEND);
  EXPECT_EQ(GetRotation(), 0.0);
  double sx, sy, hx, hy, ox, oy;
  GetScale(sx, sy);
  GetHandle(hx, hy);
  GetOrigin(ox, oy);
  EXPECT_EQ(sx, 1.0);
  EXPECT_EQ(sy, 1.0);
  EXPECT_EQ(hx + hy + ox + oy, 0.0);
  EXPECT_EQ(VirtualResolutionWidth(), 120);
  EXPECT_EQ(VirtualResolutionHeight(), 90);
  SetViewport(1, 1, 2, 2);
  SetVirtualResolution(800, 600);  // resets the viewport to the whole virtual screen
  int vx, vy, vw, vh;
  GetViewport(vx, vy, vw, vh);
  EXPECT_EQ(vw, 800);
  // Reopening at the same size must also drop the 800 × 600 viewport set just above. The display
  // size must match the new viewport.
  OpenDisplay(120, 90);
  GetViewport(vx, vy, vw, vh);
  EXPECT_EQ(vx, 0);
  EXPECT_EQ(vy, 0);
  EXPECT_EQ(vw, 120);
  EXPECT_EQ(vh, 90);
  EXPECT_EQ(DisplayWidth(), 120);
  EXPECT_EQ(DisplayHeight(), 90);
}

TEST_F(Draw, ColourAndAlphaAreClamped) {
  // Each channel is clamped to 0..255 separately, so the in-range 128 passes through unchanged.
  SetColor(-5, 300, 128);
  int r, g, b;
  GetColor(r, g, b);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g, 255);
  EXPECT_EQ(b, 128);
  SetAlpha(2);
  EXPECT_EQ(GetAlpha(), 1.0);
  SetAlpha(-1);
  EXPECT_EQ(GetAlpha(), 0.0);
  // An unknown blend value falls back to MASKBLEND instead of being stored.
  SetBlend(9);
  EXPECT_EQ(GetBlend(), MASKBLEND);
}

TEST_F(Draw, ClsFillsWithTheClearColour) {
  Clear(10, 20, 30);
  // Pixels read back as 0xAARRGGBB with alpha forced to FF: 10, 20, 30 become 0x0A, 0x14, 0x1E.
  EXPECT_EQ(Pixel(0, 0), 0xFF0A141Eu);
  EXPECT_EQ(Pixel(199, 149), 0xFF0A141Eu);
}

TEST_F(Draw, WhiteImageTimesColourGivesTheColourExactly) {
  Clear(0, 0, 0);
  Image white = rtest::SolidImage(8, 8, 0xFFFFFFFF);
  SetBlend(ALPHABLEND);
  // Small channel values (c up to 12, row 0, 7 … 49) catch any rounding in colour × texel. For
  // example, c = 12 and row = 49 must read exactly 0xFF0C3100.
  for (int c = 0; c < 13; ++c) {
    for (int row = 0; row < 50; row += 7) {
      SetColor(c, row, 0);
      DrawImage(white, c * 10, row);
      // The sample at +3, +3 lies inside the 8 × 8 image, away from its edges.
      EXPECT_EQ(Pixel(c * 10 + 3, row + 3), 0xFF000000u | (c << 16) | (row << 8));
    }
  }
  SetColor(200, 201, 202);
  DrawImage(white, 150, 100);
  // 200, 201, 202 are 0xC8, 0xC9, 0xCA: high values must come through white texels unchanged too.
  EXPECT_EQ(Pixel(152, 102), 0xFFC8C9CAu);
}

TEST_F(Draw, AlphaBlendMixesByOpacity) {
  Clear(0, 0, 200);
  SetBlend(ALPHABLEND);
  SetColor(255, 0, 0);
  SetAlpha(0.5);
  // Half-opaque red over blue 200 gives red 255 × 0.5 ≈ 128 and blue 200 × 0.5 = 100.
  DrawRect(10, 10, 10, 10);
  uint32_t p = Pixel(15, 15);
  EXPECT_NEAR(Red(p), 128, 2);
  EXPECT_NEAR(Blue(p), 100, 2);
  // Images: texel opacity times drawing opacity.
  Image half = rtest::SolidImage(4, 4, 0x80FFFFFF);
  SetAlpha(1);
  SetColor(255, 255, 255);
  // Texel alpha 0x80 is about 0.5, so white over blue 200 gives red ≈ 128 and blue 127.5 + 100 ≈
  // 228.
  DrawImage(half, 50, 50);
  p = Pixel(51, 51);
  EXPECT_NEAR(Red(p), 128, 2);
  EXPECT_NEAR(Blue(p), 228, 2);
}

TEST_F(Draw, LightBlendAdds) {
  Clear(100, 50, 0);
  SetBlend(LIGHTBLEND);
  SetColor(100, 100, 100);
  // Adding 100 to each channel of the clear colour (100, 50, 0) gives (200, 150, 100) = 0xC89664.
  DrawRect(0, 0, 10, 10);
  EXPECT_EQ(Pixel(5, 5), 0xFFC89664u);
  SetColor(255, 255, 255);
  SetAlpha(0.5);
  // Light blending adds texel × colour × alpha: 0x40 = 64, halved to 32. At (21, 21), outside the
  // first rect, red becomes 100 + 32 and blue 0 + 32.
  DrawImage(rtest::SolidImage(4, 4, 0xFF404040), 20, 20);
  uint32_t p = Pixel(21, 21);
  EXPECT_NEAR(Red(p), 132, 1);
  EXPECT_NEAR(Blue(p), 32, 1);
}

TEST_F(Draw, ShadeBlendMultiplies) {
  Clear(200, 100, 50);
  SetBlend(SHADEBLEND);
  SetColor(128, 255, 0);
  // Shade multiplies the screen by texel × colour / 255. Red: 200 × 128 / 255 ≈ 100. Green: 100 ×
  // 255 / 255 = 100. Blue: 50 × 0 = 0.
  DrawImage(rtest::SolidImage(4, 4, 0xFFFFFFFF), 10, 10);
  uint32_t p = Pixel(11, 11);
  EXPECT_NEAR(Red(p), 100, 1);
  EXPECT_EQ(Green(p), 100);
  EXPECT_EQ(Blue(p), 0);
  SetColor(255, 128, 255);
  // Rectangles shade by the colour alone: green 100 × 128 / 255 ≈ 50, while red and blue stay at
  // 200 and 50.
  DrawRect(30, 30, 5, 5);
  p = Pixel(31, 31);
  EXPECT_EQ(Red(p), 200);
  EXPECT_NEAR(Green(p), 50, 1);
  EXPECT_EQ(Blue(p), 50);
}

TEST_F(Draw, SolidBlendIgnoresOpacity) {
  Clear(0, 0, 0);
  SetBlend(SOLIDBLEND);
  // The texel's alpha byte is zero, yet SOLIDBLEND stores its colour fully opaque.
  DrawImage(rtest::SolidImage(4, 4, 0x000A141E), 10, 10);
  EXPECT_EQ(Pixel(11, 11), 0xFF0A141Eu);
  // The alpha of 0.1 is ignored too: 50, 60, 70 land as 0x32, 0x3C, 0x46.
  SetAlpha(0.1);
  SetColor(50, 60, 70);
  DrawRect(20, 20, 4, 4);
  EXPECT_EQ(Pixel(21, 21), 0xFF323C46u);
}

TEST_F(Draw, MaskBlendDropsTexelsBelowHalfOpacityAndDrawsTheRestOpaque) {
  Clear(0, 0, 255);
  Pixmap pm = CreatePixmap(2, 1);
  // The mask threshold sits between alpha 0x7F (127) and 0x80 (128). Pixel (10, 10) keeps the blue
  // clear colour, and pixel (11, 10) turns fully green.
  pm.Write(0, 0, 0x7FFF0000);  // just under half
  pm.Write(1, 0, 0x8000FF00);  // half: kept, opaque
  Image image = LoadImage(pm, 0);
  SetBlend(MASKBLEND);
  SetAlpha(0.3);  // ignored: kept texels are opaque
  DrawImage(image, 10, 10);
  EXPECT_EQ(Pixel(10, 10), 0xFF0000FFu);
  EXPECT_EQ(Pixel(11, 10), 0xFF00FF00u);
  // The same picture with alpha blending afterwards still mixes.
  SetBlend(ALPHABLEND);
  SetAlpha(1);
  // Under ALPHABLEND the dropped texel's alpha of 127 does count. Red becomes 255 × 127 / 255 =
  // 127, and the blue background keeps 255 × 128 / 255 = 128.
  DrawImage(image, 20, 10);
  EXPECT_NEAR(Red(Pixel(20, 10)), 127, 1);
  EXPECT_NEAR(Blue(Pixel(20, 10)), 128, 1);
}

TEST_F(Draw, LineIncludesBothEndPixels) {
  Clear(0, 0, 0);
  SetBlend(SOLIDBLEND);
  // Both ends are drawn, so x from 10 to 20 gives 11 pixels.
  DrawLine(10, 10, 20, 10);
  for (int x = 10; x <= 20; ++x) EXPECT_EQ(Pixel(x, 10), 0xFFFFFFFFu) << x;
  EXPECT_EQ(Pixel(9, 10), 0xFF000000u);
  EXPECT_EQ(Pixel(21, 10), 0xFF000000u);
  DrawLine(50, 40, 50, 30);  // upward
  for (int y = 30; y <= 40; ++y) EXPECT_EQ(Pixel(50, y), 0xFFFFFFFFu) << y;
  EXPECT_EQ(Pixel(50, 29), 0xFF000000u);
  DrawLine(100, 100, 90, 95);  // diagonal, right to left
  EXPECT_EQ(Pixel(100, 100), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(90, 95), 0xFFFFFFFFu);
  DrawLine(120, 120, 120, 120);  // a point
  EXPECT_EQ(Pixel(120, 120), 0xFFFFFFFFu);
  // A final false leaves out the end pixel: 60..69 are lit and 70 is not.
  DrawLine(60, 60, 70, 60, false);
  EXPECT_EQ(Pixel(60, 60), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(69, 60), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(70, 60), 0xFF000000u);
}

TEST_F(Draw, RectFillsExactlyItsPixels) {
  Clear(0, 0, 0);
  SetBlend(SOLIDBLEND);
  // A 5 × 3 rectangle at (10, 20) covers x 10..14 and y 20..22. The checks probe just past each
  // edge.
  DrawRect(10, 20, 5, 3);
  EXPECT_EQ(Pixel(10, 20), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(14, 22), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(15, 22), 0xFF000000u);
  EXPECT_EQ(Pixel(14, 23), 0xFF000000u);
  EXPECT_EQ(Pixel(9, 20), 0xFF000000u);
  SetHandle(5, 3);  // handle: the point placed at the position
  // With handle (5, 3), the rectangle's own point (5, 3) lands on (50, 50), so it covers x 45..49
  // and y 47..49.
  DrawRect(50, 50, 5, 3);
  EXPECT_EQ(Pixel(45, 47), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(49, 49), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(50, 50), 0xFF000000u);
}

TEST_F(Draw, OvalIsInscribedInItsBox) {
  Clear(0, 0, 0);
  SetBlend(SOLIDBLEND);
  // The box spans x 10..49 and y 10..29: centre (30, 20), half-axes 20 and 10.
  DrawOval(10, 10, 40, 20);
  EXPECT_EQ(Pixel(30, 20), 0xFFFFFFFFu);  // centre
  EXPECT_EQ(Pixel(10, 20), 0xFFFFFFFFu);  // left end of the middle row
  EXPECT_EQ(Pixel(49, 20), 0xFFFFFFFFu);  // right end
  EXPECT_EQ(Pixel(50, 20), 0xFF000000u);
  EXPECT_EQ(Pixel(9, 20), 0xFF000000u);
  EXPECT_EQ(Pixel(30, 10), 0xFFFFFFFFu);  // top
  EXPECT_EQ(Pixel(30, 29), 0xFFFFFFFFu);  // bottom
  EXPECT_EQ(Pixel(30, 30), 0xFF000000u);
  EXPECT_EQ(Pixel(11, 11), 0xFF000000u);  // corners stay empty
  EXPECT_EQ(Pixel(48, 28), 0xFF000000u);
  // A 4 x 4 shot: round, 12 pixels.
  DrawOval(100, 100, 4, 4);
  int count = 0;
  for (int y = 99; y <= 104; ++y)
    for (int x = 99; x <= 104; ++x) count += Pixel(x, y) == 0xFFFFFFFFu;
  EXPECT_EQ(count, 12);
  EXPECT_EQ(Pixel(100, 100), 0xFF000000u);
}

TEST_F(Draw, RotatedShapesTurnClockwiseAboutTheHandle) {
  Clear(0, 0, 0);
  SetBlend(SOLIDBLEND);
  SetRotation(90);
  // A clockwise quarter turn sends the 40-long side down +y and the 10-long side toward −x, so the
  // rectangle covers x 90..99 and y 50..89.
  DrawRect(100, 50, 40, 10);  // handle (0, 0): the rect now hangs down, left of x = 100
  SetRotation(0);
  EXPECT_EQ(Pixel(95, 70), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(95, 88), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(105, 55), 0xFF000000u);
  EXPECT_EQ(Pixel(120, 55), 0xFF000000u);
  // Rotated ellipse: a 40 x 10 oval turned 90 degrees about its centre is 10 wide, 40 high.
  SetHandle(20, 5);
  SetRotation(90);
  DrawOval(150, 75, 40, 10);
  SetRotation(0);
  EXPECT_EQ(Pixel(150, 60), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(150, 90), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(165, 75), 0xFF000000u);
  EXPECT_EQ(Pixel(135, 75), 0xFF000000u);
}

TEST_F(Draw, ScaleAppliesAboutTheHandle) {
  Clear(0, 0, 0);
  SetBlend(SOLIDBLEND);
  SetHandle(5, 5);
  SetScale(2, 3);
  // Handle (5, 5) scales to (10, 15), so the rectangle covers x 90..109 and y 85..114.
  DrawRect(100, 100, 10, 10);  // 20 x 30 centred on (100, 100)
  EXPECT_EQ(Pixel(90, 85), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(109, 114), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(110, 100), 0xFF000000u);
  EXPECT_EQ(Pixel(100, 115), 0xFF000000u);
  EXPECT_EQ(Pixel(89, 100), 0xFF000000u);
}

class VirtualDisplay : public rtest::DisplayTest {
 protected:
  // width_ and height_ are set in the constructor, which gtest runs before SetUp, so the 400 × 300
  // size is in place when the display is opened.
  VirtualDisplay() {
    width_ = 400;
    height_ = 300;
  }
};

TEST_F(VirtualDisplay, VirtualResolutionScalesToTheDisplay) {
  Clear(0, 0, 0);
  SetVirtualResolution(800, 600);
  SetBlend(SOLIDBLEND);
  // Virtual 800 × 600 on a 400 × 300 display halves every coordinate, which is why each check
  // probes one pixel past an edge.
  DrawRect(100, 100, 200, 100);  // display pixels 50..149 x 50..99
  EXPECT_EQ(Pixel(50, 50), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(149, 99), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(150, 99), 0xFF000000u);
  EXPECT_EQ(Pixel(49, 50), 0xFF000000u);
  DrawImage(rtest::SolidImage(20, 20, 0xFFFF0000), 600, 400);  // 10 x 10 at (300, 200)
  EXPECT_EQ(Pixel(300, 200), 0xFFFF0000u);
  EXPECT_EQ(Pixel(309, 209), 0xFFFF0000u);
  EXPECT_EQ(Pixel(310, 209), 0xFF000000u);
}

TEST_F(VirtualDisplay, OriginShiftsEveryDrawingPosition) {
  Clear(0, 0, 0);
  SetVirtualResolution(800, 600);
  SetOrigin(20.5, 40);
  SetBlend(SOLIDBLEND);
  // Pixel 10's centre (10.5) lies inside the start of 10.25, so it is lit. Pixel 20's centre
  // (20.5) lies past the end of 20.25, so it is not.
  DrawRect(0, 0, 20, 20);  // virtual 20.5..40.5 x 40..60 -> pixels 10.25..20.25 x 20..30
  EXPECT_EQ(Pixel(10, 20), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(19, 29), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(20, 29), 0xFF000000u);
  EXPECT_EQ(Pixel(9, 25), 0xFF000000u);
  EXPECT_EQ(Pixel(15, 30), 0xFF000000u);
}

TEST_F(VirtualDisplay, TheClearColourIsClampedAsItIsSetAndTold) {
  const struct {
    int r, g, b;
    uint32_t filled;
  } cases[] = {{12, 200, 99, 0xFF0CC863u}, {300, -5, 128, 0xFFFF0080u}, {0, 0, 0, 0xFF000000u}};
  for (const auto& c : cases) {
    SetClsColor(c.r, c.g, c.b);
    Cls();
    EXPECT_EQ(Pixel(3, 3), c.filled) << c.r << ", " << c.g << ", " << c.b;
    int r = -1, g = -1, b = -1;
    GetClsColor(r, g, b);
    // GetClsColor must report the clamped values, so packing them as 0xFFRRGGBB rebuilds exactly
    // the filled pixel.
    EXPECT_EQ(0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b), c.filled);
  }
}

TEST_F(VirtualDisplay, ViewportClipsDrawingAndLimitsCls) {
  Clear(0, 0, 0);
  SetVirtualResolution(800, 600);
  SetOrigin(100, 100);              // the viewport is not shifted by it
  // Halved: x 100 → 50 with width 400 → 200, and y 200 → 100 with height 200 → 100.
  SetViewport(100, 200, 400, 200);  // pixels 50..249 x 100..199
  SetClsColor(0, 255, 0);
  Cls();
  EXPECT_EQ(Pixel(50, 100), 0xFF00FF00u);
  EXPECT_EQ(Pixel(249, 199), 0xFF00FF00u);
  EXPECT_EQ(Pixel(49, 100), 0xFF000000u);
  EXPECT_EQ(Pixel(250, 150), 0xFF000000u);
  EXPECT_EQ(Pixel(100, 200), 0xFF000000u);
  SetBlend(SOLIDBLEND);
  SetColor(255, 0, 0);
  DrawRect(-100, -100, 1000, 1000);  // covers everything; only the viewport changes
  EXPECT_EQ(Pixel(50, 100), 0xFFFF0000u);
  EXPECT_EQ(Pixel(249, 199), 0xFFFF0000u);
  EXPECT_EQ(Pixel(49, 100), 0xFF000000u);
  EXPECT_EQ(Pixel(150, 99), 0xFF000000u);
  EXPECT_EQ(Pixel(150, 200), 0xFF000000u);
  SetColor(255, 255, 255);
  // The 800 × 600 image placed at −100, −100 covers the whole virtual screen. Only the viewport's
  // pixels turn white.
  DrawImage(rtest::SolidImage(800, 600, 0xFFFFFFFF), -100, -100);
  EXPECT_EQ(Pixel(50, 100), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(49, 100), 0xFF000000u);
}

TEST_F(Draw, FlipPresentsAndTheDisplayReopens) {
  Clear(1, 2, 3);
  // Both Flip forms are only expected to return; the test checks no pixels after them.
  Flip(false);
  Flip(true);
  CloseDisplay();
  EXPECT_FALSE(DisplayIsOpen());
  // A closed display reports width 0.
  EXPECT_EQ(DisplayWidth(), 0);
  OpenDisplay(64, 48);
  EXPECT_TRUE(DisplayIsOpen());
  Clear(4, 5, 6);
  EXPECT_EQ(Pixel(63, 47), 0xFF040506u);
}

TEST_F(Draw, FullScreenAndTitle) {
  SetAppTitle("");
  // An empty title shows as "Game".
  EXPECT_STREQ(SDL_GetWindowTitle(internal::Window()), "Game");
  SetAppTitle("Quorvel - TowerDefense");
  EXPECT_STREQ(SDL_GetWindowTitle(internal::Window()), "Quorvel - TowerDefense");
  OpenDisplay(640, 480, 32);  // full screen in whatever mode the driver offers
  ASSERT_TRUE(DisplayIsOpen());
  EXPECT_TRUE(SDL_GetWindowFlags(internal::Window()) & SDL_WINDOW_FULLSCREEN);
  EXPECT_STREQ(SDL_GetWindowTitle(internal::Window()), "Quorvel - TowerDefense");
  EXPECT_NE(internal::Renderer(), nullptr);
  EXPECT_EQ(DisplayWidth(), 640);
  EXPECT_EQ(DisplayHeight(), 480);
  int outW = 0, outH = 0;  // the mode the driver gave, maybe larger: 640 x 480 still fills it
  SDL_GetRendererOutputSize(internal::Renderer(), &outW, &outH);
  Clear(7, 8, 9);
  // The output may be larger than 640 × 480. Its last pixel holding the clear colour shows the
  // logical screen is stretched over the whole output.
  EXPECT_EQ(Pixel(outW - 1, outH - 1), 0xFF070809u);
  SetBlend(SOLIDBLEND);
  // This rectangle is the bottom-right quarter of the logical screen. Just above and left of the
  // output's centre, the clear colour must remain.
  DrawRect(320, 240, 320, 240);
  EXPECT_EQ(Pixel(outW - 1, outH - 1), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(outW / 2 - 2, outH / 2 - 2), 0xFF070809u);
  // The empty title is restored so later tests see the default.
  SetAppTitle("");
}

TEST(DisplayFailure, ANonsenseSizeIsFatal) {
  // The final 0 keeps any video driver already chosen in the environment. EXPECT_EXIT runs
  // OpenDisplay in a child process and needs exit code 1 and stderr matching "display".
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  EXPECT_EXIT(OpenDisplay(0, 0), ::testing::ExitedWithCode(1), "display");
}


TEST_F(Draw, ShadeBlendLeavesTransparentTexelsAlone) {
  Clear(200, 100, 50);
  SetBlend(SHADEBLEND);
  Pixmap pm = CreatePixmap(2, 1);
  pm.Write(0, 0, 0x00000000);  // transparent
  pm.Write(1, 0, 0xFF808080);  // opaque grey halves
  DrawImage(LoadImage(pm), 10, 10);
  // A fully transparent texel leaves the clear colour (200, 100, 50) = 0xC86432 untouched.
  EXPECT_EQ(Pixel(10, 10), 0xFFC86432u);
  uint32_t p = Pixel(11, 10);
  // Grey 0x80 multiplies each channel by 128 / 255: 200 → 100, 100 → 50, 50 → 25.
  EXPECT_NEAR(Red(p), 100, 1);
  EXPECT_NEAR(Green(p), 50, 1);
  EXPECT_NEAR(Blue(p), 25, 1);
}

TEST_F(Draw, AnEmptyViewportDrawsNothing) {
  Clear(0, 0, 0);
  // A zero-sized viewport: Cls and every primitive after it must leave the buffer black.
  SetViewport(10, 10, 0, 0);
  SetClsColor(255, 255, 255);
  Cls();
  SetBlend(SOLIDBLEND);
  DrawRect(0, 0, 200, 150);
  DrawImage(rtest::SolidImage(8, 8, 0xFFFFFFFF), 5, 5);
  DrawLine(0, 0, 50, 50);
  // The full viewport is restored before the pixels are checked.
  SetViewport(0, 0, 200, 150);
  EXPECT_EQ(Pixel(5, 5), 0xFF000000u);
  EXPECT_EQ(Pixel(100, 100), 0xFF000000u);
}

// A NaN or infinite angle (a heading computed from 0/0) must never reach SDL, whose software
// renderer crashes on it: it means no turn at all.
TEST_F(Draw, ANonFiniteRotationDrawsUnturned) {
  const Image bar = rtest::SolidImage(20, 4, 0xFFFFFFFF);
  // The angles are NaN, +∞ and −∞; each must be stored as 0.
  for (double angle : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    Clear(0, 0, 0);
    SetBlend(SOLIDBLEND);
    SetRotation(angle);
    EXPECT_EQ(GetRotation(), 0.0);
    DrawImage(bar, 50, 50);
    SetHandle(0, 0);
    DrawRect(50, 80, 20, 4);
    DrawOval(50, 100, 20, 4);
    DrawLine(50, 120, 69, 120);
    SetRotation(0);
    // The rows are the image (50..53), the rectangle (80..83), the oval's middle (101) and the
    // line (120). x = 60 lies inside all of them.
    for (int y : {50, 80, 101, 120}) {
      EXPECT_EQ(Pixel(60, y), 0xFFFFFFFFu) << angle << " row " << y;
      EXPECT_EQ(Pixel(60, y + 10), 0xFF000000u) << angle << " row " << y;  // not turned down
    }
  }
}

// A position that is not a finite number has nowhere to be drawn: nothing is drawn, turned or
// not, and nothing is converted to an int on the way. Nor are pictures and text placed far beyond
// any int; a shape reaching that far shows its part on the screen (far_shapes_test.cpp).
TEST_F(Draw, ANonFinitePositionDrawsNothing) {
  const Image dot = rtest::SolidImage(4, 4, 0xFFFFFFFF);
  const double nan = std::nan("");
  for (double angle : {0.0, 30.0}) {
    Clear(0, 0, 0);
    SetBlend(SOLIDBLEND);
    SetRotation(angle);
    // 1e300 is finite but far past an int. The position-only calls above the continue apply to it
    // as well.
    for (double bad : {nan, HUGE_VAL, -HUGE_VAL, 1e300}) {
      DrawImage(dot, bad, 50);
      DrawImage(dot, 50, bad);
      DrawText("Ag", bad, 50);
      DrawText("Ag", 50, bad);
      DrawRect(bad, 50, 10, 10);
      DrawOval(50, bad, 10, 10);
      // For 1e300 the sizes and line ends are skipped: a shape reaching that far is expected to
      // show its on-screen part.
      if (std::isfinite(bad)) continue;
      DrawRect(50, 50, bad, 10);
      DrawOval(50, 50, 10, bad);
      DrawLine(bad, 50, 60, 60);
      DrawLine(50, 50, 60, bad);
    }
    SetRotation(0);
    int lit = 0;
    // Every third pixel in each direction is sampled to find anything lit.
    for (int y = 0; y < height_; y += 3)
      for (int x = 0; x < width_; x += 3) lit += Pixel(x, y) != 0xFF000000u;
    EXPECT_EQ(lit, 0) << "angle " << angle;
  }
}

// On the software renderer the platform blends translucent and light fills into the screen
// itself: the bytes are SDL's own, whatever the colour, opacity and viewport.
TEST_F(Draw, FillsGiveThePixelsOfSdlsOwnDrawing) {
  struct Fill {
    int blend;
    int r, g, b;
    double alpha;
  };
  const Fill kFills[] = {
      {ALPHABLEND, 255, 0, 0, 0.5},     {ALPHABLEND, 10, 200, 90, 0.2},
      {ALPHABLEND, 255, 255, 255, 1},   {ALPHABLEND, 1, 254, 128, 0.01},
      {LIGHTBLEND, 100, 100, 100, 1},   {LIGHTBLEND, 255, 128, 7, 0.37},
      {LIGHTBLEND, 255, 255, 255, 0.9}, {SOLIDBLEND, 30, 60, 90, 0.5},
      {ALPHABLEND, 200, 13, 160, 0.37}, {LIGHTBLEND, 133, 77, 250, 0.61},
  };
  // Ten 20-pixel stripes in different colours give the fill a varied background. The fill is then
  // drawn through a viewport covering 15..184 × 10..134, and the whole screen is returned.
  const auto draw = [this](const Fill& f) {
    SetViewport(0, 0, width_, height_);
    SetBlend(SOLIDBLEND);
    SetAlpha(1);
    for (int stripe = 0; stripe < 10; ++stripe) {
      SetColor(20 + stripe * 23, 200 - stripe * 17, 90 + (stripe % 3) * 60);
      DrawRect(stripe * 20, 0, 20, 150);
    }
    SetViewport(15, 10, 170, 125);
    SetBlend(f.blend);
    SetColor(f.r, f.g, f.b);
    SetAlpha(f.alpha);
    DrawRect(5.4, 3.2, 60, 40);    // across the viewport's corner
    DrawOval(60.5, 40.2, 150, 90);  // across its right and bottom edges
    DrawOval(30, 90, 5, 4);
    DrawLine(0, 70, 199, 70);  // across the whole display
    DrawLine(100, 0, 100, 149);
    SetViewport(0, 0, width_, height_);
    return *GrabPixmap(0, 0, width_, height_).pixels;
  };
  for (const Fill& f : kFills) {
    SCOPED_TRACE("blend " + std::to_string(f.blend) + ", colour " + std::to_string(f.r) + " " +
                 std::to_string(f.g) + " " + std::to_string(f.b) + ", alpha " +
                 std::to_string(f.alpha));
    // The pass with UseTransformedCopies off is the reference the header comment calls SDL's
    // drawing. The pass with it on must match it byte for byte.
    render::UseTransformedCopies(false);
    const std::vector<uint32_t> sdls = draw(f);
    render::UseTransformedCopies(true);
    EXPECT_EQ(sdls, draw(f));
  }
  // White, fully opaque drawing is put back for whatever runs next.
  SetAlpha(1);
  SetColor(255, 255, 255);
}

// The platform's own fills (opaque ones stored, translucent and light ones blended, four pixels at
// a time and the rest one by one) against SDL's, for every width up to past two blocks of four at
// every offset within one, over a backdrop of every byte value, and Cls inside a viewport.
TEST_F(Draw, FillsOfEveryWidthAndOffsetGiveSdlsPixels) {
  struct Fill {
    int blend;
    double alpha;
  };
  const Fill kFills[] = {
      {ALPHABLEND, 0.75}, {ALPHABLEND, 1},   {ALPHABLEND, 0.5}, {SOLIDBLEND, 0.3},
      {MASKBLEND, 0.6},   {MASKBLEND, 0.4},  {LIGHTBLEND, 1},   {LIGHTBLEND, 0.45},
  };
  // Every channel varies with x and y, so the backdrop holds many byte values. At (0, 0), for
  // example, red is 0, green 11 and blue 255: 0xFF000BFF.
  Pixmap backdrop = CreatePixmap(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      backdrop.Write(x, y, 0xFF000000u | uint32_t(x * 7 + y * 3) % 256 << 16 |
                               uint32_t(x * y + 11) % 256 << 8 | uint32_t(255 - (x + 5 * y) % 256));
    }
  const Image picture = LoadImage(backdrop);
  const auto draw = [&](const Fill& f) {
    SetBlend(SOLIDBLEND);
    SetAlpha(1);
    SetColor(255, 255, 255);
    DrawImage(picture, 0, 0);
    SetBlend(f.blend);
    SetAlpha(f.alpha);
    for (int width = 1; width <= 13; ++width) {
      for (int offset = 0; offset < 4; ++offset) {
        SetColor(width * 19, 255 - offset * 50, (width * offset * 37) % 256);
        // x mixes the offset, width parity and offset % 3, so the four-pixel blocks start at every
        // remainder. For width 3 and offset 1, x = 1 + 5 + 60 = 66 and y = 32, covering 66..68 ×
        // 32..33.
        DrawRect(offset + 5 * (width % 2) + 60 * (offset % 3), width * 10 + offset * 2, width, 2);
      }
    }
    DrawRect(0, 140, width_, 10);  // whole rows, as a full-screen overlay is
    // The viewport covers x 150..186, 37 pixels wide, which is not a multiple of four, so Cls has
    // a tail to fill one pixel at a time.
    SetViewport(150, 20, 37, 50);
    SetClsColor(12, 200, 99);
    Cls();
    SetViewport(0, 0, width_, height_);
    return *GrabPixmap(0, 0, width_, height_).pixels;
  };
  for (const Fill& f : kFills) {
    SCOPED_TRACE("blend " + std::to_string(f.blend) + ", alpha " + std::to_string(f.alpha));
    render::UseTransformedCopies(false);
    const std::vector<uint32_t> sdls = draw(f);
    render::UseTransformedCopies(true);
    EXPECT_EQ(sdls, draw(f));
  }
  // Drawing and clear state go back to white, opaque, alpha-blended and black.
  SetAlpha(1);
  SetBlend(ALPHABLEND);
  SetColor(255, 255, 255);
  SetClsColor(0, 0, 0);
}

}  // namespace
