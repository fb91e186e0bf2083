// The kind tables of voltline (tiles, units, towers) read from their readable sources and
// written as the game's data files.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "voltline/data_limits.h"

namespace voltgen {

constexpr int kTileValues = voltline::kTileValues;

// A run of tile values drawn alike; its values are the group's variants.
struct TileGroup {
  std::string name;
  int first = 0, last = 0;
  bool buildable = false;
  bool walkable = false;  // units may walk it: ways must run over such tiles only
  char mapChar = 0;
  int Count() const { return last - first + 1; }
};

struct TileKinds {
  std::vector<TileGroup> groups;  // in value order, covering 0..63 without gaps
  const TileGroup* ByChar(char c) const;
  const TileGroup* ByName(const std::string& name) const;
  const TileGroup& ByValue(int value) const;
};

struct UnitKind {
  std::string name, sheet;
  int frames = 0, style = 0;
  double speed = 0;
  int hitpoints = 0, reward = 0;
};

struct TowerKind {
  std::string name, sheet;
  int frames = 0, rotates = 0, range = 0, firerate = 0, extra = 0, price = 0;
};

// Parsers; they throw SourceError (with `file` and line) on anything the game cannot use, and
// on what the game refuses in the kind files in the game's words.
TileKinds ParseTileKinds(const std::string& text, const std::string& file);
std::vector<UnitKind> ParseUnitKinds(const std::string& text, const std::string& file);
std::vector<TowerKind> ParseTowerKinds(const std::string& text, const std::string& file);

// The game's line formats: "data/tiles.txt", "data/<unit>.txt", "data/<tower>.txt".
std::string TilesFile(const TileKinds& kinds);
std::string UnitFile(const UnitKind& kind);
std::string TowerFile(const TowerKind& kind);

}  // namespace voltgen
