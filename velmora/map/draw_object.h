// Base of everything on the map that is drawn depth-sorted with the rest: enemies, towers and
// area effects. x, y is the object's map point: the top-left corner of the 64 x 32 box of the
// tile at its (possibly fractional) tile position, without the scroll offset.
#pragma once
#include <cstdint>

namespace velmora {

class TTileMap;

class TTileMapDrawObject {
 public:
  virtual ~TTileMapDrawObject() = default;

  float x = 0;
  float y = 0;  // also the depth key: larger y lies nearer the viewer

  // Draws at the map point plus the map's scroll offset.
  virtual void draw(TTileMap& map) = 0;
  // Depth order: -1, 0 or 1 as a.y is below, equal to or above b.y.
  static int CompareFunction(const TTileMapDrawObject& a, const TTileMapDrawObject& b);
  // Drawing colour from the red, green and blue of a packed ARGB colour; opacity untouched.
  virtual void applyIntColor(uint32_t color);
};

}  // namespace velmora
