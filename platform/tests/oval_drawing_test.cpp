// Ovals as the games draw them, on the software renderer: each covers exactly the pixels whose
// centres lie inside it, turned or not, so it is at least as round as SDL's own way of drawing one
// (a fan of triangles), and an upright oval keeps the pixels it always had.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "internal.h"
#include "platform/math.h"
#include "render_internal.h"
#include "render_test_util.h"

using namespace platform;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

class OvalDrawing : public rtest::DisplayTest {
 protected:
  OvalDrawing() {
    width_ = 640;
    height_ = 480;
  }
  std::vector<uint32_t> Screen() const { return *GrabPixmap(0, 0, width_, height_).pixels; }
};

// SDL's own oval, as the benchmark's raw way draws one: a fan of 32 triangles around the centre.
void SdlFan(double cx, double cy, double width, double height, double degrees) {
  SDL_Renderer* r = internal::Renderer();
  const SDL_Color c{255, 255, 255, 255};
  const double t = degrees * kDegToRad;
  const auto at = [&](double lx, double ly) {
    return SDL_Vertex{SDL_FPoint{static_cast<float>(cx + lx * std::cos(t) - ly * std::sin(t)),
                                 static_cast<float>(cy + lx * std::sin(t) + ly * std::cos(t))},
                      c, SDL_FPoint{0, 0}};
  };
  std::vector<SDL_Vertex> verts{at(0, 0)};
  std::vector<int> indices;
  for (int i = 0; i < 32; ++i) {
    const double a = i * 2 * kPi / 32;
    verts.push_back(at(width / 2 * std::cos(a), height / 2 * std::sin(a)));
    indices.insert(indices.end(), {0, i + 1, i == 31 ? 1 : i + 2});
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_RenderGeometry(r, nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

// How far an oval on the screen is from round: the pixels it covers whose centre lies outside
// the true oval, and those it leaves whose centre lies inside (centres on its edge, to within
// rounding, not counted).
int Misses(const std::vector<uint32_t>& screen, int width, int height, double cx, double cy,
           double w, double h, double degrees) {
  const double c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  const double reach = std::max(w, h) / 2 + 2;
  int misses = 0;
  for (int y = std::max(0, int(cy - reach)); y < std::min(height, int(cy + reach) + 1); ++y) {
    for (int x = std::max(0, int(cx - reach)); x < std::min(width, int(cx + reach) + 1); ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double along = (dx * c + dy * s) / (w / 2), across = (-dx * s + dy * c) / (h / 2);
      const double at = along * along + across * across;
      if (std::fabs(at - 1) < 1e-9) continue;
      misses += (at < 1) != (screen[size_t(y) * width + x] == kWhite);
    }
  }
  return misses;
}

// The ovals the games draw: quorvel's shots (4 and 6 across), voltline's tower ranges (160 to 260
// across), velmora's area effects (twice as wide as high, growing), and each of them turned, as a
// game may draw them.
struct GameOval {
  const char* what;
  double cx, cy, w, h;
};
const GameOval kGameOvals[] = {
    {"a red shot", 100.3, 60.7, 4, 4},
    {"a blue shot", 200.6, 61.2, 6, 6},
    {"a gun tower's range", 320, 240, 260, 260},
    {"a tesla tower's range", 301.5, 222.5, 210, 210},
    {"a shock tower's range", 330.2, 250.9, 160, 160},
    {"an area effect, grown", 320.4, 240.4, 384, 192},
    {"an area effect, growing", 310.7, 230.1, 96.6, 48.3},
    {"an area effect, just begun", 310.7, 230.1, 12.8, 6.4},
};

TEST_F(OvalDrawing, OvalsAreAtLeastAsRoundAsSdlsTriangleFans) {
  for (const GameOval& c : kGameOvals) {
    for (double degrees : {0.0, 10.0, 30.0, 45.0, 90.0, 137.0}) {
      SCOPED_TRACE(std::string(c.what) + ", turned " + std::to_string(degrees));
      Clear(0, 0, 0);
      SetBlend(SOLIDBLEND);
      SetHandle(c.w / 2, c.h / 2);
      SetRotation(degrees);
      DrawOval(c.cx, c.cy, c.w, c.h);
      SetRotation(0);
      SetHandle(0, 0);
      const int ours = Misses(Screen(), width_, height_, c.cx, c.cy, c.w, c.h, degrees);
      Clear(0, 0, 0);
      SdlFan(c.cx, c.cy, c.w, c.h, degrees);
      const int sdls = Misses(Screen(), width_, height_, c.cx, c.cy, c.w, c.h, degrees);
      EXPECT_EQ(ours, 0);
      EXPECT_LE(ours, sdls);
    }
  }
}

// Turned, scaled, through a virtual resolution that is not square, across a viewport's edge: still
// the pixels whose centres lie inside, and each blended once.
TEST_F(OvalDrawing, TurnedOvalsCoverThePixelsInsideThemOnce) {
  SetVirtualResolution(320, 160);  // two display pixels across and three down per unit
  SetViewport(20, 10, 260, 120);
  const double cx = 150.3, cy = 70.6, w = 110, h = 40, degrees = 28, sx = 1.5, sy = -0.8;
  Clear(0, 0, 0);
  SetBlend(ALPHABLEND);
  SetAlpha(0.5);
  SetScale(sx, sy);
  SetHandle(w / 2, h / 2);
  SetRotation(degrees);
  DrawOval(cx, cy, w, h);
  SetRotation(0);
  SetScale(1, 1);
  SetHandle(0, 0);
  const std::vector<uint32_t> screen = Screen();
  // A pixel blended once, as a rectangle blends it.
  SetViewport(0, 0, 320, 160);
  Clear(0, 0, 0);
  DrawRect(0, 0, 10, 10);
  SetAlpha(1);
  const uint32_t once = Pixel(5, 5);
  ASSERT_NE(once, 0xFF000000u);
  // On the display: a point (lx, ly) of the oval's own lands at
  // ((lx sx cos - ly sy sin + cx) * 2, (lx sx sin + ly sy cos + cy) * 3).
  const double t = degrees * kDegToRad;
  int wrong = 0, lit = 0;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const double px = (x + 0.5) / 2 - cx, py = (y + 0.5) / 3 - cy;
      const double lx = (px * std::cos(t) + py * std::sin(t)) / sx;
      const double ly = (-px * std::sin(t) + py * std::cos(t)) / sy;
      const double at = std::pow(lx / (w / 2), 2) + std::pow(ly / (h / 2), 2);
      const bool inView = x >= 40 && x < 560 && y >= 30 && y < 390;
      const uint32_t px32 = screen[size_t(y) * width_ + x];
      lit += px32 != 0xFF000000u;
      if (std::fabs(at - 1) < 1e-9) continue;
      const bool want = at < 1 && inView;
      wrong += px32 != (want ? once : 0xFF000000u);
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(lit, 10000);
}

// The pixels an upright oval covered before turned ovals came to be worked out the same way:
// the rows of its centres, worked out as they always were.
std::vector<SDL_Rect> RowsAsBefore(double cx, double cy, double ax, double by, const SDL_Rect& clip) {
  std::vector<SDL_Rect> rows;
  const double left = clip.x, right = left + clip.w, firstRow = clip.y;
  const double top = std::max(std::ceil(cy - by - 0.5), firstRow);
  const double bottom = std::min(std::floor(cy + by - 0.5), firstRow + clip.h - 1);
  if (!(top <= bottom)) return rows;
  const auto px = [](double v) { return static_cast<int>(std::floor(v + 0.5)); };
  for (int row = static_cast<int>(top); row <= static_cast<int>(bottom); ++row) {
    const double dy = (row + 0.5 - cy) / by;
    const double t = 1 - dy * dy;
    if (t < 0) continue;
    const double half = ax * std::sqrt(t);
    const int x0 = px(std::clamp(cx - half, left, right)), x1 = px(std::clamp(cx + half, left, right));
    if (x1 > x0) rows.push_back(SDL_Rect{x0, row, x1 - x0, 1});
  }
  return rows;
}

TEST_F(OvalDrawing, UprightOvalsKeepTheirPixels) {
  std::mt19937 rng(1234);
  const auto real = [&rng](double from, double to) {
    return std::uniform_real_distribution<double>(from, to)(rng);
  };
  for (int i = 0; i < 200; ++i) {
    const bool scaledScreen = i % 3 == 0;
    const double vw = scaledScreen ? 800 : width_, vh = scaledScreen ? 600 : height_;
    const double size = i % 4 == 0 ? 700 : i % 4 == 1 ? 120 : 12;
    const double x = real(-100, vw), y = real(-100, vh), w = real(-size, size), h = real(-size, size);
    const double sx = i % 5 == 0 ? real(-2, 2) : 1, sy = i % 5 == 0 ? real(-2, 2) : 1;
    const double ox = real(-10, 10), oy = real(-10, 10);
    SetVirtualResolution(vw, vh);  // the viewport too, to the whole screen
    Clear(0, 0, 0);
    const int vx = int(real(0, vw / 3)), vy = int(real(0, vh / 3));
    SetViewport(vx, vy, int(real(1, vw - vx)), int(real(1, vh - vy)));
    SetOrigin(ox, oy);
    SetScale(sx, sy);
    SetBlend(SOLIDBLEND);
    DrawOval(x, y, w, h);
    // As the drawing code placed it: centre rounded to a float, half axes in display pixels.
    const double kx = width_ / vw, ky = height_ / vh;
    const double cx = static_cast<float>(((w / 2) * sx + x + ox) * kx);
    const double cy = static_cast<float>(((h / 2) * sy + y + oy) * ky);
    const double ax = std::fabs(w / 2 * sx * kx), by = std::fabs(h / 2 * sy * ky);
    std::vector<uint32_t> want(size_t(width_) * height_, 0xFF000000u);
    if (ax > 0 && by > 0) {
      for (const SDL_Rect& r : RowsAsBefore(cx, cy, ax, by, render::g_state.clip)) {
        for (int px = r.x; px < r.x + r.w; ++px) want[size_t(r.y) * width_ + px] = kWhite;
      }
    }
    ASSERT_EQ(Screen(), want) << "case " << i << ": " << w << " x " << h << " at " << x << ", "
                              << y << ", scaled " << sx << " x " << sy;
  }
  SetScale(1, 1);
  SetOrigin(0, 0);
}

}  // namespace
