// A voltline level from its readable source: ways as moves along the diagonals, waves as
// batches of named units and the map as a staggered character grid; compiled into the game's
// binary map file and its wave list.
//
// Source format ("#" starts a comment before the grid):
//   way 0 from 2 0: dr 14, dl 12, dr 12     way number, start column and row, then moves
//   wave 6 robot, 2 jeep                     one line per wave: count and unit name per batch
//   map                                      then exactly 50 grid lines, one per row: the tile
//                                            of column c at character 2c + row % 2, so that
//                                            the diagonals of the grid are diagonals in the text
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kind_tables.h"
#include "staggered_grid.h"
#include "voltline/data_limits.h"

namespace voltgen {

constexpr int kWaySlots = voltline::kWaySlots;

struct Waypoint {
  int column = 0, row = 0, direction = 0;
};

struct Batch {
  int count = 0, kind = 0;  // kind: unit kind number 1..6
};

struct Level {
  std::array<uint8_t, kColumns * kRows> tiles{};  // row * 13 + column
  std::array<std::vector<Waypoint>, kWaySlots> ways;  // empty: no way of that number
  std::vector<std::vector<Batch>> waves;
};

// Throws SourceError on anything that would not play: unknown characters, ways that leave the
// grid or cross a tile that is not walkable, a buildable tile (0, 0), unknown units, and
// everything the game refuses in the map and wave files, in the game's words.
Level ParseLevel(const std::string& text, const std::string& file, const TileKinds& tiles,
                 const std::vector<UnitKind>& units);

// "level/<name>/map": 650 tile bytes, then ten way blocks (N, then N x column, row, direction).
std::string MapFile(const Level& level);
// "level/<name>/waves.txt": W, then per wave G and G pairs of lines COUNT, TYPE.
std::string WavesFile(const Level& level);

}  // namespace voltgen
