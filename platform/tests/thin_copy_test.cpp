// Thin copies: a picture or text scaled to under a pixel one way, turned or mirrored. SDL's
// software renderer scales it to no pixels and turns those into a box as long as the other side,
// which shows nothing: drawn small, such a copy gives SDL's pixels; drawn thousands of pixels
// long, it costs no more than a small one.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "copy_clip.h"
#include "copy_test_scene.h"
#include "render_internal.h"
#include "render_test_util.h"
#include "watched_child.h"

using namespace platform;
using rtest::Case;
using rtest::Style;

namespace {

class ThinCopies : public rtest::DisplayTest {
 protected:
  void TearDown() override {
    render::SetLargestSoftwareCopy(0);
    render::UseTransformedCopies(true);
    rtest::DisplayTest::TearDown();
  }
};

// On the 13 x 9 test pictures: under a pixel one way, up to 270 pixels the other.
const Case kSmallThin[] = {
    {"thin across, turned", 30, 0.05, 20, 100.3, 70.6, 6.5, 4.5},
    {"thin down, turned", -47.5, 15, 0.07, 100.6, 75.2, 6.5, 4.5},
    {"thin across, a quarter turn", 90, 0.05, 20, 100, 70, 6.5, 4.5},
    {"thin down, a quarter turn back", -90, 15, 0.05, 100, 70, 6.5, 4.5},
    {"thin across, half turned", 180, 0.07, 15, 100.5, 70.5, 3, 2},
    {"thin down, mirrored across", 0, -15, 0.05, 100.4, 70.6, 6.5, 4.5},
    {"thin across, mirrored down", 0, 0.05, -15, 100.4, 70.6, 6.5, 4.5},
    {"thin down, mirrored both ways and turned", -63, -14, -0.1, 95.6, 75.3, 6.5, 4.5},
    {"just under a pixel across, turned", 15, 0.0769, 25, 100, 75, 6.5, 4.5},
    {"thin across, turned across the top", 123.4, 0.05, 20, 60.5, 3.25, 6.5, 4.5},
    {"thin across, turned about a far handle", 70, 0.05, 20, 100, 75, -30, 4},
};

const Style kStyles[] = {
    {ALPHABLEND, 255, 255, 255, 1}, {ALPHABLEND, 255, 128, 40, 0.6}, {LIGHTBLEND, 255, 255, 255, 1},
    {LIGHTBLEND, 0, 200, 90, 0.5},  {MASKBLEND, 90, 255, 255, 1},    {SOLIDBLEND, 255, 255, 255, 1},
    {SOLIDBLEND, 200, 100, 50, 1},  {SHADEBLEND, 255, 255, 255, 1},  {SHADEBLEND, 90, 200, 255, 0.3},
};

TEST_F(ThinCopies, GiveThePixelsOfSdlsOwnDrawing) {
  for (const int flags : {0, int{FILTEREDIMAGE}}) {
    const Image pictures[] = {rtest::Patchwork(flags, 11u), rtest::Patchwork(flags, 5u, true),
                              rtest::WhitePatchwork(flags, 9u)};
    for (const Image& image : pictures) {
      for (const Case& c : kSmallThin) {
        for (const Style& style : kStyles) {
          SCOPED_TRACE(std::string(c.name) + ", picture " +
                       std::to_string(&image - pictures) + ", blend " +
                       std::to_string(style.blend) + ", colour " + std::to_string(style.r) + " " +
                       std::to_string(style.g) + " " + std::to_string(style.b) + ", alpha " +
                       std::to_string(style.alpha) + (flags ? ", smoothed" : ""));
          render::UseTransformedCopies(false);
          render::SetLargestSoftwareCopy(INT64_MAX);
          const uint64_t before = render::ClippedCopies();
          const std::vector<uint32_t> sdls = rtest::Draw(image, c, style);
          EXPECT_EQ(render::ClippedCopies(), before) << "cut under no limit";
          // Below the pixels SDL makes for each of them, kept copies on or off.
          render::SetLargestSoftwareCopy(100);
          for (const bool kept : {false, true}) {
            render::UseTransformedCopies(kept);
            const uint64_t cutBefore = render::ClippedCopies();
            const std::vector<uint32_t> cut = rtest::Draw(image, c, style);
            EXPECT_EQ(render::ClippedCopies(), cutBefore + 1) << "not cut";
            EXPECT_TRUE(cut == sdls) << (kept ? "kept copies on" : "kept copies off");
          }
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// One draw each, in a child process watched from outside (watched_child.h): its resident memory
// may grow by what a few copies of the 640 x 480 display take, the draw by a few seconds.

constexpr int64_t kMemoryCapKb = 64 * 1024;
constexpr auto kTimeCap = std::chrono::seconds(8);

struct LongThin {
  const char* name;
  double rotation, sx, sy;
  Style style = {ALPHABLEND, 255, 255, 255, 1};
  int picture = 0;
  bool text = false;
  double x = 320, y = 240;
  bool virtualScreen = false;  // drawn on a 320 x 240 virtual screen
};

class LongThinCopies : public ThinCopies {
 protected:
  void SetUp() override {
    width_ = 640;
    height_ = 480;
    ThinCopies::SetUp();
  }
};

TEST_F(LongThinCopies, CostNoMoreThanTheScreenAndShowNothing) {
  const Image pictures[] = {
      rtest::SolidImage(32, 32, 0xFF3366CCu, 0),
      rtest::SolidImage(32, 32, 0xC0A08040u, FILTEREDIMAGE),
  };
  const LongThin cases[] = {
      {"(1e-6, 2000) turned 30", 30, 1e-6, 2000},
      {"(1e-6, 2000) turned 45", 45, 1e-6, 2000},
      {"(1e-6, 2000) turned 60", 60, 1e-6, 2000},
      {"(2000, 1e-6) turned 30", 30, 2000, 1e-6},
      {"(0.031, 2000) turned 30", 30, 0.031, 2000},
      {"(0.01, 1000) turned 45", 45, 0.01, 1000},
      {"(1e-6, 1e7) turned 90", 90, 1e-6, 1e7},
      {"(1e7, -1e-6) mirrored", 0, 1e7, -1e-6},
      {"(-1e-6, -2000) mirrored both ways and turned 200", 200, -1e-6, -2000},
      // Boxes of no width but millions of rows.
      {"(1e-6, 8e6) half turned", 180, 1e-6, 8e6},
      {"(1e-6, -8e6) mirrored down", 0, 1e-6, -8e6},
      {"(8e6, 1e-6) turned -90", -90, 8e6, 1e-6},
      {"(1e-6, 1e7) unturned", 0, 1e-6, 1e7},
      {"(1e7, 1e-6) unturned", 0, 1e7, 1e-6},
      {"(1e-6, 1e7) turned a whole turn", 360, 1e-6, 1e7},
      {"smoothed, (0.01, 1000) turned 45", 45, 0.01, 1000, {ALPHABLEND, 255, 255, 255, 1}, 1},
      {"tinted and faded", 30, 1e-6, 2000, {ALPHABLEND, 255, 100, 40, 0.5}},
      {"under light blend", 30, 1e-6, 2000, {LIGHTBLEND, 90, 200, 255, 0.7}},
      {"under mask blend", 30, 1e-6, 2000, {MASKBLEND, 255, 255, 255, 1}},
      {"under solid blend", 30, 1e-6, 2000, {SOLIDBLEND, 90, 200, 255, 1}},
      {"under shade blend", 30, 1e-6, 2000, {SHADEBLEND, 90, 200, 255, 1}},
      {"across the top left corner", 30, 1e-6, 2000, {ALPHABLEND, 255, 255, 255, 1}, 0, false, 0,
       0},
      {"on a virtual screen", 45, 0.01, 1000, {ALPHABLEND, 255, 255, 255, 1}, 0, false, 160, 120,
       true},
      {"text (1e-3, 1e7) turned 90", 90, 1e-3, 1e7, {ALPHABLEND, 255, 255, 255, 1}, 0, true},
      {"text (1e-6, 3000) turned 30", 30, 1e-6, 3000, {ALPHABLEND, 255, 255, 255, 1}, 0, true},
  };
  for (const LongThin& c : cases) {
    SCOPED_TRACE(c.name);
    const rtest::Watched watched = rtest::RunWatched(
        [&] {
          SetClsColor(128, 128, 128);
          Cls();
          if (c.virtualScreen) SetVirtualResolution(320, 240);
          const Image& image = pictures[c.picture];
          MidHandleImage(image);
          SetHandle(4, 8);
          SetBlend(c.style.blend);
          SetColor(c.style.r, c.style.g, c.style.b);
          SetAlpha(c.style.alpha);
          SetRotation(c.rotation);
          SetScale(c.sx, c.sy);
          // Three times: drawn again, a copy would be kept.
          const uint64_t before = render::ClippedCopies();
          for (int time = 0; time < 3; ++time) {
            if (c.text) {
              DrawText("Thin", c.x, c.y);
            } else {
              DrawImage(image, c.x, c.y, 0);
            }
          }
          SetRotation(0);
          SetScale(1, 1);
          if (c.virtualScreen) SetVirtualResolution(640, 480);
          const std::vector<uint32_t> screen = *GrabPixmap(0, 0, 640, 480).pixels;
          const bool changed = std::any_of(screen.begin(), screen.end(), [](uint32_t px) {
            return (px & 0xFFFFFFu) != 0x808080u;
          });
          // Turned or mirrored, each draw is one SDL would make too large.
          const bool left = std::fmod(c.rotation, 360) == 0 && c.sx > 0 && c.sy > 0;
          const bool cut = render::ClippedCopies() > before;
          return !changed && cut != left;
        },
        kMemoryCapKb, kTimeCap);
    EXPECT_TRUE(watched.finished) << watched.failure;
  }
}

}  // namespace
