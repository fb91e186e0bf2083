// What an oval goes to a card that fills triangles as, kept for ovals drawn again: games draw the
// same ovals frame after frame (ranges, shields, shadows), and working out their outlines anew
// costs as much as the card's filling of them.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "oval_shape.h"

namespace platform::render {

// An oval's triangles about the pixel its centre lies in: either one convex outline (from
// OutlineOfRows, corners in order) or, where none fits, its rows, those alike merged, four
// corners each.
struct OvalGeometry {
  std::vector<ScreenPoint> corners;
  bool outline = false;
};

// Ovals' geometry by their size, turn, place within a pixel and the clip about them; a moved oval
// (by whole pixels) is found again. Bounded: kPlaces places in sets of kWays, the least recently
// found one given up, each holding at most kMostCorners corners: half a MB for the places once
// used, 8 MB more at the very most (a thousand ovals on a screen keep about 300 kB). An oval not
// found costs a hash and a few compares more than working it out without the cache, a small part
// of the working out.
class OvalGeometryCache {
 public:
  static constexpr int kPlaces = 4096, kWays = 8;
  static constexpr size_t kMostCorners = 128;

  // The geometry of `oval` within `clip`, to be moved by (dx, dy) whole pixels. Valid until the
  // next call. Empty corners where the oval covers no pixel centre of the clip.
  const OvalGeometry& Find(const ScreenOval& oval, const SDL_Rect& clip, int& dx, int& dy);

  int64_t Hits() const { return hits_; }
  int64_t Misses() const { return misses_; }

 private:
  struct Key {
    double fx, fy, ux, uy, vx, vy;
    int64_t left, top, right, bottom;  // the clip about the centre's pixel, or all 0 where off
    bool operator==(const Key& o) const;
  };
  struct Place {
    Key key{};
    uint64_t used = 0;  // when last found, 0 where empty
    OvalGeometry geometry;
  };
  static void Work(const ScreenOval& oval, const SDL_Rect& clip, int dx, int dy, OvalGeometry& out);

  std::vector<Place> places_;
  OvalGeometry spare_;  // for an oval too large to keep
  uint64_t clock_ = 0;
  int64_t hits_ = 0, misses_ = 0;
};

}  // namespace platform::render
