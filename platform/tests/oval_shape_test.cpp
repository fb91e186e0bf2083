// An oval's pixels, worked out without a display: the rows hold exactly the pixels whose centres
// lie inside the oval, turned or not; the outline a card fills holds exactly those centres, none
// nearer its edge than a card's rounding could move it; its triangles cover it once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "oval_shape.h"
#include "platform/math.h"

namespace platform::render {
namespace {

using PixelSet = std::set<std::pair<int, int>>;

PixelSet PixelsOf(const std::vector<SDL_Rect>& rows) {
  PixelSet pixels;
  for (const SDL_Rect& r : rows) {
    for (int x = r.x; x < r.x + r.w; ++x) pixels.insert({x, r.y});
  }
  return pixels;
}

// An oval of width x height display pixels centred at (cx, cy), turned by `degrees` clockwise,
// as the drawing code hands it over.
ScreenOval Oval(double cx, double cy, double width, double height, double degrees) {
  const double t = degrees * kDegToRad, c = std::cos(t), s = std::sin(t);
  if (degrees == 0) return ScreenOval{{cx, cy}, {width / 2, 0}, {0, height / 2}};
  return ScreenOval{{cx, cy}, {width / 2 * c, width / 2 * s}, {-height / 2 * s, height / 2 * c}};
}

// Where a point lies against the oval, worked out by turning it back: below 1 inside.
double Against(const ScreenOval& o, double width, double height, double degrees, double px,
               double py) {
  const double t = degrees * kDegToRad, dx = px - o.centre.x, dy = py - o.centre.y;
  const double along = dx * std::cos(t) + dy * std::sin(t);
  const double across = -dx * std::sin(t) + dy * std::cos(t);
  return std::pow(along / (width / 2), 2) + std::pow(across / (height / 2), 2);
}

// The sizes the games draw (shots of 4 and 6, tower ranges of 160 to 260 across, area effects
// twice as wide as high), and thin, tiny and turned ones.
struct OvalCase {
  double cx, cy, width, height, degrees;
};
const OvalCase kOvals[] = {
    {100, 100, 4, 4, 0},       {100.5, 100.5, 4, 4, 0},   {77.3, 41.8, 6, 6, 0},
    {300, 200, 260, 260, 0},   {312.4, 250.6, 210, 210, 0}, {400, 300, 160, 160, 0},
    {256, 190, 384, 192, 0},   {200.2, 150.7, 128, 64, 0}, {50.5, 60.5, 3, 41, 0},
    {100, 100, 4, 4, 30},      {77.3, 41.8, 6, 6, 45},     {300, 200, 260, 250, 17},
    {256, 190, 384, 192, 30},  {256, 190, 384, 192, 90},   {200.2, 150.7, 128, 64, 123},
    {320, 240, 600, 2.5, 33},  {320, 240, 1.2, 0.8, 10},   {10, 10, 300, 200, 200},
};

TEST(OvalShape, RowsHoldThePixelCentresInsideTheOval) {
  const SDL_Rect clip{0, 0, 640, 480};
  for (const OvalCase& c : kOvals) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " turned " +
                 std::to_string(c.degrees));
    const ScreenOval oval = Oval(c.cx, c.cy, c.width, c.height, c.degrees);
    std::vector<SDL_Rect> rows;
    OvalRows(oval, clip, rows);
    const PixelSet pixels = PixelsOf(rows);
    int wrong = 0, inside = 0;  // inside: centres inside, not on the edge
    for (int y = 0; y < clip.h; ++y) {
      for (int x = 0; x < clip.w; ++x) {
        const double at = Against(oval, c.width, c.height, c.degrees, x + 0.5, y + 0.5);
        if (std::fabs(at - 1) < 1e-9) continue;  // on the edge: either will do
        inside += at < 1;
        wrong += (at < 1) != (pixels.count({x, y}) == 1);
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GE(static_cast<int>(pixels.size()), inside);
    EXPECT_LE(static_cast<int>(pixels.size()), inside + 4);
  }
}

// Only the rows of the clip are worked out: one reaching a billion pixels each way gives the
// clip's rows, each cut to the clip; one beyond it gives none.
TEST(OvalShape, RowsStayInsideTheClip) {
  const SDL_Rect clip{20, 10, 300, 200};
  for (double degrees : {0.0, 30.0}) {
    std::vector<SDL_Rect> rows;
    OvalRows(Oval(100, 100, 2e9, 2e9, degrees), clip, rows);
    ASSERT_EQ(rows.size(), 200u) << degrees;
    for (const SDL_Rect& r : rows) {
      EXPECT_EQ(r.x, 20);
      EXPECT_EQ(r.w, 300);
    }
    rows.clear();
    OvalRows(Oval(-1e9, 100, 1e6, 1e6, degrees), clip, rows);
    EXPECT_TRUE(rows.empty()) << degrees;
    OvalRows(Oval(100, 100, 1e300, 1e300, degrees), clip, rows);
    EXPECT_EQ(rows.size(), 200u) << degrees;
  }
  const double nan = std::nan("");
  std::vector<SDL_Rect> rows;
  OvalRows(ScreenOval{{nan, 100}, {10, 0}, {0, 10}}, clip, rows);
  OvalRows(ScreenOval{{100, 100}, {HUGE_VAL, 1}, {0, 10}}, clip, rows);
  OvalRows(ScreenOval{{100, 100}, {10, 10}, {20, 20}}, clip, rows);  // no area
  EXPECT_TRUE(rows.empty());
}

// Distance of a point from the convex outline's edge: positive outside, negative inside; false
// in `convex` where a corner turns the wrong way.
double FromEdge(const std::vector<ScreenPoint>& outline, double px, double py, bool& convex) {
  double outward = -HUGE_VAL, nearest = HUGE_VAL;
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const ScreenPoint a = outline[i], b = outline[(i + 1) % n], c = outline[(i + 2) % n];
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    if (length == 0) continue;
    // Clockwise on the screen: outward is (dy, -dx).
    outward = std::max(outward, ((px - a.x) * dy - (py - a.y) * dx) / length);
    const double t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / (length * length), 0.0, 1.0);
    nearest = std::min(nearest, std::hypot(px - a.x - t * dx, py - a.y - t * dy));
    if (((c.x - a.x) * dy - (c.y - a.y) * dx) / length > 1e-9) convex = false;
  }
  return outward > 0 ? nearest : outward;
}

TEST(OvalShape, TheOutlineHoldsExactlyThePixelsOfTheRows) {
  std::mt19937 rng(4711);
  const auto real = [&rng](double from, double to) {
    return std::uniform_real_distribution<double>(from, to)(rng);
  };
  const SDL_Rect clip{0, 0, 400, 300};
  int outlines = 0, fewer = 0;
  for (int i = 0; i < 400; ++i) {
    const double size = i % 3 == 0 ? 300 : i % 3 == 1 ? 60 : 8;  // some across the clip's edges
    const double degrees = i % 2 ? real(0, 360) : 0, w = real(0.5, size), h = real(0.5, size);
    const ScreenOval oval = Oval(real(-40, 440), real(-40, 340), w, h, degrees);
    std::vector<SDL_Rect> rows;
    OvalRows(oval, clip, rows);
    std::vector<ScreenPoint> outline;
    if (!OutlineOfRows(rows, outline)) {
      EXPECT_TRUE(outline.empty());
      continue;
    }
    ++outlines;
    const PixelSet pixels = PixelsOf(rows);
    int x0 = INT32_MAX, x1 = INT32_MIN;
    for (const SDL_Rect& r : rows) {
      x0 = std::min(x0, r.x);
      x1 = std::max(x1, r.x + r.w);
    }
    bool convex = true;
    int wrong = 0;
    for (int y = rows.front().y - 2; y <= rows.back().y + 2; ++y) {
      for (int x = x0 - 2; x <= x1 + 2; ++x) {
        const double d = FromEdge(outline, x + 0.5, y + 0.5, convex);
        const bool in = pixels.count({x, y}) == 1;
        wrong += in ? d > -kOutlineMargin + 1e-9 : d < kOutlineMargin - 1e-9;
      }
    }
    EXPECT_TRUE(convex) << "case " << i;
    EXPECT_EQ(wrong, 0) << "case " << i << ": " << w << " x " << h << " turned " << degrees;
    // The corners the card gets: fewer than the rows' ends on anything but the smallest.
    fewer += outline.size() < 2 * rows.size();
  }
  EXPECT_GT(outlines, 250);
  EXPECT_GT(fewer, outlines * 9 / 10);
}

// No outline where the pixels lie on one line, nor where it would pass too near a centre.
TEST(OvalShape, NoOutlineWhereNoneFits) {
  std::vector<ScreenPoint> outline{{1, 1}};
  EXPECT_FALSE(OutlineOfRows({}, outline));
  EXPECT_TRUE(outline.empty());
  EXPECT_FALSE(OutlineOfRows({SDL_Rect{10, 10, 30, 1}}, outline));
  EXPECT_FALSE(OutlineOfRows({SDL_Rect{10, 10, 1, 1}, SDL_Rect{10, 11, 1, 1}}, outline));
  // A step of 40 across for 1 down: the next line of centres lies 1/40 of a pixel beyond.
  EXPECT_FALSE(OutlineOfRows({SDL_Rect{10, 10, 2, 1}, SDL_Rect{50, 11, 2, 1}}, outline));
  EXPECT_TRUE(OutlineOfRows({SDL_Rect{10, 10, 2, 1}, SDL_Rect{12, 11, 2, 1}}, outline));
}

// Rows alike one right below the other become one rectangle; a row between them, or a gap, keeps
// them apart.
TEST(OvalShape, MergedRowsHoldTheSamePixels) {
  const std::vector<SDL_Rect> rows{{5, 10, 4, 1}, {5, 11, 4, 1}, {5, 12, 4, 1}, {4, 13, 6, 1},
                                   {5, 14, 4, 1}, {5, 16, 4, 1}, {5, 17, 4, 1}};
  std::vector<SDL_Rect> merged{{0, 0, 1, 1}};
  MergeRows(rows, merged);
  const std::vector<std::vector<int>> want{
      {5, 10, 4, 3}, {4, 13, 6, 1}, {5, 14, 4, 1}, {5, 16, 4, 2}};
  ASSERT_EQ(merged.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ((std::vector<int>{merged[i].x, merged[i].y, merged[i].w, merged[i].h}), want[i]);
  }
}

// The triangles cover a convex outline of any number of corners once: n - 2 of them, each turning
// the outline's way, their areas adding up to its area.
TEST(OvalShape, OutlineTrianglesCoverItOnce) {
  for (int n = 3; n <= 200; ++n) {
    std::vector<ScreenPoint> corners;
    for (int i = 0; i < n; ++i) {
      const double t = -2 * kPi * i / n;  // clockwise on the screen
      corners.push_back(ScreenPoint{100 * std::cos(t), 60 * std::sin(t)});
    }
    std::vector<int> indices;
    OutlineTriangles(n, indices);
    ASSERT_EQ(indices.size(), 3u * (n - 2)) << n;
    const auto twiceArea = [](ScreenPoint a, ScreenPoint b, ScreenPoint c) {
      return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    double sum = 0, whole = 0;
    for (size_t k = 0; k < indices.size(); k += 3) {
      for (int j = 0; j < 3; ++j) ASSERT_TRUE(indices[k + j] >= 0 && indices[k + j] < n);
      const double a = twiceArea(corners[indices[k]], corners[indices[k + 1]],
                                 corners[indices[k + 2]]);
      EXPECT_LT(a, 0) << n << ": triangle " << k / 3;
      sum += a;
    }
    for (int i = 1; i + 1 < n; ++i) whole += twiceArea(corners[0], corners[i], corners[i + 1]);
    EXPECT_NEAR(sum, whole, 1e-9 * std::fabs(whole)) << n;
  }
}

}  // namespace
}  // namespace platform::render
