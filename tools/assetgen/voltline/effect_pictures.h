// Effect animations of voltline, each centred on its frame: muzzle smoke (4 x 10 x 10),
// shot explosion (8 x 10 x 10) and the shock tower's ring (8 x 64 x 64, 13 pixels at its
// widest, since the game scales it by range / 13).
#pragma once
#include "assetgen.h"

namespace voltgen {

assetgen::Bitmap DrawSmoke();
assetgen::Bitmap DrawExplosion();
assetgen::Bitmap DrawShockRing();

}  // namespace voltgen
