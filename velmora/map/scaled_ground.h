// The ground on a display that does not show the virtual screen 1:1: a window scaled to its size,
// or a full screen shown in another mode. Tiles scaled one by one smooth their rims into what
// lies under them, so between two tiles the cleared background showed through as a dark seam.
// Instead the ground is composed as the 800 x 600 frame shows it, one pixel per unit with the
// tile under the mouse darkened, and that one picture is drawn scaled: the ground looks like the
// 800 x 600 frame scaled. It is composed again when the view, a tile, the tile under the mouse or
// a tile picture changes. Once it has stayed the same for a frame, the display's pixels of it are
// kept and copied back unscaled, until it or the display changes.
// Where no tile is, the picture holds the clear colour: like drawing tile by tile, this relies on
// the ground being drawn onto its area just cleared.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "map/plain_tiles.h"
#include "platform/image.h"
#include "platform/pixmap.h"

namespace velmora {

class TTileMap;

class TScaledGround {
 public:
  // Draws the ground, the tile (ml, mr) at half brightness; false, having drawn nothing, where it
  // cannot (a scale or rotation set, an empty viewport, a tile picture that is not plain).
  bool draw(TTileMap& map, int ml, int mr);
  // For tests: times the picture was composed, and times the display's pixels were kept.
  int compositions() const { return compositions_; }
  int grabs() const { return grabs_; }

 private:
  // A rectangle of the 800 x 600 area, in units from its top-left; right and bottom excluded.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const Box& o) const {
      return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1;
    }
  };
  // Everything the display's pixels of the ground depend on besides the picture.
  struct Display {
    int width = 0, height = 0;
    double virtualW = 0, virtualH = 0, originX = 0, originY = 0;
    int vx = 0, vy = 0, vw = 0, vh = 0;
    bool operator==(const Display& o) const;
  };

  // True when the picture shows the map's ground over `box` as it stands, on `background`.
  bool stillShows(const TTileMap& map, int ml, int mr, const Box& box,
                  uint32_t background) const;
  // The visible tiles over `box` into the picture, as the tile loop draws them, on `background`
  // (the clear colour); false where a tile picture is not plain.
  bool compose(const TTileMap& map, int ml, int mr, const Box& box, uint32_t background);

  TPlainTiles tiles_;
  platform::Pixmap frame_;   // the pixels last composed
  platform::Image picture_;  // them as a picture
  bool shows_ = false;       // whether they are the ground of the view below
  Box box_;                  // what it covers
  uint32_t background_ = 0;
  float ox_ = 0, oy_ = 0;    // the view it shows
  int ml_ = -1, mr_ = -1;
  std::vector<int> kinds_;                   // the map's size and the visible tiles' numbers
  std::array<platform::Image, 7> pictures_;  // the tile pictures composed (by identity)

  Display last_;  // the display of the last frame
  bool haveLast_ = false;
  platform::Image kept_;  // the display's pixels of the picture
  bool keeps_ = false;    // whether they are the ground shown on keptDisplay_
  Display keptDisplay_;
  double keptUnitX_ = 1, keptUnitY_ = 1;  // the scale that draws kept_ one pixel a pixel
  int compositions_ = 0, grabs_ = 0;
};

}  // namespace velmora
