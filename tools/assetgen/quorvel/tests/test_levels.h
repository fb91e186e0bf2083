// Small levels built in code for the rule and walker tests.
#pragma once
#include <string>

#include "level.h"

namespace quorvel_assets {

// A rock of the smallest size a level may have (50 x 29) with a tunnel: rows 3-7 air from
// column 0 to the right edge, floor at row 8, bottom row solid, and the turn-right field over
// the spawn column.
inline Level TunnelLevel() {
  Level level;
  level.startMoney = 100;
  level.columns = 50;
  level.rows = 29;
  level.cells.assign(size_t(level.columns) * level.rows, Cell::Solid);
  for (int r = 3; r <= 7; ++r)
    for (int c = 0; c < level.columns; ++c) level.cells[size_t(r) * level.columns + c] = Cell::Air;
  level.fields = {{0, 3, 1, 5, 2}};
  return level;
}

inline void SetCell(Level& level, int column, int row, Cell cell) {
  level.cells[size_t(row) * level.columns + column] = cell;
}

}  // namespace quorvel_assets
