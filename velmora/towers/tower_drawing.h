// Drawing shared by the tower kinds of the later waves: a tower picture tinted with the tower's
// colour, standing on its tile.
#pragma once
#include <cstdint>

#include "platform/image.h"

namespace velmora {

class TTileMap;
class TTower;

// Frame 0 of a tower picture at the tower's map point plus the scroll offset, in the colour and
// opacity of a packed colour, alpha blended; the colour is white again afterwards.
void drawTintedTower(const TTower& tower, const platform::Image& picture, uint32_t color,
                     const TTileMap& map);

}  // namespace velmora
