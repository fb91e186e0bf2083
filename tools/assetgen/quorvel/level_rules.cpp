// BrokenLevelRules: the checks a level must pass before the generator writes it.
#include "level_rules.h"

namespace quorvel_assets {

namespace {

bool InsideField(const CommandField& f, int column, int row) {
  return column >= f.left && column < f.left + f.width && row >= f.top && row < f.top + f.height;
}

bool TurnsRightAt(const Level& level, int column, int row) {
  for (const CommandField& f : level.fields)
    if (f.command == 2 && InsideField(f, column, row)) return true;
  return false;
}

}  // namespace

std::vector<std::string> BrokenLevelRules(const Level& level) {
  std::vector<std::string> broken;
  auto rule = [&](bool kept, const std::string& what) {
    if (!kept) broken.push_back(what);
  };
  // A world smaller than the screen leaves an empty band beside or below it: the level must
  // cover the largest screen the game may be given.
  rule(level.columns * 32 >= kLargestScreenWidth && level.rows * 32 >= kLargestScreenHeight,
       "world smaller than 1600 x 900");
  rule(level.rows >= 10, "too few rows for the spawn point");
  rule(level.startMoney >= 100, "start money below the cheapest tower (100)");
  if (!broken.empty()) return broken;

  const int spawnColumn = kSpawnX / 32, spawnRow = kSpawnY / 32;
  for (int c = spawnColumn; c <= spawnColumn + 1; ++c) {
    for (int r = spawnRow; r <= spawnRow + 1; ++r)
      rule(level.at(c, r) == Cell::Air, "spawn cell " + std::to_string(c) + "," + std::to_string(r) + " not air");
    rule(level.at(c, spawnRow + 2) == Cell::Solid, "no floor under the spawn point");
  }
  // Nothing may leave by the left or bottom edge: such a walker is never removed.
  for (int r = 0; r < level.rows; ++r)
    rule(level.at(0, r) == Cell::Solid || TurnsRightAt(level, 0, r),
         "left edge row " + std::to_string(r) + " open without a turn-right field");
  for (int c = 0; c < level.columns; ++c)
    rule(level.at(c, level.rows - 1) == Cell::Solid, "bottom row open at column " + std::to_string(c));
  bool exit = false;
  for (int r = 0; r < level.rows; ++r) exit = exit || level.at(level.columns - 1, r) != Cell::Solid;
  rule(exit, "no opening in the right edge");
  for (const TurretSpot& s : level.spots) {
    const bool air = s.column < level.columns && s.row < level.rows && level.at(s.column, s.row) == Cell::Air;
    rule(air, "turret spot " + std::to_string(s.column) + "," + std::to_string(s.row) + " not an air cell");
  }
  for (const CommandField& f : level.fields) {
    rule(f.width > 0 && f.height > 0, "empty command field");
    rule(f.command >= 1 && f.command <= 6, "command outside 1..6");
  }
  return broken;
}

}  // namespace quorvel_assets
