// Depth order and colour of the map's sorted drawables.
#include "map/draw_object.h"

#include "platform/draw.h"

namespace velmora {

int TTileMapDrawObject::CompareFunction(const TTileMapDrawObject& a, const TTileMapDrawObject& b) {
  if (a.y > b.y) return 1;
  if (a.y < b.y) return -1;
  return 0;
}

void TTileMapDrawObject::applyIntColor(uint32_t color) {
  platform::SetColor(static_cast<int>((color >> 16) & 0xFFu), static_cast<int>((color >> 8) & 0xFFu),
                     static_cast<int>(color & 0xFFu));
}

}  // namespace velmora
