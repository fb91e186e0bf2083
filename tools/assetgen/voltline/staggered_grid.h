// The staggered isometric grid of voltline: 13 columns by 50 rows, odd rows shifted half a
// tile to the right, neighbours along the four diagonals.
#pragma once

#include "voltline/data_limits.h"

namespace voltgen {

constexpr int kColumns = voltline::kMapColumns;
constexpr int kRows = voltline::kMapRows;

// Directions in the game's numbering: the way a unit leaves a waypoint.
enum Direction { kUpLeft = 0, kUpRight = 1, kDownLeft = 2, kDownRight = 3 };

// Top-left corner of a tile's 64 x 64 picture on the screen.
inline int TileToScreenX(int column, int row) { return column * 64 + (row % 2) * 32 - 32; }
inline int TileToScreenY(int row) { return row * 16 - 41; }

// One diagonal step: the row changes by one; the column only when leaving an odd row to the
// right or an even row to the left, because odd rows sit half a tile further right.
inline void DiagonalStep(int& column, int& row, int direction) {
  const bool left = direction == kUpLeft || direction == kDownLeft;
  if (left && row % 2 == 0) --column;
  if (!left && row % 2 == 1) ++column;
  row += direction == kUpLeft || direction == kUpRight ? -1 : 1;
}

inline bool OnGrid(int column, int row) {
  return column >= 0 && column < kColumns && row >= 0 && row < kRows;
}

}  // namespace voltgen
