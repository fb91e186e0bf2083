// The rules a shipped level must keep so that waves can end and walkers reach the exit; the
// generator refuses a level that breaks one. The route itself is proven by walking it (tests).
#pragma once
#include <string>
#include <vector>

#include "level.h"

namespace quorvel_assets {

// Spawn point of every walker, world pixels (top-left of the body).
constexpr int kSpawnX = 0, kSpawnY = 192;

// The largest screen a level must fill: beyond the options page's sizes (up to 1366 x 768), a
// settings file may ask for 1600 x 900.
constexpr int kLargestScreenWidth = 1600, kLargestScreenHeight = 900;

// Empty when the level keeps every rule; else one line per broken rule.
std::vector<std::string> BrokenLevelRules(const Level& level);

}  // namespace quorvel_assets
