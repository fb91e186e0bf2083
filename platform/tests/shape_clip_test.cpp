// Cutting primitives to the viewport before they are rasterised changes no pixel inside it: the
// line stepping against the plain walk from end to end, and every primitive drawn inside a
// viewport against the same one drawn on the whole display.
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "render_internal.h"
#include "render_test_util.h"
#include "shape_clip.h"

using namespace platform;

namespace {

struct Step {
  int64_t x, y;
  bool operator==(const Step& o) const { return x == o.x && y == o.y; }
};

// The pixels of the line from pixel a to pixel b inside `clip`, walking the whole line from a to
// b one step at a time: the stepping the drawing always did.
std::vector<Step> WalkedLine(int64_t ax, int64_t ay, int64_t bx, int64_t by, bool last,
                             const SDL_Rect& clip) {
  std::vector<Step> out;
  const auto keep = [&](int64_t x, int64_t y) {
    if (x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h) {
      out.push_back(Step{x, y});
    }
  };
  const int64_t dx = std::abs(bx - ax), dy = -std::abs(by - ay);
  const int stepX = ax < bx ? 1 : -1, stepY = ay < by ? 1 : -1;
  int64_t err = dx + dy, x = ax, y = ay;
  for (;;) {
    if (x == bx && y == by) {
      if (last) keep(x, y);
      return out;
    }
    keep(x, y);
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      y += stepY;
    }
  }
}

std::vector<Step> SteppedLine(int64_t ax, int64_t ay, int64_t bx, int64_t by, bool last,
                              const SDL_Rect& clip) {
  std::vector<SDL_FPoint> points;
  render::ClippedLinePixels(ax, ay, bx, by, last, clip, points);
  std::vector<Step> out;
  for (const SDL_FPoint& p : points) out.push_back(Step{int64_t(p.x), int64_t(p.y)});
  return out;
}

struct LineCase {
  const char* name;
  int64_t ax, ay, bx, by;
  SDL_Rect clip;
};

const SDL_Rect kScreen{0, 0, 64, 48};

const LineCase kLines[] = {
    {"inside", 3, 4, 50, 30, kScreen},
    {"across the left edge", -20, 5, 30, 17, kScreen},
    {"across the right edge, leftwards", 90, 40, 10, 2, kScreen},
    {"steep across the top", 20, -30, 29, 20, kScreen},
    {"steep across the bottom, upwards", 40, 100, 33, 10, kScreen},
    {"through two edges", -50, -7, 100, 60, kScreen},
    {"through all four sides' lines", -100, 130, 150, -90, kScreen},
    {"diagonal", -10, -10, 80, 80, kScreen},
    {"diagonal through a corner only", -5, 5, 5, -5, SDL_Rect{0, 0, 10, 10}},
    {"passing a corner outside", -6, 5, 5, -6, SDL_Rect{0, 0, 10, 10}},
    {"ties on half steps", -3, 0, 5, 4, SDL_Rect{0, 1, 3, 2}},
    {"entering through the top just past a step", 0, 0, 5, 2, SDL_Rect{0, 1, 10, 10}},
    {"leaving through the bottom just before a step", 0, 0, 5, 2, SDL_Rect{0, 0, 10, 1}},
    {"one step across, in the middle", -1000, 10, 1000, 11, kScreen},
    {"one short of diagonal", -1000, -999, 1000, 1000, SDL_Rect{-5, -5, 10, 10}},
    {"long and shallow from far off", -1000000, -20, 1000000, 70, kScreen},
    {"long and steep from far off, upwards", 17, 700000, 40, -650000, kScreen},
    {"ending on the clip's edge", 10, 10, 63, 20, kScreen},
    {"starting just past the clip", 64, 10, 80, 20, kScreen},
    {"horizontal", -100, 7, 100, 7, kScreen},
    {"vertical, upwards", 5, 100, 5, -100, kScreen},
    {"one pixel inside", 5, 5, 5, 5, kScreen},
    {"one pixel outside", -1, 5, -1, 5, kScreen},
    {"an empty clip", 0, 0, 30, 20, SDL_Rect{10, 10, 0, 5}},
    {"a clip of one pixel on the line", 0, 0, 30, 20, SDL_Rect{15, 10, 1, 1}},
    {"a clip of one pixel beside it", 0, 0, 30, 20, SDL_Rect{15, 11, 1, 1}},
};

TEST(LineStepping, VisitsThePixelsOfTheWalkedLineInsideTheClip) {
  for (const LineCase& c : kLines) {
    for (const bool last : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (last ? "" : ", last pixel left out"));
      EXPECT_EQ(SteppedLine(c.ax, c.ay, c.bx, c.by, last, c.clip),
                WalkedLine(c.ax, c.ay, c.bx, c.by, last, c.clip));
    }
  }
}

TEST(LineStepping, RandomLinesAcrossRandomClipsMatchTheWalkedLine) {
  std::mt19937 rng(3141);
  const auto within = [&rng](int64_t reach) {
    return std::uniform_int_distribution<int64_t>(-reach, reach)(rng);
  };
  for (int i = 0; i < 30000; ++i) {
    // Mostly lines a few times the clip's size, some reaching far past it.
    const int64_t reach = i % 300 == 0 ? 200000 : i % 3 == 0 ? 2000 : 120;
    const SDL_Rect clip{int(within(60)), int(within(60)), int(within(60) + 60),
                        int(within(60) + 60)};
    const int64_t ax = within(reach), ay = within(reach);
    // A third of them with a short side of one step or none, or a diagonal.
    int64_t bx = within(reach), by = within(reach);
    if (i % 9 == 1) by = ay + (i % 2 ? 1 : -1);
    if (i % 9 == 2) bx = ax;
    if (i % 9 == 4) by = ay + (bx - ax) * (i % 2 ? 1 : -1);
    const bool last = i % 4 != 0;
    ASSERT_EQ(SteppedLine(ax, ay, bx, by, last, clip), WalkedLine(ax, ay, bx, by, last, clip))
        << "line " << i << " from (" << ax << ", " << ay << ") to (" << bx << ", " << by
        << "), clip " << clip.x << ", " << clip.y << ", " << clip.w << " x " << clip.h
        << (last ? "" : ", last pixel left out");
  }
}

// Lines between the farthest ends the drawing steps from (too long to walk here) give the
// pixels of their middle, and only those inside.
TEST(LineStepping, LinesAsLongAsItsReachGiveTheirPixelsInside) {
  const int64_t far = render::kLineReach;
  std::vector<SDL_FPoint> points;
  render::ClippedLinePixels(-far, -far, far, far, true, kScreen, points);
  ASSERT_EQ(points.size(), 48u);  // the diagonal through the clip's top-left corner
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].x, float(i));
    EXPECT_EQ(points[i].y, float(i));
  }
  points.clear();
  render::ClippedLinePixels(far, 10, -far, 30, true, kScreen, points);
  ASSERT_EQ(points.size(), 64u);
  EXPECT_EQ(points.front().x, 63);  // from the right, as the line runs
  for (const SDL_FPoint& p : points) EXPECT_EQ(p.y, 20);  // halfway from 10 to 30
}

// ---------------------------------------------------------------------------------------------
// Cutting the segment and the polygon: far ends come back inside the box, finite.

TEST(ShapeCutting, SegmentsOfAnyFiniteReachComeBackInsideTheBox) {
  const render::PixelBox box{-10, -20, 110, 220};
  struct Segment {
    const char* name;
    render::ScreenPoint a, b;
    bool crosses;
  };
  const Segment kSegments[] = {
      {"inside", {0, 0}, {100, 200}, true},
      {"across", {-1e12, 100}, {1e12, 100}, true},
      {"along the top edge", {-1e12, -20}, {1e12, -20}, true},
      {"just above it", {-1e12, -20.001}, {1e12, -20.001}, false},
      {"to the largest doubles", {-1.7e308, -1.7e308}, {1.7e308, 1.7e308}, true},
      {"missing a corner", {-1e9, 1e9}, {1e9, -1e9 - 1000}, false},
      {"ending inside", {50, 50}, {-1e300, 1e300}, true},
  };
  for (const Segment& s : kSegments) {
    SCOPED_TRACE(s.name);
    render::ScreenPoint a = s.a, b = s.b;
    bool endCut = false;
    ASSERT_EQ(render::ClipSegment(a, b, box, endCut), s.crosses);
    if (!s.crosses) continue;
    EXPECT_TRUE(render::Inside(a, box) && render::Inside(b, box));
    EXPECT_EQ(endCut, !render::Inside(s.b, box));
  }
}

TEST(ShapeCutting, ConvexPolygonsAreCutToTheBox) {
  const render::PixelBox box{0, 0, 100, 50};
  // A square much larger than the box, turned: the box is all inside it.
  std::vector<render::ScreenPoint> square = {{50, -1e12}, {1e12, 25}, {50, 1e12}, {-1e12, 25}};
  render::ClipConvexPolygon(square, box);
  ASSERT_EQ(square.size(), 4u);
  double area = 0;
  for (size_t i = 0; i < square.size(); ++i) {
    const render::ScreenPoint p = square[i], q = square[(i + 1) % square.size()];
    area += p.x * q.y - q.x * p.y;
  }
  EXPECT_NEAR(std::abs(area) / 2, 100 * 50, 1e-6);
  // One that misses the box leaves nothing.
  std::vector<render::ScreenPoint> away = {{200, 0}, {1e300, 0}, {1e300, 1e300}};
  render::ClipConvexPolygon(away, box);
  EXPECT_LT(away.size(), 3u);
  // A triangle with a corner inside keeps it.
  std::vector<render::ScreenPoint> corner = {{10, 10}, {-1e308, 10}, {10, -1e308}};
  render::ClipConvexPolygon(corner, box);
  ASSERT_GE(corner.size(), 3u);
  for (const render::ScreenPoint& p : corner) EXPECT_TRUE(render::Inside(p, box));
  EXPECT_NE(std::find_if(corner.begin(), corner.end(),
                         [](render::ScreenPoint p) { return p.x == 10 && p.y == 10; }),
            corner.end());
}

// ---------------------------------------------------------------------------------------------
// Every primitive drawn inside a viewport gives there exactly the pixels it gives when drawn on
// the whole display, and none outside it: random lines, rectangles and ovals across the
// viewport's edges, turned, mirrored and scaled about their handle, moved by an origin, through
// a virtual resolution, faded so that a pixel drawn twice would show.

class ViewportCut : public rtest::DisplayTest {};

TEST_F(ViewportCut, PrimitivesGiveThePixelsOfTheWholeDisplayInsideTheViewport) {
  std::mt19937 rng(2718);
  const auto real = [&rng](double from, double to) {
    return std::uniform_real_distribution<double>(from, to)(rng);
  };
  const auto whole = [&rng](int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(rng);
  };
  for (int i = 0; i < 900; ++i) {
    const bool virtualScreen = i % 2 == 1;  // 300 x 225 on the 200 x 150 display
    const double w = virtualScreen ? 300 : width_, h = virtualScreen ? 225 : height_;
    const int vx = whole(0, int(w) / 2), vy = whole(0, int(h) / 2);
    const int vw = whole(1, int(w) - vx), vh = whole(1, int(h) - vy);
    const int kind = i % 3;
    const int turn = whole(0, 3);
    const double rotation = turn == 0 ? 0 : turn == 1 ? 90 * whole(-3, 3) : real(-360, 360);
    const double sx = whole(0, 2) ? 1 : real(-3, 3), sy = whole(0, 2) ? 1 : real(-3, 3);
    const double hx = real(-30, 30), hy = real(-30, 30), ox = real(-20, 20), oy = real(-20, 20);
    // Across the viewport's edges, some far past the display.
    const double reach = i % 5 == 0 ? 400 : 100;
    const double x = real(vx - reach, vx + vw + reach), y = real(vy - reach, vy + vh + reach);
    const double a = real(-2 * reach, 2 * reach), b = real(-2 * reach, 2 * reach);
    const bool last = whole(0, 1) == 1;
    const int colour = whole(0, 255);
    const auto draw = [&](bool inViewport) {
      SetVirtualResolution(w, h);  // the viewport too, to the whole screen
      SetRotation(0);
      SetScale(1, 1);
      SetOrigin(0, 0);
      Clear(40, 80, 120);
      if (inViewport) SetViewport(vx, vy, vw, vh);
      SetBlend(ALPHABLEND);
      SetColor(colour, 255 - colour, 200);
      SetAlpha(0.6);
      SetRotation(rotation);
      SetScale(sx, sy);
      SetHandle(hx, hy);
      SetOrigin(ox, oy);
      if (kind == 0) DrawLine(x, y, x + a, y + b, last);
      if (kind == 1) DrawRect(x, y, a, b);
      if (kind == 2) DrawOval(x, y, a, b);
      return *GrabPixmap(0, 0, width_, height_).pixels;
    };
    const std::vector<uint32_t> onWhole = draw(false), inside = draw(true);
    int clipX, clipY, clipW, clipH;  // the viewport in display pixels
    {
      const SDL_Rect& clip = render::g_state.clip;
      clipX = clip.x;
      clipY = clip.y;
      clipW = clip.w;
      clipH = clip.h;
    }
    int differ = 0;
    for (int py = 0; py < height_; ++py) {
      for (int px = 0; px < width_; ++px) {
        const bool in = px >= clipX && px < clipX + clipW && py >= clipY && py < clipY + clipH;
        const uint32_t want = in ? onWhole[py * width_ + px] : 0xFF285078u;
        differ += inside[py * width_ + px] != want;
      }
    }
    ASSERT_EQ(differ, 0) << "case " << i << ": " << (kind == 0 ? "line" : kind == 1 ? "rect" : "oval")
                         << " at (" << x << ", " << y << ") by (" << a << ", " << b << "), turned "
                         << rotation << ", scaled " << sx << " x " << sy << ", viewport " << vx
                         << ", " << vy << ", " << vw << " x " << vh
                         << (virtualScreen ? " of 300 x 225" : "");
  }
  SetAlpha(1);
  SetRotation(0);
  SetScale(1, 1);
  SetHandle(0, 0);
  SetOrigin(0, 0);
}

}  // namespace
