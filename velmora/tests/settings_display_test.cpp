// The settings file and the virtual display: what each display size gives, and that the bars
// outside the 800 x 600 area stay untouched by drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/graphics_manager.h"
#include "framework/program_settings.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/pixmap.h"
#include "test_support.h"

namespace velmora {
namespace {

struct SettingsCase {
  const char* what;
  const char* content;  // nullptr: no file at all
  int width, height;
  bool windowed;
  std::string player;
};

TEST(ProgramSettings, ReadsTheProgramElementAndFallsBackToAWindow) {
  // Each case starts from the same reset globals, so only the settings file decides what it reads.
  // The first case nests a million unclosed "<a>" tags after the program element, deeper than a
  // stack allows one call per element, yet still expects that element's size and name.
  std::string deeper;  // nested deeper than any stack allows one call per element
  for (int i = 0; i < 1000000; ++i) deeper += "<a>";
  const std::string deep = "<program gfxwidth=\"1024\" gfxheight=\"768\" playername=\"Di\">" + deeper;
  // Each case keeps only deep.c_str(), so deep must outlive the cases vector; it does because it
  // is declared first.
  const std::vector<SettingsCase> cases = {
      {"nested a million deep", deep.c_str(), 1024, 768, true, "Di"},
      {"as shipped", "<program gfxwidth=\"800\" gfxheight=\"600\" fullscreen=\"0\" playername=\"Ann\"/>",
       800, 600, true, "Ann"},
      {"full screen", "<program gfxwidth=\"1024\" gfxheight=\"768\" fullscreen=\"1\"/>", 1024, 768,
       false, ""},
      {"no full-screen flag is a window", "<program gfxwidth=\"1280\" gfxheight=\"800\"/>", 1280,
       800, true, ""},
      {"numbers in the platform's notation", "<program gfxwidth=\"$400\" gfxheight=\" 768px\" fullscreen=\"x\"/>",
       1024, 768, true, ""},
      {"further elements and attributes are ignored",
       "<program gfxwidth=\"640\" gfxheight=\"480\" extra=\"1\">\n<program gfxwidth=\"1\"/>\n</program>\n<other/>",
       640, 480, true, ""},
      {"missing file", nullptr, 800, 600, true, ""},
      {"empty file", "", 800, 600, true, ""},
      {"first element is not program",
       "<settings gfxwidth=\"1024\" gfxheight=\"768\"/>\n<program gfxwidth=\"640\" gfxheight=\"480\"/>",
       800, 600, true, ""},
      {"a program element never closed is still the first element",
       "<program gfxwidth=\"1024\" gfxheight=\"768\" playername=\"Cy\">\n<other/>\n", 1024, 768,
       true, "Cy"},
      {"names are case-sensitive", "<Program gfxwidth=\"1024\" gfxheight=\"768\"/>", 800, 600, true,
       ""},
      {"no size keeps the name", "<program fullscreen=\"1\" playername=\"Bo\"/>", 800, 600, true,
       "Bo"},
      {"a zero or negative size", "<program gfxwidth=\"0\" gfxheight=\"-5\" fullscreen=\"1\"/>", 800,
       600, true, ""},
  };
  testsupport::TempDir dir;
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.what);
    TProgramSettings::GFX_WIDTH_NATIVE = 0;
    TProgramSettings::GFX_HEIGHT_NATIVE = 0;
    TProgramSettings::GFX_WINDOWED = false;
    // With no file, the name starts as "left over" while the case expects "", so loading a missing
    // file must clear the name rather than keep it; in every other case the name starts empty.
    TProgramSettings::PLAYERNAME = c.content ? "" : "left over";
    // The file name comes from the case's index in the vector, so each case writes its own file.
    // The missing-file case therefore never finds an earlier case's file in the shared folder.
    const std::string path = dir.file(std::string("settings-") + std::to_string(&c - cases.data()));
    if (c.content) testsupport::writeFile(path, c.content);
    loadProgramSettings(path);
    EXPECT_EQ(TProgramSettings::GFX_WIDTH_NATIVE, c.width);
    EXPECT_EQ(TProgramSettings::GFX_HEIGHT_NATIVE, c.height);
    EXPECT_EQ(TProgramSettings::GFX_WINDOWED, c.windowed);
    EXPECT_EQ(TProgramSettings::PLAYERNAME, c.player);
  }
}

// One display size and the results expected from it: scale, virtual resolution, centring offset in
// virtual units and the viewport origin.
struct DisplayCase {
  int width, height;
  float scale;
  float virtualW, virtualH;
  float offsetX, offsetY;
  int viewportX, viewportY;
};

class GraphicsManagerDisplay : public ::testing::Test {
 protected:
  void open(int width, int height) {
    TProgramSettings::GFX_WIDTH_NATIVE = width;
    TProgramSettings::GFX_HEIGHT_NATIVE = height;
    TProgramSettings::GFX_WINDOWED = true;
    graphics_.onStart();
  }
  void TearDown() override { platform::CloseDisplay(); }
  TGraphicsManager graphics_;
};

// The expected values follow the smaller of width/800 and height/600. For 1280 x 800 that is
// min(1.6, 1.333) = 1.333, so the virtual width is 1280/1.333 = 960 and the offset is (960 -
// 800)/2 = 80. For 1280 x 1024 the scale is 1.6, giving 800 x 640 with an offset of 20 in y. For
// 1920 x 1080 the offset of 133.33 becomes viewport x 133.
TEST_F(GraphicsManagerDisplay, ScalesAndCentresTheVirtualScreen) {
  const std::vector<DisplayCase> cases = {
      {800, 600, 1.0f, 800, 600, 0, 0, 0, 0},
      {1024, 768, 1.28f, 800, 600, 0, 0, 0, 0},
      {1280, 800, 1.3333334f, 960, 600, 80, 0, 80, 0},
      {1440, 900, 1.5f, 960, 600, 80, 0, 80, 0},
      {1280, 1024, 1.6f, 800, 640, 0, 20, 0, 20},
      {1920, 1080, 1.8f, 1066.6667f, 600, 133.33337f, 0, 133, 0},
      {640, 480, 0.8f, 800, 600, 0, 0, 0, 0},
      {1600, 1200, 2.0f, 800, 600, 0, 0, 0, 0},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    open(c.width, c.height);
    EXPECT_FLOAT_EQ(graphics_.scale, c.scale);
    EXPECT_FLOAT_EQ(graphics_.virtualResolution[0], c.virtualW);
    EXPECT_FLOAT_EQ(graphics_.virtualResolution[1], c.virtualH);
    EXPECT_FLOAT_EQ(graphics_.resolutionOffset[0], c.offsetX);
    EXPECT_FLOAT_EQ(graphics_.resolutionOffset[1], c.offsetY);

    EXPECT_FLOAT_EQ(static_cast<float>(platform::VirtualResolutionWidth()), c.virtualW);
    EXPECT_FLOAT_EQ(static_cast<float>(platform::VirtualResolutionHeight()), c.virtualH);
    double ox = -1, oy = -1;
    platform::GetOrigin(ox, oy);
    EXPECT_FLOAT_EQ(static_cast<float>(ox), c.offsetX);
    EXPECT_FLOAT_EQ(static_cast<float>(oy), c.offsetY);
    // The viewport always spans the 800 x 600 game area, placed at the offset, whatever the
    // display size.
    int vx = -1, vy = -1, vw = 0, vh = 0;
    platform::GetViewport(vx, vy, vw, vh);
    EXPECT_EQ(vx, c.viewportX);
    EXPECT_EQ(vy, c.viewportY);
    EXPECT_EQ(vw, 800);
    EXPECT_EQ(vh, 600);
  }
}

TEST_F(GraphicsManagerDisplay, DrawingIsClippedToTheCentredArea) {
  open(1280, 800);  // scale 4/3, bars of 80 units left and right
  platform::SetClsColor(0, 0, 0);
  graphics_.startRendering();
  platform::SetColor(255, 255, 255);
  platform::SetAlpha(1);
  platform::SetBlend(platform::SOLIDBLEND);
  // From virtual x -10 to 90: display pixels 93.3 to 226.7, of which the bar takes up to 106.7.
  platform::DrawRect(-10, 100, 100, 50);
  const platform::Pixmap shot = platform::GrabPixmap(0, 0, 1280, 800);
  ASSERT_TRUE(shot);
  const int y = 166;  // virtual 124.5, inside the rectangle
  const auto white = [&](int x) { return (shot.Read(x, y) & 0xFFFFFF) == 0xFFFFFF; };
  // The checked ranges stop short of the edges at 106.7 and 226.7 display pixels, so rounding at
  // either edge cannot decide the result.
  for (int x = 90; x <= 105; ++x) EXPECT_FALSE(white(x)) << "bar pixel " << x;
  for (int x = 108; x <= 225; ++x) EXPECT_TRUE(white(x)) << "pixel " << x;
  EXPECT_FALSE(white(228));
  // The right bar starts at virtual 880, display pixel 1173.3.
  platform::DrawRect(790, 300, 100, 10);
  const platform::Pixmap right = platform::GrabPixmap(0, 0, 1280, 800);
  // Game x maps to display pixels as (x + 80) * 4/3. Pixel 1170 is game 797.5, inside the
  // rectangle. Pixel 1175 lies past 1173.3, inside the right bar. Row 406 is game 304.5, between
  // 300 and 310.
  EXPECT_EQ(right.Read(1170, 406) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(right.Read(1175, 406) & 0xFFFFFF, 0u);
}

TEST_F(GraphicsManagerDisplay, ClearingLeavesTheBarsAlone) {
  // Bars of 20 virtual units at scale 1.6 are 32 pixels high.
  open(1280, 1024);  // bars of 20 units, 32 pixels, at top and bottom
  // The first clear is given a viewport over the whole 800 x 640 virtual screen, bars included, so
  // the bars are filled with red.
  platform::SetViewport(0, 0, 800, 640);
  platform::SetClsColor(255, 0, 0);
  platform::Cls();
  // This restores the centred viewport, so the later blue clear can only reach the area between
  // the bars.
  graphics_.recalcResolution();
  platform::SetClsColor(0, 0, 255);
  graphics_.startRendering();
  const platform::Pixmap shot = platform::GrabPixmap(0, 0, 1280, 1024);
  ASSERT_TRUE(shot);
  // Row 10 lies in the top bar and row 1000 in the bottom bar, which starts at 1024 - 32 = 992.
  // Both must keep the red, while row 40 shows the blue clear.
  EXPECT_EQ(shot.Read(640, 10) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(shot.Read(640, 40) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(shot.Read(640, 1000) & 0xFFFFFF, 0xFF0000u);
}

using GraphicsManagerDeathTest = ::testing::Test;

// The display size comes from the settings, so a size that cannot be opened names the file where
// it can be changed.
TEST_F(GraphicsManagerDeathTest, ASizeThatCannotBeOpenedNamesTheSettingsFile) {
  // The child exits with 0 only if the window opens. The test expects exit code 1 and a single
  // stderr line that names res/settings.ini, the size, and some reason in brackets.
  EXPECT_EXIT(
      {
        TProgramSettings::GFX_WIDTH_NATIVE = 100000;
        TProgramSettings::GFX_HEIGHT_NATIVE = 100000;
        TProgramSettings::GFX_WINDOWED = true;
        TGraphicsManager graphics;
        graphics.onStart();
        std::exit(0);
      },
      ::testing::ExitedWithCode(1),
      "^res/settings\\.ini: cannot open a window of 100000 x 100000 \\([^\n]+\\)\n$");
}

}  // namespace
}  // namespace velmora
