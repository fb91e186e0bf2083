// The rules a shipped level must keep so that waves can end and walkers reach the exit; the
// generator refuses a level that breaks one. The route itself is proven by walking it (tests).
#pragma once
#include <string>
#include <vector>

#include "level.h"

namespace quorvel_assets {

// Spawn point of every walker, world pixels (top-left of the body).
constexpr int kSpawnX = 0, kSpawnY = 192;

// Empty when the level keeps every rule; else one line per broken rule.
std::vector<std::string> BrokenLevelRules(const Level& level);

}  // namespace quorvel_assets
