// Cutting lines and shapes to the viewport (shape_clip.h).
// NOTE: the clipping works on halved coordinates: the difference of any two finite halves is
// finite, which it need not be for the whole numbers (a line from -1e308 to 1e308).
#include "shape_clip.h"

#include <algorithm>
#include <cstdlib>

namespace platform::render {

PixelBox Around(const SDL_Rect& clip, double margin) {
  const double x = clip.x, y = clip.y;
  return PixelBox{x - margin, y - margin, x + clip.w + margin, y + clip.h + margin};
}

namespace {

// Smallest whole q with q * d >= n, for n >= 0 and d > 0.
int64_t CeilDiv(int64_t n, int64_t d) { return (n + d - 1) / d; }

PixelBox Halved(const PixelBox& box) {
  return PixelBox{box.x0 / 2, box.y0 / 2, box.x1 / 2, box.y1 / 2};
}

// A point of a halved segment doubled back, kept inside the box rounding may have left.
ScreenPoint Doubled(double x, double y, const PixelBox& box) {
  return ScreenPoint{std::clamp(2 * x, box.x0, box.x1), std::clamp(2 * y, box.y0, box.y1)};
}

}  // namespace

void ClippedLinePixels(int64_t ax, int64_t ay, int64_t bx, int64_t by, bool last,
                       const SDL_Rect& clip, std::vector<SDL_FPoint>& out) {
  const int64_t dx = bx - ax, dy = by - ay;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  // Step k (0 at a) sets the pixel major = major0 + majorStep * k and
  // minor = minor0 + minorStep * floor((2 * k * shortSide + longSide) / (2 * longSide)).
  const int64_t longSide = std::abs(xMajor ? dx : dy), shortSide = std::abs(xMajor ? dy : dx);
  const int64_t major0 = xMajor ? ax : ay, minor0 = xMajor ? ay : ax;
  const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int64_t majorLo = xMajor ? clip.x : clip.y;
  const int64_t majorHi = majorLo + (xMajor ? clip.w : clip.h) - 1;
  const int64_t minorLo = xMajor ? clip.y : clip.x;
  const int64_t minorHi = minorLo + (xMajor ? clip.h : clip.w) - 1;
  // Offsets from the start, counted along each axis's own step, that lie on screen.
  const int64_t majorFrom = majorStep > 0 ? majorLo - major0 : major0 - majorHi;
  const int64_t majorTo = majorStep > 0 ? majorHi - major0 : major0 - majorLo;
  const int64_t minorFrom = minorStep > 0 ? minorLo - minor0 : minor0 - minorHi;
  const int64_t minorTo = minorStep > 0 ? minorHi - minor0 : minor0 - minorLo;
  if (minorTo < 0 || minorFrom > shortSide) return;
  int64_t first = std::max<int64_t>(0, majorFrom);
  int64_t lastStep = std::min(last ? longSide : longSide - 1, majorTo);
  if (longSide == 0) {  // one pixel
    if (first <= lastStep) {
      out.push_back(SDL_FPoint{static_cast<float>(ax), static_cast<float>(ay)});
    }
    return;
  }
  const int64_t twice = 2 * longSide;
  // The first step whose minor offset reaches minorFrom, and the last that stays within minorTo.
  if (minorFrom > 0) {
    first = std::max(first, CeilDiv(longSide * (2 * minorFrom - 1), 2 * shortSide));
  }
  if (minorTo < shortSide) {
    lastStep = std::min(lastStep, CeilDiv(longSide * (2 * minorTo + 1), 2 * shortSide) - 1);
  }
  if (first > lastStep) return;
  const int64_t at = 2 * first * shortSide + longSide;
  int64_t minorOffset = at / twice, rest = at % twice;
  out.reserve(out.size() + static_cast<size_t>(lastStep - first + 1));
  for (int64_t k = first; k <= lastStep; ++k) {
    const float major = static_cast<float>(major0 + majorStep * k);
    const float minor = static_cast<float>(minor0 + minorStep * minorOffset);
    out.push_back(xMajor ? SDL_FPoint{major, minor} : SDL_FPoint{minor, major});
    rest += 2 * shortSide;
    if (rest >= twice) {
      rest -= twice;
      ++minorOffset;
    }
  }
}

bool ClipSegment(ScreenPoint& a, ScreenPoint& b, const PixelBox& box, bool& endCut) {
  const PixelBox half = Halved(box);
  const double ax = a.x / 2, ay = a.y / 2, dx = b.x / 2 - ax, dy = b.y / 2 - ay;
  double from = 0, to = 1;
  // Keeps the part of the segment where step * t <= room.
  const auto keep = [&from, &to](double step, double room) {
    if (step == 0) return room >= 0;
    const double t = room / step;
    if (step < 0) {
      from = std::max(from, t);
    } else {
      to = std::min(to, t);
    }
    return from <= to;
  };
  if (!keep(-dx, ax - half.x0) || !keep(dx, half.x1 - ax) || !keep(-dy, ay - half.y0) ||
      !keep(dy, half.y1 - ay)) {
    return false;
  }
  // An end inside is kept as it is.
  endCut = to < 1;
  if (endCut) b = Doubled(ax + to * dx, ay + to * dy, box);
  if (from > 0) a = Doubled(ax + from * dx, ay + from * dy, box);
  return true;
}

void ClipConvexPolygon(std::vector<ScreenPoint>& points, const PixelBox& box) {
  const PixelBox half = Halved(box);
  for (ScreenPoint& p : points) p = ScreenPoint{p.x / 2, p.y / 2};
  std::vector<ScreenPoint> cut;
  // One side at a time: the points inside where along(p) <= limit (along(p) = sign * p.x or
  // sign * p.y), and where an edge crosses the side, the point it crosses at.
  const auto side = [&](bool vertical, double sign, double limit) {
    cut.clear();
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
      const ScreenPoint p = points[i], q = points[(i + 1) % n];
      const double pa = sign * (vertical ? p.x : p.y), qa = sign * (vertical ? q.x : q.y);
      if (pa <= limit) cut.push_back(p);
      if ((pa <= limit) != (qa <= limit)) {
        const double t = std::clamp((limit - pa) / (qa - pa), 0.0, 1.0);
        const double across = vertical ? p.y + t * (q.y - p.y) : p.x + t * (q.x - p.x);
        cut.push_back(vertical ? ScreenPoint{sign * limit, across}
                               : ScreenPoint{across, sign * limit});
      }
    }
    points.swap(cut);
  };
  side(true, -1, -half.x0);
  side(true, 1, half.x1);
  side(false, -1, -half.y0);
  side(false, 1, half.y1);
  for (ScreenPoint& p : points) p = Doubled(p.x, p.y, box);
}

}  // namespace platform::render
