// Lines and shapes cut to the viewport before they are drawn, so that a draw costs what it shows
// on the screen however far its coordinates reach, and no arithmetic on the way overflows.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform::render {

struct ScreenPoint {
  double x, y;
};

// A rectangle of display pixel coordinates, x0 <= x <= x1 and y0 <= y <= y1.
struct PixelBox {
  double x0, y0, x1, y1;
};

// The clip rectangle grown by `margin` pixels on every side.
PixelBox Around(const SDL_Rect& clip, double margin);

inline bool Inside(ScreenPoint p, const PixelBox& box) {
  return p.x >= box.x0 && p.x <= box.x1 && p.y >= box.y0 && p.y <= box.y1;
}

// Whole pixel coordinates the line stepping takes, without overflow, at most this far from 0.
constexpr int64_t kLineReach = int64_t{1} << 29;

// Appends to `out`, in order from a, those pixels inside `clip` of the line from pixel a to pixel
// b (b itself only if `last`) that stepping one pixel at a time along the longer axis sets: the
// shorter axis moves on where the line has passed half a pixel or more. It visits only the
// pixels on screen: where the line enters the clip the step is worked out, not walked to.
// Every coordinate lies within kLineReach of 0.
void ClippedLinePixels(int64_t ax, int64_t ay, int64_t bx, int64_t by, bool last,
                       const SDL_Rect& clip, std::vector<SDL_FPoint>& out);

// Cuts the segment a-b to `box`; false where none of it lies inside. `endCut` tells whether b
// was moved. The ends may be any finite numbers; those returned lie inside the box.
bool ClipSegment(ScreenPoint& a, ScreenPoint& b, const PixelBox& box, bool& endCut);

// Cuts the convex polygon `points` (finite, in order around it) to `box`, in place; fewer than
// three points are left where nothing of it lies inside.
void ClipConvexPolygon(std::vector<ScreenPoint>& points, const PixelBox& box);

}  // namespace platform::render
