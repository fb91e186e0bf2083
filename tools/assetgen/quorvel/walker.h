// One walker stepped through a level by the game's own enemy code: the level becomes quorvel's
// level in memory and an enemy walks it frame by frame under its command fields, gravity and
// collisions, so that what the tests prove of a level's route is what the game's enemies do.
// Used to prove that a level's route leads off its right edge.
#pragma once
#include <cstdint>
#include <functional>

#include "level.h"

namespace quorvel_assets {

struct Walker {
  float x = 0, y = 192;  // top-left of the 32 x 48 body, world pixels; waves spawn here
  float xs = 0, ys = 0;  // ys exactly 0 means standing
  uint8_t r = 1;         // 0 facing left, 1 facing right
  int lastField = -1;    // index of the field obeyed last
};

enum class WalkEnd { OffRight, OffLeft, OffBottom, TimedOut };

struct WalkResult {
  WalkEnd end = WalkEnd::TimedOut;
  int frames = 0;
};

// Makes `level` the game's level, puts an enemy where `start` says (by default where waves spawn
// it) and runs it until it leaves the grid or maxFrames pass. The random fields draw from the
// game's generator, seeded with `seed`. `visit` (optional) sees the walker after every frame.
WalkResult Walk(const Level& level, int seed, int maxFrames,
                const std::function<void(const Walker&)>& visit = nullptr,
                const Walker& start = Walker());

}  // namespace quorvel_assets
