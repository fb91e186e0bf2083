// The map's ground kept as one picture: the tiles composed once, then copied each frame.
// Scrolling moves the picture; it is composed again only when a tile in it, a tile picture or the
// map's size changes, or the view leaves it. The tile under the mouse is darkened over it.
// It is used only where it gives the very pixels that drawing tile by tile gives: a display that
// shows virtual units 1:1 from a whole-pixel origin, no scale or rotation set, and tile pictures
// that are opaque or clear in every pixel (plain_tiles.h) and meet without overlapping. A display
// that scales has a ground of its own (scaled_ground.h).
#pragma once
#include <array>
#include <vector>

#include "map/plain_tiles.h"
#include "platform/image.h"
#include "platform/pixmap.h"

namespace velmora {

class TTileMap;

class TGroundLayer {
 public:
  // Draws the visible tiles as the tile-by-tile loop would, the tile (ml, mr) at half brightness;
  // false, having drawn nothing, where the kept picture could differ from that.
  bool draw(TTileMap& map, int ml, int mr);
  // Times the picture was composed, and whether the last one serves; for tests.
  int compositions() const { return compositions_; }
  bool serves() const { return serves_; }

 private:
  // A rectangle in map pixels (a tile's box corner is at its column 32 (r - l - 1) + 400, row
  // 16 (l + r - 1) + 300), right and bottom excluded.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool contains(const Box& b) const {
      return b.x0 >= x0 && b.y0 >= y0 && b.x1 <= x1 && b.y1 <= y1;
    }
  };
  static Box mapBox(const TTileMap& map);
  bool stillShows(const TTileMap& map, const Box& view) const;
  void compose(const TTileMap& map, const Box& view);

  // The picture in square blocks: a block wholly opaque is copied without blending, which costs
  // a fraction of a blended copy; a block with nothing in it is not kept.
  struct Block {
    int x, y;  // its top-left within the picture
    platform::Image image;
    bool opaque;
  };
  void cutIntoBlocks(const platform::Pixmap& layer);

  std::vector<Block> blocks_;
  bool serves_ = false;  // false when the last composition could not give the same pixels
  Box box_;              // what the picture covers
  int rsize_ = -1, lsize_ = -1;
  std::vector<int> kinds_;  // the tile numbers composed, l outer, r inner, over box_'s tiles
  std::array<platform::Image, 7> pictures_;  // the tile pictures composed (compared by identity)
  TPlainTiles tiles_;
  bool composed_ = false;
  int compositions_ = 0;
};

}  // namespace velmora
