// The kept ground picture: when it serves, how it is composed, and how it is drawn.
#include "map/ground_layer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "map/tile_map.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/math.h"

namespace velmora {

namespace {

constexpr int VIEW_W = 800, VIEW_H = 600;
// A map whose ground fits in this many pixels is kept whole; a larger one in a window round the
// view, MARGIN pixels wider on every side.
constexpr int64_t WHOLE_MAP_PIXELS = 2 << 20;
constexpr int MARGIN = 256;
constexpr int BLOCK = 64;  // side of the picture's blocks

// The box corner of tile (l, r) in map pixels before the scroll offset is added.
int TileX(int l, int r) { return 32 * (r - l - 1) + 400; }
int TileY(int l, int r) { return 16 * (l + r - 1) + 300; }

// Calls fn(l, r) for every tile whose box meets [x0, x1) x [y0, y1), diagonal by diagonal and
// within one by rising r.
template <class Fn>
void ForEachTileIn(const TTileMap& map, int x0, int y0, int x1, int y1, Fn fn) {
  const int W = TTileMap::TILE_W, H = TTileMap::TILE_H;
  // TileY = 16 d + 284 for diagonal d = l + r.
  const int dLo = std::max(0, (y0 - H - 284) / 16 - 1);
  const int dHi = std::min(map.LSIZE + map.RSIZE - 2, (y1 - 284) / 16 + 1);
  for (int d = dLo; d <= dHi; ++d) {
    const int y = 16 * d + 284;
    if (y >= y1 || y + H <= y0) continue;
    // TileX = 64 r - 32 d + 368.
    const int rLo = std::max({0, d - (map.LSIZE - 1), (x0 - W - 368 + 32 * d) / 64 - 1});
    const int rHi = std::min({map.RSIZE - 1, d, (x1 - 368 + 32 * d) / 64 + 1});
    for (int r = rLo; r <= rHi; ++r) {
      const int x = 64 * r - 32 * d + 368;
      if (x < x1 && x + W > x0) fn(d - r, r);
    }
  }
}

}  // namespace

TGroundLayer::Box TGroundLayer::mapBox(const TTileMap& map) {
  Box box;
  box.x0 = TileX(map.LSIZE - 1, 0);
  box.x1 = TileX(0, map.RSIZE - 1) + TTileMap::TILE_W;
  box.y0 = TileY(0, 0);
  box.y1 = TileY(map.LSIZE - 1, map.RSIZE - 1) + TTileMap::TILE_H;
  return box;
}

bool TGroundLayer::stillShows(const TTileMap& map, const Box& view) const {
  if (!composed_ || map.RSIZE != rsize_ || map.LSIZE != lsize_) return false;
  for (size_t i = 0; i < pictures_.size(); ++i) {
    if (pictures_[i].data != map.baseTiles[i].data) return false;
  }
  const Box whole = mapBox(map);
  const Box seen{std::max(view.x0, whole.x0), std::max(view.y0, whole.y0),
                 std::min(view.x1, whole.x1), std::min(view.y1, whole.y1)};
  if (seen.x0 < seen.x1 && seen.y0 < seen.y1 && !box_.contains(seen)) return false;
  size_t i = 0;
  bool same = true;
  ForEachTileIn(map, box_.x0, box_.y0, box_.x1, box_.y1, [&](int l, int r) {
    same = same && i < kinds_.size() && kinds_[i] == map.base(l, r);
    ++i;
  });
  return same && i == kinds_.size();
}

void TGroundLayer::compose(const TTileMap& map, const Box& view) {
  ++compositions_;
  composed_ = true;
  rsize_ = map.RSIZE;
  lsize_ = map.LSIZE;
  blocks_.clear();
  serves_ = false;
  kinds_.clear();
  pictures_ = map.baseTiles;
  box_ = mapBox(map);
  if (static_cast<int64_t>(box_.x1 - box_.x0) * (box_.y1 - box_.y0) > WHOLE_MAP_PIXELS) {
    box_.x0 = std::max(box_.x0, view.x0 - MARGIN);
    box_.y0 = std::max(box_.y0, view.y0 - MARGIN);
    box_.x1 = std::min(box_.x1, view.x1 + MARGIN);
    box_.y1 = std::min(box_.y1, view.y1 + MARGIN);
  }
  const int w = box_.x1 - box_.x0, h = box_.y1 - box_.y0;
  bool serves = w > 0 && h > 0;
  platform::Pixmap layer = serves ? platform::CreatePixmap(w, h) : platform::Pixmap();
  ForEachTileIn(map, box_.x0, box_.y0, box_.x1, box_.y1, [&](int l, int r) {
    const int kind = map.base(l, r);
    kinds_.push_back(kind);
    if (!serves) return;
    const platform::Pixmap* tile = tiles_.pixels(map, kind);
    if (!tile) {
      serves = false;
      return;
    }
    const int left = TileX(l, r) - box_.x0, top = TileY(l, r) - box_.y0;
    for (int y = std::max(0, -top); y < tile->Height() && top + y < h; ++y) {
      const uint32_t* from = &(*tile->pixels)[static_cast<size_t>(y) * tile->Width()];
      uint32_t* to = &(*layer.pixels)[static_cast<size_t>(top + y) * w];
      for (int x = std::max(0, -left); x < tile->Width() && left + x < w; ++x) {
        if (from[x] == 0) continue;
        // Tiles that overlap would need their drawing order.
        if (to[left + x] != 0) serves = false;
        to[left + x] = from[x];
      }
    }
  });
  if (serves) cutIntoBlocks(layer);
  serves_ = serves;
}

void TGroundLayer::cutIntoBlocks(const platform::Pixmap& layer) {
  for (int by = 0; by < layer.Height(); by += BLOCK) {
    for (int bx = 0; bx < layer.Width(); bx += BLOCK) {
      const int w = std::min(BLOCK, layer.Width() - bx), h = std::min(BLOCK, layer.Height() - by);
      platform::Pixmap block = platform::CreatePixmap(w, h);
      bool empty = true, opaque = true;
      for (int y = 0; y < h; ++y) {
        const uint32_t* from = &(*layer.pixels)[static_cast<size_t>(by + y) * layer.Width() + bx];
        uint32_t* to = &(*block.pixels)[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x) {
          to[x] = from[x];
          if (from[x] == 0) {
            opaque = false;
          } else {
            empty = false;
          }
        }
      }
      if (!empty) blocks_.push_back(Block{bx, by, platform::LoadImage(block, 0), opaque});
    }
  }
}

bool TGroundLayer::draw(TTileMap& map, int ml, int mr) {
  // Only where one picture element is one display pixel, unturned and unscaled, and the origin
  // is whole: there a copy lands on exactly the pixels the tiles would.
  double originX = 0, originY = 0, sx = 0, sy = 0;
  platform::GetOrigin(originX, originY);
  platform::GetScale(sx, sy);
  int vx = 0, vy = 0, vw = 0, vh = 0;
  platform::GetViewport(vx, vy, vw, vh);
  // A full screen shown in another mode scales everything; the pixels it covers tell.
  if (!platform::DisplayIsOpen() || platform::DisplayPixelWidth() != platform::DisplayWidth() ||
      platform::DisplayPixelHeight() != platform::DisplayHeight() ||
      platform::DisplayWidth() != platform::VirtualResolutionWidth() ||
      platform::DisplayHeight() != platform::VirtualResolutionHeight() || sx != 1 || sy != 1 ||
      platform::GetRotation() != 0 || originX != std::floor(originX) ||
      originY != std::floor(originY)) {
    return false;
  }
  // The tile loop visits every tile that reaches the 800 x 600 area and a few beyond it; within
  // the area both ways agree, so the viewport must lie inside it.
  const int areaX = static_cast<int>(originX), areaY = static_cast<int>(originY);
  if (vw <= 0 || vh <= 0 || vx < areaX || vy < areaY || vx + vw > areaX + VIEW_W ||
      vy + vh > areaY + VIEW_H) {
    return false;
  }

  const double ox = map.offset_x, oy = map.offset_y;
  const double fx = std::floor(ox), fy = std::floor(oy);
  if (!(std::fabs(fx) < 1e8 && std::fabs(fy) < 1e8)) return false;
  const int shiftX = static_cast<int>(fx), shiftY = static_cast<int>(fy);
  const Box view{-shiftX, -shiftY, VIEW_W - shiftX, VIEW_H - shiftY};
  if (!stillShows(map, view)) compose(map, view);
  if (!serves_) return false;

  // Tile corners are truncated toward zero: with a fractional offset, tiles left of or above the
  // area land a pixel nearer to it than the picture has them. They reach at most one tile into
  // the area; that strip is drawn tile by tile.
  const int stripX = ox != fx ? TTileMap::TILE_W : 0;
  const int stripY = oy != fy ? TTileMap::TILE_H : 0;
  // Clips to [x0, x1) x [y0, y1) of the area within the viewport; false when nothing is left.
  const auto clip = [&](int x0, int y0, int x1, int y1) {
    const int cx0 = std::max(vx, areaX + x0), cy0 = std::max(vy, areaY + y0);
    const int cx1 = std::min(vx + vw, areaX + x1), cy1 = std::min(vy + vh, areaY + y1);
    if (cx1 <= cx0 || cy1 <= cy0) return false;
    platform::SetViewport(cx0, cy0, cx1 - cx0, cy1 - cy0);
    return true;
  };

  if (clip(stripX, stripY, VIEW_W, VIEW_H)) {
    // Only the blocks in view; opaque pixels blended or copied come out the same.
    for (const Block& block : blocks_) {
      const int x = box_.x0 + shiftX + block.x, y = box_.y0 + shiftY + block.y;
      if (x >= VIEW_W || y >= VIEW_H || x + BLOCK <= stripX || y + BLOCK <= stripY) continue;
      platform::SetBlend(block.opaque ? platform::SOLIDBLEND : platform::ALPHABLEND);
      platform::DrawImage(block.image, x, y, 0);
    }
    platform::SetBlend(platform::ALPHABLEND);
    if (ml >= 0 && ml < map.LSIZE && mr >= 0 && mr < map.RSIZE) {
      // Tiles do not overlap, so the darkened one may come last.
      platform::SetColor(128, 128, 128);
      platform::DrawImage(map.baseTiles[static_cast<size_t>(map.base(ml, mr))],
                          platform::ToInt(TileX(ml, mr) + ox), platform::ToInt(TileY(ml, mr) + oy),
                          0);
      platform::SetColor(255, 255, 255);
    }
  }
  if (stripX > 0 && clip(0, 0, stripX, VIEW_H)) map.drawTiles(ml, mr, 0, 0, stripX, VIEW_H);
  if (stripY > 0 && clip(stripX, 0, VIEW_W, stripY)) {
    map.drawTiles(ml, mr, stripX, 0, VIEW_W, stripY);
  }
  platform::SetViewport(vx, vy, vw, vh);
  return true;
}

}  // namespace velmora
