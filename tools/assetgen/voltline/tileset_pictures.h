// The 64 tiles of voltline's map (gfx/tileset.png) and their picking silhouettes
// (gfx/tilesetW.png): 8 x 8 frames of 64 x 64 pixels, one per tile value.
#pragma once
#include "assetgen.h"
#include "kind_tables.h"

namespace voltgen {

// A tile's ground is the flat diamond 64 pixels wide and 32 high centred on (32, 32) of its
// frame; the diamonds of all tiles cover the map without gap or overlap.
bool InTileDiamond(int x, int y);

assetgen::Bitmap DrawTileset(const TileKinds& kinds);
// White, fully opaque exactly on each tile's diamond and fully transparent elsewhere.
assetgen::Bitmap DrawTilePickingSet();

}  // namespace voltgen
