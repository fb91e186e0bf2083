// Oval rows and outlines (oval_shape.h).
#include "oval_shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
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

std::vector<Lattice> g_hull;  // reused: no allocation per oval once grown

int64_t Cross(const Lattice& o, const Lattice& a, const Lattice& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// An edge of the hull: its outward normal, where it lies along it (normal . point), and the
// spacing of the lines of pixel centres parallel to it.
struct Edge {
  ScreenPoint normal;
  double at, spacing;
};
std::vector<Edge> g_edges;
std::vector<ScreenPoint> g_inner;

double Dot(ScreenPoint a, ScreenPoint b) { return a.x * b.x + a.y * b.y; }
ScreenPoint Minus(ScreenPoint a, ScreenPoint b) { return ScreenPoint{a.x - b.x, a.y - b.y}; }
// Positive where p lies outward (left on the screen, y down) of the line from a along d.
double Outward(ScreenPoint a, ScreenPoint d, ScreenPoint p) {
  return (p.x - a.x) * d.y - (p.y - a.y) * d.x;
}

// A convex outline of few corners between `inner` (the hull pushed out by kOutlineMargin,
// clockwise) and the outer bound where each edge's next line of pixel centres lies, brought in by
// that margin: no pixel centre lies between the two, so any such outline holds the same centres.
// Greedy: each edge goes from the last corner along the tangent to `inner` as far as the outer
// bound lets it, starting at an edge where the two bounds are made to meet, where it ends as well.
// `inner` itself where that gives no fewer corners.
// NOTE: a card's cost for an oval grows with its corners: the hull's are spaced a dozen pixels
// apart on a large oval, where the room up to the next lines of pixel centres lets a third fewer do.
void FewestCorners(const std::vector<ScreenPoint>& inner, std::vector<ScreenPoint>& outline) {
  const size_t n = inner.size();
  // Where the outline starts and ends, the outer bound is brought in to the inner one: on an edge
  // with the least room between them.
  size_t first = 0;
  for (size_t i = 1; i < n; ++i) {
    if (g_edges[i].spacing < g_edges[first].spacing) first = i;
  }
  const auto room = [first](size_t i) {
    const Edge& e = g_edges[i];
    return e.at + (i == first ? kOutlineMargin : e.spacing - kOutlineMargin);
  };
  const auto corner = [&inner, n](size_t i) { return inner[i % n]; };
  outline.clear();
  ScreenPoint from = corner(first + 1);
  outline.push_back(from);
  size_t touch = first + 2;  // the corner of `inner` the next edge is tangent at
  const size_t last = first + n;
  while (true) {
    // The tangent from `from`: turn on while the next corner lies outward of the line.
    while (touch < last) {
      const ScreenPoint d = Minus(corner(touch), from);
      if (Dot(d, d) > 1e-18 && Outward(from, d, corner(touch + 1)) <= 0) break;
      ++touch;
    }
    if (touch >= last) break;  // the tangent reaches the starting edge: close there
    const ScreenPoint d = Minus(corner(touch), from);
    // Along d as far as the outer bound: the nearest of its lines ahead, but not short of the
    // corner it is tangent at, which lies inside.
    // The edges facing along d follow one another round the hull from about the one at `touch`.
    double reach = HUGE_VAL;
    bool facing = false;
    for (size_t k = 0; k < n; ++k) {
      const size_t i = (touch - 1 + k) % n;
      const double towards = Dot(g_edges[i].normal, d);
      if (towards <= 0) {
        if (facing) break;
        continue;
      }
      facing = true;
      reach = std::min(reach, (room(i) - Dot(g_edges[i].normal, from)) / towards);
    }
    if (!(reach < HUGE_VAL)) break;  // not bounded: cannot happen round a hull, kept off anyway
    reach = std::max(reach, 1.0);
    from = ScreenPoint{from.x + reach * d.x, from.y + reach * d.y};
    outline.push_back(from);
    if (outline.size() >= n) break;  // no fewer than the hull's own: keep those
  }
  if (touch < last) {
    outline = inner;
    return;
  }
  outline.push_back(corner(last));
}

}  // namespace

void OvalRows(const ScreenOval& oval, const SDL_Rect& clip, std::vector<SDL_Rect>& rows) {
  const auto finite = [](ScreenPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); };
  if (!finite(oval.centre) || !finite(oval.u) || !finite(oval.v)) return;
  if (clip.w <= 0 || clip.h <= 0) return;
  // Worked out about the pixel the centre lies in, so that an oval moved by whole pixels gets
  // the same rows moved alike, to the last bit (ovals kept for drawing again rely on it).
  const auto whole = [](double v) { return std::fabs(v) < kNearPixels ? std::floor(v) : 0.0; };
  const double px = whole(oval.centre.x), py = whole(oval.centre.y);
  const int dx = static_cast<int>(px), dy = static_cast<int>(py);
  const int64_t clipX = int64_t{clip.x} - dx, clipY = int64_t{clip.y} - dy;
  const auto fits = [](int64_t v) { return std::abs(v) <= std::numeric_limits<int>::max() / 2; };
  if (!fits(clipX) || !fits(clipY)) return;  // the whole clip lies a billion pixels away
  const SDL_Rect near{static_cast<int>(clipX), static_cast<int>(clipY), clip.w, clip.h};
  ScreenOval moved = oval;
  moved.centre = ScreenPoint{oval.centre.x - px, oval.centre.y - py};
  const size_t first = rows.size();
  if (oval.u.y == 0 && oval.v.x == 0) {
    const double ax = std::fabs(oval.u.x), by = std::fabs(oval.v.y);
    if (ax > 0 && by > 0) UprightRows(moved.centre.x, moved.centre.y, ax, by, near, rows);
  } else {
    TurnedRows(moved, near, rows);
  }
  for (size_t i = first; i < rows.size(); ++i) {
    rows[i].x += dx;
    rows[i].y += dy;
  }
}

bool OutlineOfRows(const std::vector<SDL_Rect>& rows, std::vector<ScreenPoint>& outline) {
  outline.clear();
  // The convex hull of the rows' centres by the monotone chain (in order of rows, then of x): down
  // the right side from the top row's first centre over each row's last, then back up the left
  // over each row's first. No other centre can lie on either side.
  const auto firstOf = [](const SDL_Rect& r) {
    return Lattice{2 * int64_t{r.x} + 1, 2 * int64_t{r.y} + 1};
  };
  const auto lastOf = [](const SDL_Rect& r) {
    return Lattice{2 * (int64_t{r.x} + r.w) - 1, 2 * int64_t{r.y} + 1};
  };
  std::vector<Lattice>& hull = g_hull;
  hull.clear();
  const auto add = [&hull](const Lattice& p, size_t floor) {
    while (hull.size() > floor && Cross(hull[hull.size() - 2], hull.back(), p) <= 0) {
      hull.pop_back();
    }
    hull.push_back(p);
  };
  if (rows.empty()) return false;
  add(firstOf(rows.front()), 1);
  for (const SDL_Rect& r : rows) add(lastOf(r), 1);
  const size_t down = hull.size();
  for (auto r = rows.rbegin(); r != rows.rend(); ++r) add(firstOf(*r), down);
  if (hull.size() < 4) return false;  // the first centre again and fewer than three others
  hull.pop_back();  // the first centre again
  const size_t n = hull.size();
  if (n < 3) return false;
  // Each edge along (a, b) in lowest terms has the next line of pixel centres 1 / |(a, b)| beyond
  // it; the outline keeps the margin from it as from the hull.
  g_edges.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Lattice& a = hull[i];
    const Lattice& b = hull[(i + 1) % n];
    const int64_t dx = (b.x - a.x) / 2, dy = (b.y - a.y) / 2;
    const double length = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
    const int64_t g = std::gcd(std::abs(dx), std::abs(dy));
    // The chains go round clockwise on the screen (y down): the outward normal is (dy, -dx).
    Edge& e = g_edges[i];
    e.normal = ScreenPoint{dy / length, -dx / length};
    e.at = e.normal.x * (static_cast<double>(a.x) / 2) + e.normal.y * (static_cast<double>(a.y) / 2);
    e.spacing = static_cast<double>(g) / length;
    if (e.spacing < 2 * kOutlineMargin) return false;
  }
  // The hull pushed out by the margin alike on every edge, so that none is lost: each corner moved
  // to where both its edges, pushed out, meet.
  std::vector<ScreenPoint>& inner = g_inner;
  inner.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const ScreenPoint a = g_edges[(i + n - 1) % n].normal, b = g_edges[i].normal;
    const double k = kOutlineMargin / (1 + a.x * b.x + a.y * b.y);
    inner[i] = ScreenPoint{static_cast<double>(hull[i].x) / 2 + k * (a.x + b.x),
                           static_cast<double>(hull[i].y) / 2 + k * (a.y + b.y)};
  }
  FewestCorners(inner, outline);
  return true;
}

void MergeRows(const std::vector<SDL_Rect>& rows, std::vector<SDL_Rect>& merged) {
  merged.clear();
  for (const SDL_Rect& row : rows) {
    if (!merged.empty()) {
      SDL_Rect& last = merged.back();
      if (row.x == last.x && row.w == last.w && row.y == last.y + last.h) {
        last.h += row.h;
        continue;
      }
    }
    merged.push_back(row);
  }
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
