// The ground of a view that rests, on a display that scales the virtual screen. There a tile's
// scaled copy lands on whole pixels that shift unevenly as the view scrolls, and its soft rim
// blends with its neighbours and with what lies under it, so no picture of the ground can be
// moved. While the view holds still, though, the frame's ground can be kept as the display shows
// it: once the view has rested for a frame, the ground is drawn tile by tile onto the cleared
// area, taken from the back buffer, and copied back whole every frame until the view, a tile or
// the display changes. The tile under the mouse is drawn again over it, with the tiles round it
// onto a cleared patch, as the tile-by-tile drawing would have drawn them.
// Like that drawing, this relies on the map being drawn onto its area just cleared.
#pragma once
#include <vector>

#include "platform/image.h"

namespace velmora {

class TTileMap;

class TRestingGround {
 public:
  // Draws the visible tiles as the tile-by-tile loop would onto the cleared area, the tile
  // (ml, mr) at half brightness; false, having drawn nothing, where it cannot (the view moved
  // since the last frame, or the display cannot take a copy pixel for pixel).
  bool draw(TTileMap& map, int ml, int mr);
  // Times the ground was taken from the back buffer; for tests.
  int compositions() const { return compositions_; }

 private:
  // Everything the kept ground depends on besides the tiles.
  struct View {
    float ox = 0, oy = 0;
    int displayW = 0, displayH = 0;
    double virtualW = 0, virtualH = 0, originX = 0, originY = 0;
    int vx = 0, vy = 0, vw = 0, vh = 0;
    bool operator==(const View& o) const;
  };
  static std::vector<int> visibleKinds(const TTileMap& map);
  bool sameTiles(const TTileMap& map) const;
  // Draws the tiles round (ml, mr) onto a cleared patch over its box.
  static void redrawAround(TTileMap& map, int ml, int mr, const View& view);

  View last_;           // the view of the last frame
  bool haveLast_ = false;
  platform::Image picture_;  // the ground as the display showed it; null when none is kept
  View pictureView_;
  std::vector<int> kinds_;  // the visible tiles' numbers when it was taken
  std::vector<platform::Image> pictures_;  // the tile pictures then (by identity)
  int compositions_ = 0;
};

}  // namespace velmora
