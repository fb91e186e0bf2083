// One walker stepped through a level with the game's own motion rules (speeds per frame,
// gravity, collision probes against solid cells, command fields). Used to prove that a level's
// route leads off its right edge.
#pragma once
#include <cstdint>
#include <functional>

#include "level.h"

namespace quorvel_assets {

struct Walker {
  float x = 0, y = 192;  // top-left of the 32 x 48 body, world pixels
  float xs = 0, ys = 0;  // ys exactly 0 means standing
  uint8_t r = 1;         // 0 facing left, 1 facing right
  int lastField = -1;    // index of the field obeyed last
};

// Random integer in [lo, hi], both ends included.
using RandomInt = std::function<int(int lo, int hi)>;

enum class WalkEnd { OffRight, OffLeft, OffBottom, TimedOut };

struct WalkResult {
  WalkEnd end = WalkEnd::TimedOut;
  int frames = 0;
};

// One frame of a walker's motion; returns false once it has left by the right edge.
bool StepWalker(const Level& level, Walker& w, const RandomInt& random);

// Spawns a walker where waves spawn it and runs it until it leaves the grid or maxFrames pass.
// `visit` (optional) sees the walker after every frame.
WalkResult Walk(const Level& level, const RandomInt& random, int maxFrames,
                const std::function<void(const Walker&)>& visit = nullptr);

}  // namespace quorvel_assets
