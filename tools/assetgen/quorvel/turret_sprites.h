// The five turret pictures, weakest to strongest. The barrel points left at rotation 0 and the
// turret sits at the picture's centre, where the game puts the handle and rotates it.
#pragma once
#include "assetgen.h"

namespace quorvel_assets {

constexpr int kTurretKinds = 5;

// kind 1..5; square pictures of 32 to 40 pixels.
assetgen::Bitmap TurretPicture(int kind);
int TurretSize(int kind);

}  // namespace quorvel_assets
