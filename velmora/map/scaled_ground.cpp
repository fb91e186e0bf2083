// The ground on a display that scales: composed as the 800 x 600 frame shows it, drawn scaled,
// and its display pixels kept while it stays the same.
#include "map/scaled_ground.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "map/tile_map.h"
#include "platform/display.h"
#include "platform/draw.h"

namespace velmora {

namespace {

// A picture larger than this (the viewport of an enormous virtual screen) is not composed.
constexpr int64_t MOST_PIXELS = int64_t{1} << 22;

// A drawing scale that makes one picture pixel exactly one display pixel on a display of k
// display pixels per unit; 0 where no such number exists.
double UnitScale(double k) {
  const double u = 1 / k;
  for (const double candidate : {u, std::nextafter(u, 0.0), std::nextafter(u, 2 * u)}) {
    if (candidate * k == 1) return candidate;
  }
  return 0;
}

// Makes `image` show `pixels`: the same picture where it has their size.
void Keep(platform::Image& image, const platform::Pixmap& pixels, int flags) {
  if (image && image.Width() == pixels.Width() && image.Height() == pixels.Height()) {
    platform::UpdateImage(image, pixels);
    return;
  }
  image = platform::LoadImage(pixels, flags);
  platform::SetImageHandle(image, 0, 0);
}

}  // namespace

bool TScaledGround::Display::operator==(const Display& o) const {
  return width == o.width && height == o.height && virtualW == o.virtualW &&
         virtualH == o.virtualH && originX == o.originX && originY == o.originY && vx == o.vx &&
         vy == o.vy && vw == o.vw && vh == o.vh;
}

bool TScaledGround::stillShows(const TTileMap& map, int ml, int mr, const Box& box,
                               uint32_t background) const {
  if (!shows_ || !(box == box_) || background != background_ || map.offset_x != ox_ ||
      map.offset_y != oy_ || ml != ml_ || mr != mr_ || kinds_.size() < 2 ||
      kinds_[0] != map.LSIZE || kinds_[1] != map.RSIZE) {
    return false;
  }
  for (size_t i = 0; i < pictures_.size(); ++i) {
    if (pictures_[i].data != map.baseTiles[i].data) return false;
  }
  size_t i = 2;
  bool same = true;
  map.forEachVisibleTile([&](int l, int r, int, int) {
    same = same && i < kinds_.size() && kinds_[i] == map.base(l, r);
    ++i;
  });
  return same && i == kinds_.size();
}

bool TScaledGround::compose(const TTileMap& map, int ml, int mr, const Box& box,
                            uint32_t background) {
  ++compositions_;
  shows_ = false;
  keeps_ = false;
  box_ = box;
  background_ = background;
  ox_ = map.offset_x;
  oy_ = map.offset_y;
  ml_ = ml;
  mr_ = mr;
  pictures_ = map.baseTiles;
  kinds_.assign({map.LSIZE, map.RSIZE});
  const int w = box.x1 - box.x0, h = box.y1 - box.y0;
  // While the view scrolls this runs every frame: the last composition's pixels and picture
  // serve again, as fresh memory of this size costs more than the composing.
  if (frame_.Width() != w || frame_.Height() != h) frame_ = platform::CreatePixmap(w, h);
  // Where no tile is, the cleared background: an opaque picture is copied unblended, which costs
  // a good part less when scaled.
  std::fill(frame_.pixels->begin(), frame_.pixels->end(), background);
  bool plain = true;
  map.forEachVisibleTile([&](int l, int r, int px, int py) {
    const int kind = map.base(l, r);
    kinds_.push_back(kind);
    if (!plain) return;
    const platform::Pixmap* tile =
        l == ml && r == mr ? tiles_.darkened(map, kind) : tiles_.pixels(map, kind);
    if (!tile) {
      plain = false;
      return;
    }
    // Clear or opaque pixels drawn in the loop's order: the last opaque one of a place stays.
    const int left = px - box.x0, top = py - box.y0;
    for (const TPlainTiles::Run& run : tiles_.runs(kind)) {
      const int y = top + run.y;
      const int x0 = std::max(left + run.x, 0), x1 = std::min(left + run.x + run.length, w);
      if (y < 0 || y >= h || x1 <= x0) continue;
      std::copy_n(&(*tile->pixels)[static_cast<size_t>(run.y) * tile->Width() + (x0 - left)],
                  x1 - x0, &(*frame_.pixels)[static_cast<size_t>(y) * w + x0]);
    }
  });
  if (!plain) return false;
  Keep(picture_, frame_, platform::FILTEREDIMAGE);  // smoothed when scaled, as the tiles are
  shows_ = true;
  return true;
}

bool TScaledGround::draw(TTileMap& map, int ml, int mr) {
  double sx = 0, sy = 0;
  platform::GetScale(sx, sy);
  Display display;
  display.width = platform::DisplayWidth();
  display.height = platform::DisplayHeight();
  display.virtualW = platform::VirtualResolutionWidth();
  display.virtualH = platform::VirtualResolutionHeight();
  platform::GetOrigin(display.originX, display.originY);
  platform::GetViewport(display.vx, display.vy, display.vw, display.vh);
  if (!platform::DisplayIsOpen() || sx != 1 || sy != 1 || platform::GetRotation() != 0 ||
      display.vw <= 0 || display.vh <= 0) {
    shows_ = keeps_ = false;
    return false;
  }
  // The viewport in whole units of the area and one more on every side within the display: a
  // scaled copy lands on whole display pixels, which may leave a fraction of a unit at its edges
  // uncovered. Not beyond the display: there the renderer would scale into a picture of its own.
  const Box box{
      std::max(static_cast<int>(std::floor(display.vx - display.originX)) - 1,
               static_cast<int>(std::ceil(-display.originX))),
      std::max(static_cast<int>(std::floor(display.vy - display.originY)) - 1,
               static_cast<int>(std::ceil(-display.originY))),
      std::min(static_cast<int>(std::ceil(display.vx + display.vw - display.originX)) + 1,
               static_cast<int>(std::floor(display.virtualW - display.originX))),
      std::min(static_cast<int>(std::ceil(display.vy + display.vh - display.originY)) + 1,
               static_cast<int>(std::floor(display.virtualH - display.originY)))};
  if (box.x1 <= box.x0 || box.y1 <= box.y0) return false;
  if (static_cast<int64_t>(box.x1 - box.x0) * (box.y1 - box.y0) > MOST_PIXELS) return false;

  int red = 0, green = 0, blue = 0;
  platform::GetClsColor(red, green, blue);
  const uint32_t background = 0xFF000000u | static_cast<uint32_t>(red) << 16 |
                              static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue);
  const bool changed = !stillShows(map, ml, mr, box, background);
  if (changed && !compose(map, ml, mr, box, background)) return false;
  const bool sameDisplay = haveLast_ && last_ == display;
  last_ = display;
  haveLast_ = true;

  if (keeps_ && keptDisplay_ == display) {
    // The display's own pixels back where they were taken, unblended.
    platform::SetBlend(platform::SOLIDBLEND);
    platform::SetScale(keptUnitX_, keptUnitY_);
    platform::DrawImage(kept_, -display.originX, -display.originY, 0);
    platform::SetScale(1, 1);
    platform::SetBlend(platform::ALPHABLEND);
    return true;
  }
  keeps_ = false;
  // Pixels can be kept only where a picture pixel can be made one display pixel: not in a full
  // screen shown in another mode, which scales once more.
  const double unitX = UnitScale(display.width / display.virtualW);
  const double unitY = UnitScale(display.height / display.virtualH);
  const bool keep = !changed && sameDisplay && unitX != 0 && unitY != 0 &&
                    platform::DisplayPixelWidth() == display.width &&
                    platform::DisplayPixelHeight() == display.height;
  platform::SetBlend(platform::SOLIDBLEND);
  platform::DrawImage(picture_, box.x0, box.y0, 0);
  platform::SetBlend(platform::ALPHABLEND);
  if (keep) {
    ++grabs_;
    Keep(kept_, platform::GrabPixmap(0, 0, display.width, display.height), 0);
    keeps_ = true;
    keptDisplay_ = display;
    keptUnitX_ = unitX;
    keptUnitY_ = unitY;
  }
  return true;
}

}  // namespace velmora
