// Oval rows and outlines (oval_shape.h).
#include "oval_shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numeric>

namespace platform::render {
namespace {

inline int Px(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// The pixels of [from, to] in the row, cut to [left, right]; empty where none.
void AddRow(int row, double from, double to, double left, double right,
            std::vector<SDL_Rect>& rows) {
  const int x0 = Px(std::clamp(from, left, right)), x1 = Px(std::clamp(to, left, right));
  if (x1 > x0) rows.push_back(SDL_Rect{x0, row, x1 - x0, 1});
}

// An upright oval of half axes ax and by.
void UprightRows(double cx, double cy, double ax, double by, const SDL_Rect& clip,
                 std::vector<SDL_Rect>& rows) {
  const double left = clip.x, right = left + clip.w, firstRow = clip.y;
  const double top = std::max(std::ceil(cy - by - 0.5), firstRow);
  const double bottom = std::min(std::floor(cy + by - 0.5), firstRow + clip.h - 1);
  if (!(top <= bottom)) return;
  for (int row = static_cast<int>(top); row <= static_cast<int>(bottom); ++row) {
    double dy = (row + 0.5 - cy) / by;
    double t = 1 - dy * dy;
    if (t < 0) continue;
    double half = ax * std::sqrt(t);
    AddRow(row, cx - half, cx + half, left, right, rows);
  }
}

// A turned one: p = c + u cos(t) + v sin(t) lies inside where
// P dx^2 - 2 Q dx dy + R dy^2 <= D^2, with P = uy^2 + vy^2, Q = ux uy + vx vy, R = ux^2 + vx^2
// and D = ux vy - uy vx; as PR - Q^2 = D^2, a row at dy holds
// dx = (Q dy -+ |D| sqrt(P - dy^2)) / P. Worked out on u and v divided by their largest part s,
// so that no square overflows however far the oval reaches.
void TurnedRows(const ScreenOval& oval, const SDL_Rect& clip, std::vector<SDL_Rect>& rows) {
  const double s = std::max({std::fabs(oval.u.x), std::fabs(oval.u.y), std::fabs(oval.v.x),
                             std::fabs(oval.v.y)});
  if (!(s > 0) || !std::isfinite(s)) return;
  const double ux = oval.u.x / s, uy = oval.u.y / s, vx = oval.v.x / s, vy = oval.v.y / s;
  const double p = uy * uy + vy * vy, q = ux * uy + vx * vy, d = std::fabs(ux * vy - uy * vx);
  if (!(d > 0) || !(p > 0)) return;
  const double cx = oval.centre.x, cy = oval.centre.y, reach = s * std::sqrt(p);
  const double left = clip.x, right = left + clip.w, firstRow = clip.y;
  const double top = std::max(std::ceil(cy - reach - 0.5), firstRow);
  const double bottom = std::min(std::floor(cy + reach - 0.5), firstRow + clip.h - 1);
  if (!(top <= bottom)) return;
  for (int row = static_cast<int>(top); row <= static_cast<int>(bottom); ++row) {
    const double dy = (row + 0.5 - cy) / s;
    const double t = p - dy * dy;
    if (t < 0) continue;
    const double along = q * dy, across = d * std::sqrt(t);
    AddRow(row, cx + s * ((along - across) / p), cx + s * ((along + across) / p), left, right,
           rows);
  }
}

struct Lattice {
  int64_t x, y;  // a pixel centre, doubled: 2x + 1, 2y + 1
};

std::vector<Lattice> g_centres, g_hull;  // reused: no allocation per oval once grown

int64_t Cross(const Lattice& o, const Lattice& a, const Lattice& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

void OvalRows(const ScreenOval& oval, const SDL_Rect& clip, std::vector<SDL_Rect>& rows) {
  const auto finite = [](ScreenPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); };
  if (!finite(oval.centre) || !finite(oval.u) || !finite(oval.v)) return;
  if (clip.w <= 0 || clip.h <= 0) return;
  if (oval.u.y == 0 && oval.v.x == 0) {
    const double ax = std::fabs(oval.u.x), by = std::fabs(oval.v.y);
    if (ax > 0 && by > 0) UprightRows(oval.centre.x, oval.centre.y, ax, by, clip, rows);
    return;
  }
  TurnedRows(oval, clip, rows);
}

bool OutlineOfRows(const std::vector<SDL_Rect>& rows, std::vector<ScreenPoint>& outline) {
  outline.clear();
  // The first and last centre of each row, in order of rows and then of x, and their convex hull
  // by the monotone chain: down the right side, then back up the left.
  g_centres.clear();
  for (const SDL_Rect& r : rows) {
    const int64_t x = 2 * int64_t{r.x} + 1, y = 2 * int64_t{r.y} + 1;
    g_centres.push_back(Lattice{x, y});
    if (r.w > 1) g_centres.push_back(Lattice{x + 2 * int64_t{r.w} - 2, y});
  }
  std::vector<Lattice>& hull = g_hull;
  hull.clear();
  const auto add = [&hull](const Lattice& p, size_t floor) {
    while (hull.size() > floor && Cross(hull[hull.size() - 2], hull.back(), p) <= 0) {
      hull.pop_back();
    }
    hull.push_back(p);
  };
  for (const Lattice& p : g_centres) add(p, 1);
  const size_t down = hull.size();
  for (size_t i = g_centres.size(); i-- > 1;) add(g_centres[i - 1], down);
  hull.pop_back();  // the first centre again
  const size_t n = hull.size();
  if (n < 3) return false;
  // One margin for every edge keeps each edge (pushed out alike, a convex outline loses none), so
  // it is the least half spacing of the lattice lines along any edge: an edge along (a, b), in
  // lowest terms, has the next line of pixel centres 1 / |(a, b)| beyond it.
  int64_t longest = 0;  // |(a, b)|^2 of the longest such step
  for (size_t i = 0; i < n; ++i) {
    const Lattice& a = hull[i];
    const Lattice& b = hull[(i + 1) % n];
    int64_t dx = std::abs(b.x - a.x) / 2, dy = std::abs(b.y - a.y) / 2;
    const int64_t g = std::gcd(dx, dy);
    dx /= g;
    dy /= g;
    longest = std::max(longest, dx * dx + dy * dy);
  }
  const double margin = 0.5 / std::sqrt(static_cast<double>(longest));
  if (margin < kOutlineMargin) return false;
  // Each corner moved out to where both its edges, pushed out by the margin, meet. The chains go
  // round clockwise on the screen (y down), so an edge's outward normal is (dy, -dx).
  const auto normal = [](const Lattice& a, const Lattice& b) {
    const double dx = static_cast<double>(b.x - a.x), dy = static_cast<double>(b.y - a.y);
    const double length = std::hypot(dx, dy);
    return ScreenPoint{dy / length, -dx / length};
  };
  outline.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Lattice& prev = hull[(i + n - 1) % n];
    const Lattice& at = hull[i];
    const Lattice& next = hull[(i + 1) % n];
    const ScreenPoint a = normal(prev, at), b = normal(at, next);
    const double k = margin / (1 + a.x * b.x + a.y * b.y);
    outline[i] = ScreenPoint{static_cast<double>(at.x) / 2 + k * (a.x + b.x),
                             static_cast<double>(at.y) / 2 + k * (a.y + b.y)};
  }
  return true;
}

void OutlineTriangles(int corners, std::vector<int>& indices) {
  static std::vector<int> left, kept;
  left.resize(std::max(corners, 0));
  std::iota(left.begin(), left.end(), 0);
  while (left.size() >= 3) {
    const size_t m = left.size();
    kept.clear();
    // Ears at every odd place; the last corner of an even count stays (its ear would wrap round).
    for (size_t i = 0; i + 2 < m; i += 2) {
      indices.insert(indices.end(), {left[i], left[i + 1], left[i + 2]});
      kept.push_back(left[i]);
    }
    if (m % 2 == 0) kept.push_back(left[m - 2]);
    kept.push_back(left[m - 1]);
    left.swap(kept);
  }
}

}  // namespace platform::render
