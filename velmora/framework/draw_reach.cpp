// The area in which a copy of a picture can still show.
#include "framework/draw_reach.h"

#include <algorithm>
#include <cmath>

#include "platform/draw.h"

namespace velmora {

namespace {

// Virtual units added on every side: the viewport is rounded to whole display pixels and a turned
// copy's box is rounded outward, each by less than this at any scale the game uses.
constexpr double MARGIN = 4;

}  // namespace

TDrawReach::TDrawReach(const platform::Image& image) {
  double sx = 1, sy = 1, originX = 0, originY = 0;
  platform::GetScale(sx, sy);
  platform::GetOrigin(originX, originY);
  int vx = 0, vy = 0, vw = 0, vh = 0;
  platform::GetViewport(vx, vy, vw, vh);
  // Any turn keeps the picture within the circle through its corner farthest from the handle.
  const double hx = platform::ImageHandleX(image), hy = platform::ImageHandleY(image);
  const double w = image.Width(), h = image.Height();
  const double farX = std::max(std::fabs(hx), std::fabs(w - hx));
  const double farY = std::max(std::fabs(hy), std::fabs(h - hy));
  double reach = std::hypot(farX, farY) * std::max(std::fabs(sx), std::fabs(sy)) + MARGIN;
  if (!std::isfinite(reach)) reach = 1e300;  // no bound: every copy counts
  x0_ = vx - originX - reach;
  y0_ = vy - originY - reach;
  x1_ = vx + vw - originX + reach;
  y1_ = vy + vh - originY + reach;
}

}  // namespace velmora
