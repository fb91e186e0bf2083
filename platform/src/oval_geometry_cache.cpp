// Kept oval geometry (oval_geometry_cache.h).
#include "oval_geometry_cache.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace platform::render {
namespace {

uint64_t Bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h * 0xFF51AFD7ED558CCDull;
}

}  // namespace

bool OvalGeometryCache::Key::operator==(const Key& o) const {
  // Bit for bit: -0 and 0 may give different rows on the far side of a rounding.
  return Bits(fx) == Bits(o.fx) && Bits(fy) == Bits(o.fy) && Bits(ux) == Bits(o.ux) &&
         Bits(uy) == Bits(o.uy) && Bits(vx) == Bits(o.vx) && Bits(vy) == Bits(o.vy) &&
         left == o.left && top == o.top && right == o.right && bottom == o.bottom;
}

void OvalGeometryCache::Work(const ScreenOval& oval, const SDL_Rect& clip, int dx, int dy,
                             OvalGeometry& out) {
  static std::vector<SDL_Rect> rows, blocks;  // reused: no allocation per oval once grown
  rows.clear();
  out.corners.clear();
  out.outline = false;
  OvalRows(oval, clip, rows);
  if (rows.empty()) return;
  for (SDL_Rect& r : rows) {
    r.x -= dx;
    r.y -= dy;
  }
  if (OutlineOfRows(rows, out.corners)) {
    out.outline = true;
    return;
  }
  MergeRows(rows, blocks);
  for (const SDL_Rect& b : blocks) {
    const double x0 = b.x, x1 = x0 + b.w, y0 = b.y, y1 = y0 + b.h;
    out.corners.insert(out.corners.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
  }
}

const OvalGeometry& OvalGeometryCache::Find(const ScreenOval& oval, const SDL_Rect& clip,
                                            int& dx, int& dy) {
  dx = dy = 0;
  const double cx = oval.centre.x, cy = oval.centre.y;
  if (!(std::fabs(cx) < kNearPixels && std::fabs(cy) < kNearPixels)) {
    Work(oval, clip, 0, 0, spare_);
    return spare_;
  }
  dx = static_cast<int>(std::floor(cx));
  dy = static_cast<int>(std::floor(cy));
  Key key{cx - dx, cy - dy, oval.u.x, oval.u.y, oval.v.x, oval.v.y, 0, 0, 0, 0};
  // The clip is part of what an oval covers only where it cuts the oval: one lying well inside is
  // found again wherever it moves.
  const double ex = std::hypot(oval.u.x, oval.v.x), ey = std::hypot(oval.u.y, oval.v.y);
  const int64_t left = int64_t{clip.x} - dx, top = int64_t{clip.y} - dy;
  const int64_t right = left + clip.w, bottom = top + clip.h;
  if (!(key.fx - ex - 1 >= left && key.fx + ex + 1 <= right && key.fy - ey - 1 >= top &&
        key.fy + ey + 1 <= bottom)) {
    key.left = left;
    key.top = top;
    key.right = right;
    key.bottom = bottom;
  }
  uint64_t h = 0;
  for (double v : {key.fx, key.fy, key.ux, key.uy, key.vx, key.vy}) h = Mix(h, Bits(v));
  for (int64_t v : {key.left, key.top, key.right, key.bottom}) h = Mix(h, static_cast<uint64_t>(v));
  if (places_.empty()) places_.resize(kPlaces);
  Place* const set = &places_[(h >> 32) % (kPlaces / kWays) * kWays];
  Place* oldest = set;
  ++clock_;
  for (Place* p = set; p != set + kWays; ++p) {
    if (p->used != 0 && p->key == key) {
      p->used = clock_;
      ++hits_;
      return p->geometry;
    }
    if (p->used < oldest->used) oldest = p;
  }
  ++misses_;
  Work(oval, clip, dx, dy, oldest->geometry);
  if (oldest->geometry.corners.size() > kMostCorners) {
    // Too large to keep: handed over for this draw, its place left empty.
    std::swap(spare_, oldest->geometry);
    std::vector<ScreenPoint>& left = oldest->geometry.corners;
    left.clear();
    if (left.capacity() > kMostCorners) left.shrink_to_fit();
    oldest->used = 0;
    return spare_;
  }
  oldest->key = key;
  oldest->used = clock_;
  return oldest->geometry;
}

}  // namespace platform::render
