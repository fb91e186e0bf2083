// Where a picture drawn now can still show: the viewport's area in drawing units, widened by how
// far the picture reaches from its handle under the current rotation and scale. A copy whose
// handle lies outside it touches no pixel, so the long chains of a beam leave out the copies that
// run off the screen without a change to what is seen.
#pragma once
#include "platform/image.h"

namespace velmora {

class TDrawReach {
 public:
  // The reach of frame 0 of image with the drawing state as it stands (rotation, scale, origin,
  // viewport, virtual resolution).
  explicit TDrawReach(const platform::Image& image);
  // True when a copy with its handle at (x, y) may touch a pixel of the viewport.
  bool reaches(double x, double y) const {
    return x >= x0_ && x <= x1_ && y >= y0_ && y <= y1_;
  }

 private:
  double x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0;
};

}  // namespace velmora
