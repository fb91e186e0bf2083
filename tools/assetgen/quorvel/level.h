// A quorvel level as authored in quorvel/data/: a grid of cells, the money, the two wave
// countdowns and the command fields that steer the walkers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace quorvel_assets {

enum class Cell : uint8_t { Air = 0, Solid = 1, Green = 2, Red = 3 };

// A command rectangle in cells. Commands: 1 turn left, 2 turn right, 3 jump, 4 jump (40 %)
// or turn left, 5 jump (40 %) or turn right, 6 turn left or right (50 % each).
struct CommandField {
  int left = 0, top = 0, width = 0, height = 0;
  int command = 0;
};

// A cell where the level's designer means a turret to stand: air, in sight of the route. The
// game never reads these; they tell players and the tests where turrets belong, best first.
struct TurretSpot {
  int column = 0, row = 0;
};

struct Level {
  int32_t startMoney = 0;
  int firstWaveSeconds = 0;
  int betweenWavesSeconds = 0;
  int columns = 0, rows = 0;
  std::vector<Cell> cells;  // row-major
  std::vector<CommandField> fields;
  std::vector<TurretSpot> spots;

  Cell at(int column, int row) const { return cells[size_t(row) * columns + column]; }
  bool IsSolid(int column, int row) const {
    return column >= 0 && row >= 0 && column < columns && row < rows && at(column, row) == Cell::Solid;
  }
};

// Parses the text form; on a mistake returns false and sets `error` to "line N: what".
bool ParseLevel(const std::string& text, Level& level, std::string& error);

}  // namespace quorvel_assets
