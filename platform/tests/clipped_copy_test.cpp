// Copies too large for SDL's software renderer to make whole: drawn only where they land on the
// screen, they give the pixels of SDL's own drawing there, and no single draw takes more than a
// gigabyte or a few seconds however large it is asked to be.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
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
using rtest::Draw;
using rtest::Style;

namespace {

class ClippedCopies : public rtest::DisplayTest {
 protected:
  void TearDown() override {
    render::SetLargestSoftwareCopy(0);
    render::UseTransformedCopies(true);
    rtest::DisplayTest::TearDown();
  }
};

// The test picture, its own pixels from seed 11.
Image Patchwork(int flags, bool hardEdged = false) {
  return rtest::Patchwork(flags, 11u, hardEdged);
}

// Each one several times larger than the lowered limit of the test.
const Case kCases[] = {
    {"turned and scaled", 30, 6, 6, 100.3, 70.6, 6.5, 4.5},
    {"turned across the left edge", 123.4, 12, 9, 10.5, 60.25, 6.5, 4.5},
    {"turned across the bottom right", -47.5, 20, 3, 180.7, 140.1, 0, 0},
    {"quarter turn across the top", 90, 8, 8, 100, 5, 6.5, 4.5},
    {"half turn", 180, 10, 10, 100.5, 70.5, 3, 2},
    {"mirrored", 0, -9, 7, 100.4, 70.6, 6.5, 4.5},
    {"mirrored and turned", 15, 9, -7, 90.4, 80.6, 6.5, 4.5},
    {"mirrored across and turned", 200, -8, 6, 110.2, 70.7, 6.5, 4.5},
    {"mirrored both ways and turned", -63, -7, -9, 95.6, 75.3, 6.5, 4.5},
    {"turned about a far handle", 70, 5, 5, 100, 75, -30, 4},
    {"scaled across the edge", 0, 15, 12, 150.6, 20.1, 6.5, 4.5},
    {"scaled across every edge", 0, 40, 30, 100, 75, 6.5, 4.5},
    {"a full turn, scaled across the edge", 360, 15, 12, 150.6, 20.1, 6.5, 4.5},
    {"turned off the screen", 30, 6, 6, -300, 70, 6.5, 4.5},
    {"scaled off the screen", 0, 15, 12, 100, 400, 6.5, 4.5},
};

const Style kStyles[] = {
    {ALPHABLEND, 255, 255, 255, 1}, {ALPHABLEND, 255, 128, 40, 0.6}, {LIGHTBLEND, 255, 255, 255, 1},
    {LIGHTBLEND, 0, 200, 90, 0.5},  {MASKBLEND, 90, 255, 255, 1},    {SOLIDBLEND, 255, 255, 255, 1},
    {SOLIDBLEND, 200, 100, 50, 1},  {SHADEBLEND, 255, 255, 255, 1},  {SHADEBLEND, 200, 150, 255, 1},
    {SHADEBLEND, 255, 255, 255, 0.6}, {SHADEBLEND, 90, 200, 255, 0.3},
};

TEST_F(ClippedCopies, GiveThePixelsOfSdlsOwnDrawing) {
  render::UseTransformedCopies(false);  // SDL's own drawing but for the cut
  for (const int flags : {0, int{FILTEREDIMAGE}}) {
    // Coloured, and white of every opacity.
    for (const bool white : {false, true}) {
      const Image image = white ? rtest::WhitePatchwork(flags, 11u) : Patchwork(flags);
      for (const Case& c : kCases) {
        for (const Style& style : kStyles) {
          SCOPED_TRACE(std::string(c.name) + ", blend " + std::to_string(style.blend) +
                       ", colour " + std::to_string(style.r) + " " + std::to_string(style.g) + " " +
                       std::to_string(style.b) + ", alpha " + std::to_string(style.alpha) +
                       (flags ? ", smoothed" : ", not smoothed") + (white ? ", white" : ""));
          render::SetLargestSoftwareCopy(INT64_MAX);
          const uint64_t before = render::ClippedCopies();
          const std::vector<uint32_t> whole = Draw(image, c, style);
          EXPECT_EQ(render::ClippedCopies(), before);
          render::SetLargestSoftwareCopy(2000);
          const std::vector<uint32_t> cut = Draw(image, c, style);
          EXPECT_EQ(render::ClippedCopies(), before + 1) << "not cut";
          size_t differ = 0, first = 0;
          for (size_t i = 0; i < whole.size(); ++i) {
            if (whole[i] != cut[i] && differ++ == 0) first = i;
          }
          EXPECT_EQ(differ, 0u) << "first at " << first % 200 << ", " << first / 200 << ": "
                                << std::hex << whole[first] << " against " << cut[first];
        }
      }
    }
  }
}

// The display once drawn as SDL draws it whole, once with the copy cut: `draw` draws it over
// stripes. Expects it cut the second time only, and the same pixels.
void ExpectSdlsPixels(const std::function<void()>& draw) {
  const auto screen = [&draw] {
    SetBlend(SOLIDBLEND);
    SetAlpha(1);
    SetRotation(0);
    SetScale(1, 1);
    for (int stripe = 0; stripe < 10; ++stripe) {
      SetColor(20 + stripe * 23, 200 - stripe * 17, 90 + (stripe % 3) * 60);
      DrawRect(stripe * 20, 0, 20, 150);
    }
    draw();
    SetRotation(0);
    SetScale(1, 1);
    return *GrabPixmap(0, 0, 200, 150).pixels;
  };
  render::SetLargestSoftwareCopy(INT64_MAX);
  const uint64_t before = render::ClippedCopies();
  const std::vector<uint32_t> whole = screen();
  EXPECT_EQ(render::ClippedCopies(), before) << "cut under no limit";
  render::SetLargestSoftwareCopy(2000);
  const std::vector<uint32_t> cut = screen();
  EXPECT_GT(render::ClippedCopies(), before) << "not cut";
  EXPECT_EQ(std::count_if(whole.begin(), whole.end(),
                          [&](const uint32_t& px) { return px != cut[&px - whole.data()]; }),
            0)
      << "pixels unlike SDL's";
}

TEST_F(ClippedCopies, AreClippedByTheViewport) {
  render::UseTransformedCopies(false);
  const Image image = Patchwork(FILTEREDIMAGE);
  for (const Case& c : {kCases[0], kCases[1], kCases[5], kCases[8]}) {
    SCOPED_TRACE(c.name);
    ExpectSdlsPixels([&] {
      SetViewport(30, 20, 120, 100);
      SetImageHandle(image, c.hx, c.hy);
      SetBlend(ALPHABLEND);
      SetColor(255, 255, 255);
      SetRotation(c.rotation);
      SetScale(c.sx, c.sy);
      DrawImage(image, c.x, c.y, 0);
      SetViewport(0, 0, 200, 150);
    });
  }
}

TEST_F(ClippedCopies, TextGivesThePixelsOfSdlsOwnDrawing) {
  // Glyphs are drawn from the font's picture without its kept copies.
  render::UseTransformedCopies(false);
  for (const double rotation : {0.0, 20.0, 90.0}) {
    SCOPED_TRACE(rotation);
    ExpectSdlsPixels([rotation] {
      SetHandle(0, 0);
      SetBlend(ALPHABLEND);
      SetColor(250, 220, 60);
      SetRotation(rotation);
      SetScale(9, 7);
      DrawText("Wq", 150, 20);
    });
  }
}

TEST_F(ClippedCopies, LargeSmoothedPicturesGiveThePixelsOfSdlsOwnDrawing) {
  // Most rows of the turned box start far off the screen, where SDL's walk over the picture
  // starts: the part on the screen must step on from there as SDL does.
  render::UseTransformedCopies(false);
  Pixmap noise = CreatePixmap(64, 64);
  uint32_t seed = 5;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      seed = seed * 1103515245u + 12345u;
      noise.Write(x, y, 0xFF000000u | (seed >> 8));
    }
  }
  const Image image = LoadImage(noise, FILTEREDIMAGE);
  for (const double rotation : {30.0, -75.5, 200.0}) {
    SCOPED_TRACE(rotation);
    ExpectSdlsPixels([&] {
      SetImageHandle(image, 40, 30);
      SetBlend(ALPHABLEND);
      SetColor(255, 255, 255);
      SetRotation(rotation);
      SetScale(23.5, 21.25);
      DrawImage(image, 100, 75, 0);
    });
  }
}

TEST_F(ClippedCopies, CopiesWithinTheLimitAreLeftToSdl) {
  const Image image = Patchwork(FILTEREDIMAGE);
  render::SetLargestSoftwareCopy(200000);
  const uint64_t before = render::ClippedCopies();
  for (const Case& c : kCases) Draw(image, c, kStyles[0]);
  EXPECT_EQ(render::ClippedCopies(), before);
  // The limit by default: a few screens, or 4 Mi pixels on a small one.
  render::SetLargestSoftwareCopy(0);
  EXPECT_EQ(render::LargestSoftwareCopy(), int64_t{1} << 22);
}

// ---------------------------------------------------------------------------------------------
// One draw each, in a child process watched from outside (watched_child.h): its resident memory
// may grow by at most a gigabyte and the draw may take at most a few seconds.

constexpr int64_t kMemoryCapKb = int64_t{1} << 20;
constexpr auto kTimeCap = std::chrono::seconds(8);

rtest::Watched RunWatched(const std::function<bool()>& draw) {
  return rtest::RunWatched(draw, kMemoryCapKb, kTimeCap);
}

struct HugeCase {
  const char* name;
  int picture;  // index into the pictures of the test
  double rotation, sx, sy;
  double x, y;
  Style style;
  int shows = 1;      // whether it changes the screen: 1 it does, 0 it does not, -1 either
  bool text = false;  // draws a letter of the built-in font instead
  double hx = 0, hy = 0;  // the picture's (or the text's) handle
};

class HugeCopies : public ClippedCopies {
 protected:
  void SetUp() override {
    width_ = 640;
    height_ = 480;
    ClippedCopies::SetUp();
  }
};

TEST_F(HugeCopies, GiveThePixelsOfSdlsOwnDrawingAtTheLimitByDefault) {
  // Just past the limit of a 640 x 480 display (4 Mi pixels), where SDL's own drawing takes tens
  // of megabytes.
  render::UseTransformedCopies(false);
  Pixmap stripes = CreatePixmap(3, 5000);
  for (int y = 0; y < 5000; ++y) {
    for (int x = 0; x < 3; ++x) stripes.Write(x, y, 0xFF000000u | uint32_t(y * 2654435761u >> 8));
  }
  const struct {
    const char* name;
    double rotation, sx, sy, x, y;
  } cases[] = {
      {"3 x 5000 turned", 30, 1, 1, 320, 240},
      {"3 x 5000 turned across the top", -60.5, 1.3, 0.9, 100, -50},
      {"3 x 5000 scaled (6000, 1) and turned", 5, 2000, 1, 300, 200},
      {"3 x 5000 scaled (2000, 1), unturned", 0, 2000, 1, -1000, -2000},
      {"3 x 5000 mirrored and scaled", 0, -2000, 1, 1000, 100},
  };
  for (const int flags : {0, int{FILTEREDIMAGE}}) {
    const Image image = LoadImage(stripes, flags);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (flags ? ", smoothed" : ""));
      const auto screen = [&] {
        SetBlend(SOLIDBLEND);
        SetColor(30, 60, 90);
        SetRotation(0);
        SetScale(1, 1);
        DrawRect(0, 0, 640, 480);
        SetBlend(ALPHABLEND);
        SetColor(255, 200, 255);
        SetAlpha(0.8);
        SetImageHandle(image, 1, 2500);
        SetRotation(c.rotation);
        SetScale(c.sx, c.sy);
        DrawImage(image, c.x, c.y, 0);
        SetAlpha(1);
        return *GrabPixmap(0, 0, 640, 480).pixels;
      };
      render::SetLargestSoftwareCopy(INT64_MAX);
      const std::vector<uint32_t> whole = screen();
      render::SetLargestSoftwareCopy(0);
      const uint64_t before = render::ClippedCopies();
      const std::vector<uint32_t> cut = screen();
      EXPECT_EQ(render::ClippedCopies(), before + 1) << "not cut";
      EXPECT_TRUE(whole == cut);
    }
  }
}

TEST_F(HugeCopies, StayWithinAGigabyteAndAFewSeconds) {
  const Image pictures[] = {
      rtest::SolidImage(1, 65537, 0xFF3366CCu, 0),
      rtest::SolidImage(300, 300, 0xC0A08040u, FILTEREDIMAGE),
      rtest::SolidImage(1, 30000, 0xFF20E040u, 0),
  };
  const Style plain{ALPHABLEND, 255, 255, 255, 1};
  const HugeCase cases[] = {
      {"1 x 65537 turned", 0, 30, 1, 1, 320, 240, plain},
      {"300 x 300 scaled (20000, 1) and turned", 1, 30, 20000, 1, 320, 240, plain},
      {"1 x 30000 turned", 2, 30, 1, 1, 320, 240, plain},
      {"scaled (20000, 1), unturned", 1, 0, 20000, 1, -100, 240, plain},
      {"scaled (20000, 20000), unturned", 1, 0, 20000, 20000, 320, 240, plain},
      {"mirrored", 1, 0, -20000, 1, 320, 240, plain},
      {"tinted and faded", 2, 30, 1, 1, 320, 240, {ALPHABLEND, 255, 100, 40, 0.5}},
      {"under mask blend", 1, 30, 20000, 1, 320, 240, {MASKBLEND, 255, 255, 255, 1}},
      {"under light blend", 2, 30, 1, 1, 320, 240, {LIGHTBLEND, 90, 200, 255, 0.7}},
      {"under solid blend", 2, 30, 1, 1, 320, 240, {SOLIDBLEND, 90, 200, 255, 1}},
      {"under shade blend", 2, 30, 1, 1, 320, 240, {SHADEBLEND, 90, 200, 255, 1}},
      {"turned off the screen", 2, 30, 1, 1, -100000, 240, plain, 0},
      {"scaled off the screen", 1, 0, 20000, 1, 320, 5000, plain, 0},
      {"text scaled and turned", 0, 30, 3000, 3000, 320, 240, plain, -1, true},
      // Turned about a handle so far off that the turned box's corners leave the range of an int.
      {"mirrored and half turned about a far handle", 1, 180, -800000, 1, 320, 240, plain, 0,
       false, -1240, 0},
      {"turned about a far handle", 1, 135, 800000, 800000, 320, 240, plain, 0, false, 1240, 1240},
      {"text turned about a far handle", 0, 135, 800000, 800000, 320, 240, plain, 0, true, 1240,
       1240},
      {"turned 1.23e300 degrees", 2, 1.23e300, 1, 1, 320, 240, plain, 1},
      {"turned -3e12 degrees, scaled", 1, -3e12, 40, 3, 320, 240, plain, 1},
      {"turned by NaN (unturned)", 2, std::nan(""), 1, 1, 320, 240, plain, 1},
      {"scaled by NaN", 1, 30, std::nan(""), 1, 320, 240, plain, 0},
      {"scaled infinitely", 1, 0, HUGE_VAL, 2, 320, 240, plain, 0},
      {"at an infinite place", 1, 30, 9, 9, -HUGE_VAL, 240, plain, 0},
      {"at a place of NaN", 1, 0, 9, 9, 320, std::nan(""), plain, 0},
  };
  for (const HugeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const rtest::Watched watched = RunWatched([&] {
      SetClsColor(128, 128, 128);
      Cls();
      SetHandle(c.hx, c.hy);
      SetImageHandle(pictures[c.picture], c.hx, c.hy);
      SetBlend(c.style.blend);
      SetColor(c.style.r, c.style.g, c.style.b);
      SetAlpha(c.style.alpha);
      SetRotation(c.rotation);
      SetScale(c.sx, c.sy);
      // Three times: drawn again, a copy would be kept.
      for (int time = 0; time < 3; ++time) {
        if (c.text) {
          DrawText("W", c.x, c.y);
        } else {
          DrawImage(pictures[c.picture], c.x, c.y, 0);
        }
      }
      const std::vector<uint32_t> screen = *GrabPixmap(0, 0, 640, 480).pixels;
      const bool changed = std::any_of(screen.begin(), screen.end(), [](uint32_t px) {
        return (px & 0xFFFFFFu) != 0x808080u;
      });
      return c.shows < 0 || changed == (c.shows == 1);
    });
    EXPECT_TRUE(watched.finished) << watched.failure;
    EXPECT_LE(watched.grownKb, kMemoryCapKb);
  }
}

}  // namespace
