// The walker's sprite sheets: 8 frames of 32 x 48 in one row. Frame 0 is the pose in the air,
// 1-6 the walk cycle, 7 a standing pose. Drawn in white and greys so that the game's tint
// (green for weak walkers up to red for strong ones) colours them.
#pragma once
#include "assetgen.h"

namespace quorvel_assets {

constexpr int kEnemyFrameWidth = 32, kEnemyFrameHeight = 48, kEnemyFrames = 8;

enum class Facing { Left, Right };

assetgen::Bitmap EnemySheet(Facing facing);

}  // namespace quorvel_assets
