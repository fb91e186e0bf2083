// The kept ground of a resting view: when it is taken, when it still holds, how it is drawn.
#include "map/resting_ground.h"

#include <cmath>
#include <limits>

#include "map/tile_map.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/math.h"
#include "platform/pixmap.h"

namespace velmora {

namespace {

constexpr int ANYWHERE_MIN = std::numeric_limits<int>::min();
constexpr int ANYWHERE_MAX = std::numeric_limits<int>::max();

// A drawing scale that makes one picture pixel exactly one display pixel on a display of k
// display pixels per unit; 0 where no such number exists.
double UnitScale(double k) {
  const double u = 1 / k;
  for (const double candidate : {u, std::nextafter(u, 0.0), std::nextafter(u, 2 * u)}) {
    if (candidate * k == 1) return candidate;
  }
  return 0;
}

}  // namespace

bool TRestingGround::View::operator==(const View& o) const {
  return ox == o.ox && oy == o.oy && displayW == o.displayW && displayH == o.displayH &&
         virtualW == o.virtualW && virtualH == o.virtualH && originX == o.originX &&
         originY == o.originY && vx == o.vx && vy == o.vy && vw == o.vw && vh == o.vh;
}

std::vector<int> TRestingGround::visibleKinds(const TTileMap& map) {
  std::vector<int> kinds{map.LSIZE, map.RSIZE};
  int dStart = 0, dEnd = 0;
  TTileMap::visibleDiagonals(map.offset_y, dStart, dEnd);
  for (int d = dStart; d < dEnd; ++d) {
    int rMin = 0, rMax = 0;
    map.visibleColumns(d, map.offset_x, rMin, rMax);
    for (int r = rMin; r <= rMax; ++r) {
      const int l = d - r;
      if (l >= 0 && l < map.LSIZE && r < map.RSIZE) kinds.push_back(map.base(l, r));
    }
  }
  return kinds;
}

bool TRestingGround::sameTiles(const TTileMap& map) const {
  for (size_t i = 0; i < map.baseTiles.size(); ++i) {
    if (i >= pictures_.size() || pictures_[i].data != map.baseTiles[i].data) return false;
  }
  return kinds_ == visibleKinds(map);
}

void TRestingGround::redrawAround(TTileMap& map, int ml, int mr, const View& view) {
  if (ml < 0 || ml >= map.LSIZE || mr < 0 || mr >= map.RSIZE) return;
  // Its box where the tile loop puts it, widened past the rounding of a scaled copy's edges.
  const int px = platform::ToInt(((mr - ml - 1) * 64 + 800) * 0.5 + map.offset_x);
  const int py = platform::ToInt(((ml + mr - 1) * 32 + 600) * 0.5 + map.offset_y);
  const platform::Image& tile = map.baseTiles[static_cast<size_t>(map.base(ml, mr))];
  const int x0 = std::max(view.vx, static_cast<int>(std::floor(view.originX + px - 2)));
  const int y0 = std::max(view.vy, static_cast<int>(std::floor(view.originY + py - 2)));
  const int x1 =
      std::min(view.vx + view.vw, static_cast<int>(std::ceil(view.originX + px + tile.Width() + 2)));
  const int y1 = std::min(view.vy + view.vh,
                          static_cast<int>(std::ceil(view.originY + py + tile.Height() + 2)));
  if (x1 <= x0 || y1 <= y0) return;
  // Inside the patch every pixel is drawn as the tile loop draws it: cleared, then every tile
  // that reaches it in the loop's order.
  platform::SetViewport(x0, y0, x1 - x0, y1 - y0);
  platform::Cls();
  map.drawTiles(ml, mr, px - 4, py - 4, px + tile.Width() + 4, py + tile.Height() + 4);
  platform::SetViewport(view.vx, view.vy, view.vw, view.vh);
}

bool TRestingGround::draw(TTileMap& map, int ml, int mr) {
  double sx = 0, sy = 0;
  platform::GetScale(sx, sy);
  View view;
  view.ox = map.offset_x;
  view.oy = map.offset_y;
  view.displayW = platform::DisplayWidth();
  view.displayH = platform::DisplayHeight();
  view.virtualW = platform::VirtualResolutionWidth();
  view.virtualH = platform::VirtualResolutionHeight();
  platform::GetOrigin(view.originX, view.originY);
  platform::GetViewport(view.vx, view.vy, view.vw, view.vh);
  // A full screen shown in another mode scales once more; the pixels it covers tell.
  const double unitX = UnitScale(view.displayW / view.virtualW);
  const double unitY = UnitScale(view.displayH / view.virtualH);
  if (!platform::DisplayIsOpen() || platform::DisplayPixelWidth() != view.displayW ||
      platform::DisplayPixelHeight() != view.displayH ||
      sx != 1 || sy != 1 || platform::GetRotation() != 0 || unitX == 0 || unitY == 0 ||
      view.vw <= 0 || view.vh <= 0) {
    haveLast_ = false;
    picture_ = platform::Image();
    return false;
  }
  const bool resting = haveLast_ && last_ == view;
  last_ = view;
  haveLast_ = true;

  if (picture_ && pictureView_ == view && sameTiles(map)) {
    // The display's own pixels back where they were taken, unblended.
    platform::SetBlend(platform::SOLIDBLEND);
    platform::SetScale(unitX, unitY);
    platform::DrawImage(picture_, -view.originX, -view.originY, 0);
    platform::SetScale(1, 1);
    platform::SetBlend(platform::ALPHABLEND);
  } else {
    picture_ = platform::Image();
    // While the view moves, every frame is drawn tile by tile.
    if (!resting) return false;
    ++compositions_;
    platform::Cls();
    map.drawTiles(-1, -1, ANYWHERE_MIN, ANYWHERE_MIN, ANYWHERE_MAX, ANYWHERE_MAX);
    picture_ = platform::LoadImage(platform::GrabPixmap(0, 0, view.displayW, view.displayH), 0);
    platform::SetImageHandle(picture_, 0, 0);
    pictureView_ = view;
    kinds_ = visibleKinds(map);
    pictures_.assign(map.baseTiles.begin(), map.baseTiles.end());
  }
  redrawAround(map, ml, mr, view);
  return true;
}

}  // namespace velmora
