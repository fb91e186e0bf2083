// Oval geometry kept for drawing again: what the cache hands back is what the oval's own rows give,
// whether found again, moved, cut by the clip, too large to keep, or pushed out by many others.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "oval_geometry_cache.h"
#include "oval_shape.h"
#include "platform/math.h"

namespace platform::render {
namespace {

ScreenOval Oval(double cx, double cy, double width, double height, double degrees) {
  const double t = degrees * kDegToRad, c = std::cos(t), s = std::sin(t);
  if (degrees == 0) return ScreenOval{{cx, cy}, {width / 2, 0}, {0, height / 2}};
  return ScreenOval{{cx, cy}, {width / 2 * c, width / 2 * s}, {-height / 2 * s, height / 2 * c}};
}

// The geometry worked out from the oval's rows, without the cache, in display pixels.
OvalGeometry Direct(const ScreenOval& oval, const SDL_Rect& clip) {
  std::vector<SDL_Rect> rows, blocks;
  OvalRows(oval, clip, rows);
  OvalGeometry g;
  if (rows.empty()) return g;
  if (OutlineOfRows(rows, g.corners)) {
    g.outline = true;
    return g;
  }
  MergeRows(rows, blocks);
  for (const SDL_Rect& b : blocks) {
    const double x0 = b.x, x1 = x0 + b.w, y0 = b.y, y1 = y0 + b.h;
    g.corners.insert(g.corners.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
  }
  return g;
}

// The cache's answer moved to display pixels matches the direct one (corners worked out about
// another origin differ by rounding only, far below the outline's margin).
void ExpectSame(const OvalGeometry& kept, int dx, int dy, const OvalGeometry& direct) {
  EXPECT_EQ(kept.outline, direct.outline);
  ASSERT_EQ(kept.corners.size(), direct.corners.size());
  for (size_t i = 0; i < kept.corners.size(); ++i) {
    EXPECT_NEAR(kept.corners[i].x + dx, direct.corners[i].x, 1e-9) << "corner " << i;
    EXPECT_NEAR(kept.corners[i].y + dy, direct.corners[i].y, 1e-9) << "corner " << i;
  }
}

// Finds `oval` in the cache and checks it against the direct geometry.
void ExpectFound(OvalGeometryCache& cache, const ScreenOval& oval, const SDL_Rect& clip,
                 const OvalGeometry& direct) {
  int dx = 0, dy = 0;
  const OvalGeometry& kept = cache.Find(oval, clip, dx, dy);
  ExpectSame(kept, dx, dy, direct);
}

struct OvalCase {
  double cx, cy, width, height, degrees;
};
// Shots, ranges and area effects; cut by the clip's edges; long and thin at a slant (no outline);
// wholly off the clip; centred far off.
const OvalCase kOvals[] = {
    {100, 100, 4, 4, 0},        {77.3, 41.8, 6, 6, 45},      {300, 200, 260, 260, 0},
    {312.4, 250.6, 210, 210, 17}, {256, 190, 384, 192, 30},  {-20.5, 100.25, 120, 80, 0},
    {630, 470, 90, 60, 60},     {320, 240, 600, 2.5, 33},    {900, 100, 50, 50, 0},
    {1e12, 5, 4e12, 30, 0},
};
const SDL_Rect kClip{0, 0, 640, 480};

std::string Name(const OvalCase& c) {
  return std::to_string(c.cx) + ", " + std::to_string(c.cy) + ": " + std::to_string(c.width) +
         " x " + std::to_string(c.height) + " turned " + std::to_string(c.degrees);
}

TEST(OvalGeometryCache, GivesWhatTheOvalsOwnRowsGiveAndFindsItAgain) {
  OvalGeometryCache cache;
  for (const OvalCase& c : kOvals) {
    SCOPED_TRACE(Name(c));
    const ScreenOval oval = Oval(c.cx, c.cy, c.width, c.height, c.degrees);
    const OvalGeometry direct = Direct(oval, kClip);
    ExpectFound(cache, oval, kClip, direct);
    const int64_t hits = cache.Hits();
    ExpectFound(cache, oval, kClip, direct);
    // Kept unless centred too far off or of too many corners (the thin one, as its rows).
    if (std::fabs(c.cx) < kNearPixels && direct.corners.size() <= OvalGeometryCache::kMostCorners) {
      EXPECT_EQ(cache.Hits(), hits + 1);
    }
  }
}

// Moved by whole pixels, an oval well inside the clip is found again; one the clip cuts is cut
// elsewhere once moved, and is worked out anew.
TEST(OvalGeometryCache, MovedOvalsGiveTheirOwnPixels) {
  struct Move {
    OvalCase oval;
    int byX, byY;
    bool found;
  } const kMoves[] = {
      {{200.25, 150.75, 90.5, 60, 0}, 37, -12, true},
      {{200.25, 150.75, 90.5, 60, 25}, -100, 200, true},
      {{10.25, 150.75, 90.5, 60, 0}, 3, 0, false},      // cut by the left edge
      {{300.5, 470.5, 90.5, 60, 25}, 0, -2, false},     // cut by the bottom
  };
  for (const Move& m : kMoves) {
    SCOPED_TRACE(Name(m.oval));
    OvalGeometryCache cache;
    const ScreenOval first = Oval(m.oval.cx, m.oval.cy, m.oval.width, m.oval.height, m.oval.degrees);
    int dx = 0, dy = 0;
    cache.Find(first, kClip, dx, dy);
    ScreenOval moved = first;
    moved.centre.x += m.byX;
    moved.centre.y += m.byY;
    ExpectFound(cache, moved, kClip, Direct(moved, kClip));
    EXPECT_EQ(cache.Hits(), m.found ? 1 : 0);
  }
}

// An oval moved by whole pixels, whose centre keeps the same place within its pixel, covers the
// same pixels moved alike, even where its edge passes within a rounding of a pixel centre (as
// these do): a kept oval found again where it moved must cover what it would have covered anew.
TEST(OvalShape, RowsOfAnOvalMovedByWholePixelsMoveAlike) {
  const OvalCase kEdgy[] = {
      {100.75, 100.5, 90.5, 90.5, 0},
      {100.5, 100.5, 255, 299.2, 0},
      {100.25, 60.125, 41, 17.5, 35},
  };
  const SDL_Rect wide{-3000, -3000, 9000, 9000};
  for (const OvalCase& c : kEdgy) {
    SCOPED_TRACE(Name(c));
    const ScreenOval oval = Oval(c.cx, c.cy, c.width, c.height, c.degrees);
    ScreenOval moved = oval;
    moved.centre.x += 517;
    moved.centre.y += 333;
    std::vector<SDL_Rect> rows, movedRows;
    OvalRows(oval, wide, rows);
    OvalRows(moved, wide, movedRows);
    ASSERT_EQ(rows.size(), movedRows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].x + 517, movedRows[i].x) << "row " << i;
      EXPECT_EQ(rows[i].y + 333, movedRows[i].y) << "row " << i;
      EXPECT_EQ(rows[i].w, movedRows[i].w) << "row " << i;
    }
  }
}

// An oval of more corners than a place holds is worked out every time, and is still right.
TEST(OvalGeometryCache, OvalsTooLargeToKeepAreWorkedOutEachTime) {
  OvalGeometryCache cache;
  const SDL_Rect screen{0, 0, 2048, 2048};
  const ScreenOval huge = Oval(1024.3, 1024.6, 2000, 1900, 10);
  const OvalGeometry direct = Direct(huge, screen);
  ASSERT_GT(direct.corners.size(), OvalGeometryCache::kMostCorners);
  for (int i = 0; i < 2; ++i) {
    ExpectFound(cache, huge, screen, direct);
  }
  EXPECT_EQ(cache.Hits(), 0);
  // A kept one is not disturbed by it.
  const ScreenOval small = Oval(50.5, 50.5, 30, 20, 0);
  int dx = 0, dy = 0;
  cache.Find(small, screen, dx, dy);
  cache.Find(huge, screen, dx, dy);
  ExpectFound(cache, small, screen, Direct(small, screen));
  EXPECT_EQ(cache.Hits(), 1);
}

// More ovals than places: each still gets its own geometry, and many are found again.
TEST(OvalGeometryCache, MoreOvalsThanPlacesEachGetTheirOwn) {
  OvalGeometryCache cache;
  const int count = OvalGeometryCache::kPlaces * 2;
  const auto nth = [](int i) {
    return Oval(20 + (i * 37) % 600 + 0.25, 20 + (i * 53) % 440 + 0.5, 4 + i % 23, 3 + i % 17,
                i % 90);
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < count; ++i) {
      const ScreenOval oval = nth(i);
      int dx = 0, dy = 0;
      const OvalGeometry& kept = cache.Find(oval, kClip, dx, dy);
      if (i % 97 == 0) ExpectSame(kept, dx, dy, Direct(oval, kClip));
    }
  }
  EXPECT_EQ(cache.Hits() + cache.Misses(), 2 * count);
}

}  // namespace
}  // namespace platform::render
