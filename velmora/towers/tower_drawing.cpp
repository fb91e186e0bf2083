// Drawing shared by the tower kinds of the later waves.
#include "towers/tower_drawing.h"

#include "framework/color_helpers.h"
#include "map/tile_map.h"
#include "platform/draw.h"
#include "towers/tower.h"

namespace velmora {

void drawTintedTower(const TTower& tower, const platform::Image& picture, uint32_t color,
                     const TTileMap& map) {
  platform::SetBlend(platform::ALPHABLEND);
  setIntColor(color);
  platform::DrawImage(picture, tower.x + map.offset_x, tower.y + map.offset_y, 0);
  platform::SetColor(255, 255, 255);
}

}  // namespace velmora
