// Bitmap: straight-alpha pixel rectangles shared by every generator.
#include "assetgen.h"

namespace assetgen {

void Bitmap::Blit(const Bitmap& src, int x, int y) {
  for (int sy = 0; sy < src.height; ++sy) {
    const int dy = y + sy;
    if (dy < 0 || dy >= height) continue;
    for (int sx = 0; sx < src.width; ++sx) {
      const int dx = x + sx;
      if (dx < 0 || dx >= width) continue;
      at(dx, dy) = src.at(sx, sy);
    }
  }
}

}  // namespace assetgen
