// Primitives whatever their coordinates: a line, rectangle or oval reaching far past the screen
// (turned, scaled, through an origin or a virtual resolution) costs what it shows and shows its
// part on the screen; one at a position that is not a finite number shows nothing.
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "render_test_util.h"
#include "watched_child.h"

using namespace platform;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

class FarShapes : public rtest::DisplayTest {
 protected:
  FarShapes() {
    width_ = 640;
    height_ = 480;
  }
  void SetUp() override {
    rtest::DisplayTest::SetUp();
    Clear(0, 0, 0);
    SetBlend(SOLIDBLEND);
  }
  std::vector<uint32_t> Screen() const { return *GrabPixmap(0, 0, width_, height_).pixels; }
  bool Lit(const std::vector<uint32_t>& screen, int x, int y) const {
    return screen[size_t(y) * width_ + x] == kWhite;
  }
};

// ---------------------------------------------------------------------------------------------
// Far lines are drawn along the line: where the line crosses the screen, one pixel per step of
// its longer axis, within a pixel of where the line passes.

struct FarLine {
  const char* name;
  double x1, y1, x2, y2;
  double rotation = 0, scale = 1;  // about the handle (0, 0), which is the first end
};

const FarLine kFarLines[] = {
    {"the one that took gigabytes", -2e8, 10, 2e8, 500},
    {"shallow, a trillion pixels each way", -1e12, 100.5, 1e12, 380.5},
    {"steep, from far above to far below", 100.3, -1e12, 540.6, 1e12},
    {"from the screen to far away", 320.5, 240.5, 1e12, 1e11 + 240.5},
    {"from far away to the screen", -1e12, -3e11, 200.5, 100.5},
    {"turned from the screen", 320.5, 240.5, 320.5 + 1e12, 240.5, 30},
    // Turned -80 degrees, it passes through (320.5, 240.5) halfway.
    {"turned, from far away", 320.5 - 1.7364817766693e11, 240.5 + 9.8480775301221e11,
     320.5 - 1.7364817766693e11 + 2e12, 240.5 + 9.8480775301221e11, -80},
    {"scaled far past the screen", 100.5, 300.5, 110.5, 301.5, 0, 1e11},
    {"scaled and turned", 300.5, 100.5, 301.5, 102.5, 20, 1e12},
};

TEST_F(FarShapes, FarLinesAreDrawnAlongTheLine) {
  for (const FarLine& c : kFarLines) {
    SCOPED_TRACE(c.name);
    Clear(0, 0, 0);
    SetRotation(c.rotation);
    SetScale(c.scale, c.scale);
    DrawLine(c.x1, c.y1, c.x2, c.y2);
    SetRotation(0);
    SetScale(1, 1);
    const std::vector<uint32_t> screen = Screen();
    // The line on the screen: from (x1, y1) along the turned and scaled way to the other end.
    const double turn = c.rotation * kDegToRad;
    const double wx = c.x2 / 2 - c.x1 / 2, wy = c.y2 / 2 - c.y1 / 2;  // halved: no overflow
    const double dx = (wx * std::cos(turn) - wy * std::sin(turn)) * c.scale;
    const double dy = (wx * std::sin(turn) + wy * std::cos(turn)) * c.scale;
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const int steps = xMajor ? width_ : height_, across = xMajor ? height_ : width_;
    const double startMajor = xMajor ? c.x1 : c.y1, startMinor = xMajor ? c.y1 : c.x1;
    const double slope = xMajor ? dy / dx : dx / dy;
    const double along = xMajor ? dx : dy;  // halved length along the longer axis
    int shown = 0;
    for (int m = 0; m < steps; ++m) {
      // Where the line passes through this column (or row), from its own start.
      const double t = (m + 0.5 - startMajor) / 2;
      if (t / along < 0 || t / along > 1) continue;  // beyond an end
      const double minor = startMinor + 2 * t * slope;
      if (minor < 2 || minor > across - 2) continue;  // too near the edge to tell
      std::vector<int> lit;
      for (int n = 0; n < across; ++n) {
        if (Lit(screen, xMajor ? m : n, xMajor ? n : m)) lit.push_back(n);
      }
      ASSERT_EQ(lit.size(), 1u) << (xMajor ? "column " : "row ") << m;
      EXPECT_LE(std::fabs(lit[0] + 0.5 - minor), 1.0) << (xMajor ? "column " : "row ") << m;
      ++shown;
    }
    EXPECT_GT(shown, 100) << "the line should cross the screen";
  }
}

// ---------------------------------------------------------------------------------------------
// Far rectangles and ovals cover the pixels whose centres they cover, but for those within a
// pixel and a half of their edges.

struct FarShape {
  const char* name;
  std::function<void()> draw;
  // Signed distance of a pixel centre from the shape's edge, positive inside.
  std::function<double(double, double)> inside;
};

// A band 100 pixels wide through (320.3, 240.7) at `degrees`, as long as `length`.
FarShape Band(const char* name, double length, double degrees) {
  return FarShape{
      name,
      [=] {
        SetRotation(degrees);
        SetHandle(length / 2, 50);
        DrawRect(320.3, 240.7, length, 100);
      },
      [=](double x, double y) {
        const double turn = degrees * kDegToRad;
        return 50 - std::fabs(-(x - 320.3) * std::sin(turn) + (y - 240.7) * std::cos(turn));
      }};
}

TEST_F(FarShapes, FarRectanglesAndOvalsCoverTheirPixelsOnTheScreen) {
  const auto everywhere = [](double, double) { return 1e9; };
  const FarShape kShapes[] = {
      Band("a turned band two million pixels long", 2e6, 30),
      Band("a turned band two trillion pixels long", 2e12, 30),
      Band("a band near upright, a trillion long", 1e12, 95),
      {"a rectangle over everything",
       [] { DrawRect(-1e12, -1e12, 2e12, 2e12); }, everywhere},
      {"a turned square over everything",
       [] {
         SetRotation(45);
         SetHandle(1e12, 1e12);
         DrawRect(320, 240, 2e12, 2e12);
       },
       everywhere},
      {"a rectangle scaled a trillion times, from the middle rightwards",
       [] {
         SetScale(1e12, 1);
         DrawRect(320, 200, 1, 80);
       },
       [](double x, double y) { return std::min({x - 320, y - 200, 280 - y}); }},
      {"an oval over everything", [] { DrawOval(-1e12, -1e12, 2e12 + 640, 2e12 + 480); },
       everywhere},
      {"a turned oval over everything",
       [] {
         SetRotation(33);
         SetHandle(1e12, 1e12);
         DrawOval(320, 240, 2e12, 2e12);
       },
       everywhere},
      {"an oval whose left end reaches the screen",
       // Centre 1e9 to the right of x = 100: near its left end, within the rows shown, the edge
       // runs upright at x = 100 to well within a pixel.
       [] { DrawOval(100, 240 - 1e12, 2e9, 2e12); },
       [](double x, double) { return x - 100; }},
      {"an oval through a virtual resolution and origin",
       [] {
         SetVirtualResolution(800, 600);
         SetOrigin(1e12, -1e12);
         DrawOval(-3e12, 300, 2e12 + 400, 2e12);  // right end at virtual (400, 300): (320, 240)
         SetOrigin(0, 0);
         SetVirtualResolution(640, 480);
       },
       [](double x, double) { return 320 - x; }},
  };
  for (const FarShape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    Clear(0, 0, 0);
    shape.draw();
    SetRotation(0);
    SetScale(1, 1);
    SetHandle(0, 0);
    const std::vector<uint32_t> screen = Screen();
    int wrong = 0, lit = 0;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const double inside = shape.inside(x + 0.5, y + 0.5);
        lit += Lit(screen, x, y);
        if (std::fabs(inside) > 1.5 && Lit(screen, x, y) != (inside > 0)) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(lit, 0);
  }
}

// ---------------------------------------------------------------------------------------------
// Each far draw in a child process of its own, killed past a memory and a time cap: it must
// finish well within both and show what it should.

constexpr int64_t kMemoryCapKb = 128 * 1024;
constexpr auto kTimeCap = std::chrono::seconds(8);

struct WatchedDraw {
  const char* name;
  std::function<void()> draw;
  int shows;  // 1: it changes the screen, 0: it does not, -1: either
};

TEST_F(FarShapes, FarDrawsStayWithinAMemoryAndTimeCap) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  const WatchedDraw kDraws[] = {
      {"line of the report", [] { DrawLine(-2e8, 10, 2e8, 500); }, 1},
      {"line a trillion each way", [] { DrawLine(-1e12, 240, 1e12, 250); }, 1},
      {"line a trillion each way, steep", [] { DrawLine(300, -1e12, 350, 1e12); }, 1},
      {"line a trillion each way, off the screen", [] { DrawLine(-1e12, -5, 1e12, -9); }, 0},
      {"line turned to a trillion away",
       [] {
         SetRotation(30);
         DrawLine(320, 240, 1e12, 240);
       },
       1},
      {"line scaled a trillion times",
       [] {
         SetScale(1e12, 1e12);
         DrawLine(320, 240, 321, 241);
       },
       1},
      {"line through a virtual resolution and a far origin",
       [] {
         SetVirtualResolution(800, 600);
         SetOrigin(1e12, 1e12);
         DrawLine(-2e12, -1e12 + 300, 0, -1e12 + 300);
       },
       1},
      // Where along it the line meets the screen is lost to rounding; that it ends is not.
      {"line between the largest doubles", [] { DrawLine(-1.7e308, 0, 1.7e308, 480); }, -1},
      {"line to NaN", [=] { DrawLine(320, 240, nan, 250); }, 0},
      {"line to infinity", [=] { DrawLine(320, 240, inf, 250); }, 0},
      {"line scaled by infinity",
       [=] {
         SetScale(inf, 1);
         DrawLine(320, 240, 330, 250);
       },
       0},
      {"rectangle a trillion each way", [] { DrawRect(-1e12, -1e12, 2e12, 2e12); }, 1},
      {"rectangle a trillion away", [] { DrawRect(1e12, 1e12, 10, 10); }, 0},
      {"rectangle turned, a trillion each way",
       [] {
         SetRotation(45);
         SetHandle(1e12, 1e12);
         DrawRect(320, 240, 2e12, 2e12);
       },
       1},
      {"rectangle turned, a trillion away",
       [] {
         SetRotation(10);
         DrawRect(-1e12, 1e12, 1e6, 1e6);
       },
       0},
      {"rectangle scaled a trillion times",
       [] {
         SetScale(1e12, -1e12);
         SetRotation(170);
         DrawRect(320, 240, 1, 1);
       },
       1},
      {"rectangle of the largest doubles",
       [] {
         SetHandle(8.5e307, 8.5e307);
         DrawRect(320, 240, 1.7e308, 1.7e308);
       },
       1},
      {"rectangle of infinite width", [=] { DrawRect(0, 0, inf, 10); }, 0},
      {"rectangle at NaN, turned",
       [=] {
         SetRotation(30);
         DrawRect(nan, 0, 10, 10);
       },
       0},
      {"oval a trillion each way", [] { DrawOval(-1e12, -1e12, 2e12, 2e12); }, 1},
      {"oval a trillion away", [] { DrawOval(-1e12, 0, 1e6, 1e6); }, 0},
      {"oval turned, a trillion each way",
       [] {
         SetRotation(20);
         DrawOval(-1e12, -1e12, 2e12, 2e12);
       },
       1},
      {"oval turned and scaled a trillion times",
       [] {
         SetRotation(200);
         SetScale(1e12, 2e12);
         SetHandle(0.5, 0.5);
         DrawOval(320, 240, 1, 1);
       },
       1},
      {"oval of the largest doubles", [] { DrawOval(-1e300, -1e300, 2e300, 2e300); }, 1},
      {"oval of NaN height", [=] { DrawOval(0, 0, 100, nan); }, 0},
      {"oval turned, of infinite width",
       [=] {
         SetRotation(45);
         DrawOval(0, 0, inf, 100);
       },
       0},
      {"a virtual resolution a trillionth of a pixel",
       [] {
         SetVirtualResolution(1e-12, 1e-12);
         DrawRect(0, 0, 1e-12, 1e-12);
         DrawOval(0, 0, 1e-12, 1e-12);
         DrawLine(0, 0, 1e-12, 1e-12);
       },
       -1},
  };
  for (const WatchedDraw& c : kDraws) {
    SCOPED_TRACE(c.name);
    const rtest::Watched watched = rtest::RunWatched(
        [&] {
          Clear(128, 128, 128);
          SetBlend(ALPHABLEND);
          SetAlpha(0.5);
          c.draw();
          const std::vector<uint32_t> screen = Screen();
          const bool changed = std::any_of(screen.begin(), screen.end(),
                                           [](uint32_t px) { return px != 0xFF808080u; });
          return c.shows < 0 || changed == (c.shows == 1);
        },
        kMemoryCapKb, kTimeCap);
    EXPECT_TRUE(watched.finished) << watched.failure;
  }
}

// ---------------------------------------------------------------------------------------------
// A viewport or virtual resolution far beyond an int in display pixels still clips to the display.

TEST_F(FarShapes, ExtremeViewportsAndVirtualResolutionsClipToTheDisplay) {
  struct View {
    const char* name;
    double virtualW, virtualH;
    int x, y, w, h;
  };
  const View kViews[] = {
      {"a whole-int viewport of a one-unit screen", 1, 1, 0, 0, INT_MAX, INT_MAX},
      {"from far left and above", 2, 2, -1000000000, -1000000000, INT_MAX, INT_MAX},
  };
  for (const View& v : kViews) {
    SCOPED_TRACE(v.name);
    SetVirtualResolution(v.virtualW, v.virtualH);
    SetViewport(v.x, v.y, v.w, v.h);
    Clear(0, 0, 0);
    DrawRect(0, 0, v.virtualW, v.virtualH);
    const std::vector<uint32_t> screen = Screen();
    EXPECT_EQ(std::count(screen.begin(), screen.end(), kWhite), width_ * height_);
  }
  // GetViewport says INT_MAX for a side longer than an int holds.
  SetVirtualResolution(1.7e308, 1e10);
  int x, y, w, h;
  GetViewport(x, y, w, h);
  EXPECT_EQ(w, INT_MAX);
  EXPECT_EQ(h, INT_MAX);
  // Virtual resolutions that are no numbers, or no finite ones, are ignored.
  SetVirtualResolution(800, 600);
  for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL, 0.0}) {
    SetVirtualResolution(bad, 100);
    SetVirtualResolution(100, bad);
    EXPECT_EQ(VirtualResolutionWidth(), 800);
    EXPECT_EQ(VirtualResolutionHeight(), 600);
  }
}

// A virtual screen wider or taller than an int still spans the whole window: Cls and a rectangle
// as large as the virtual screen fill every pixel, with the viewport as a virtual resolution sets
// it and as GetViewport gives it back to SetViewport.
TEST_F(FarShapes, VirtualResolutionsPastAnIntFillTheWholeWindow) {
  struct Huge {
    const char* name;
    double w, h;
  };
  const Huge kSizes[] = {
      {"just past an int wide", 2147483649.0, 480},   {"just past an int high", 640, 2147483649.0},
      {"four billion each way", 4e9, 4e9},             {"a trillion wide", 1e12, 480},
      {"a trillion high, fractional", 640.5, 1.5e12}, {"1e300 each way", 1e300, 1e300},
      {"the largest doubles", 1.7e308, 1.7e308},
  };
  const auto keepViewport = [] {};
  const auto viewportGivenBack = [] {
    int x, y, w, h;
    GetViewport(x, y, w, h);
    SetViewport(x, y, w, h);
  };
  const auto wholeIntViewport = [] { SetViewport(0, 0, INT_MAX, INT_MAX); };
  const std::pair<const char*, std::function<void()>> kViewports[] = {
      {"as the virtual resolution set it", keepViewport},
      {"given back by GetViewport", viewportGivenBack},
      {"as large as an int says", wholeIntViewport},
  };
  const auto lit = [](const std::vector<uint32_t>& screen) {
    return std::count(screen.begin(), screen.end(), kWhite);
  };
  for (const Huge& size : kSizes) {
    for (const auto& [viewportName, setViewport] : kViewports) {
      SCOPED_TRACE(std::string(size.name) + ", viewport " + viewportName);
      SetVirtualResolution(width_, height_);
      Clear(0, 0, 0);
      SetVirtualResolution(size.w, size.h);
      setViewport();
      Clear(255, 255, 255);
      EXPECT_EQ(lit(Screen()), width_ * height_) << "Cls";

      SetVirtualResolution(width_, height_);
      Clear(0, 0, 0);
      SetVirtualResolution(size.w, size.h);
      setViewport();
      SetColor(255, 255, 255);
      DrawRect(0, 0, size.w, size.h);
      EXPECT_EQ(lit(Screen()), width_ * height_) << "DrawRect";
    }
  }
  // Half of such a screen's viewport is half the window.
  SetVirtualResolution(width_, height_);
  Clear(0, 0, 0);
  SetVirtualResolution(4e9, 480);
  SetViewport(0, 0, 2000000000, 480);
  Clear(255, 255, 255);
  EXPECT_EQ(lit(Screen()), 320 * height_);
}

}  // namespace
