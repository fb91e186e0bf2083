// voltline's readable data sources, read and checked as a whole in one place for both programs
// that write from them (the data files and the pictures), so that either refuses a fault
// before it writes its first file.
#pragma once
#include <string>
#include <vector>

#include "kind_tables.h"
#include "level_source.h"

namespace voltgen {

// The levels in the order of the menu's buttons.
inline constexpr const char* kLevelNames[] = {"map1", "map2", "map3"};

struct DataSources {
  TileKinds tiles;
  std::vector<UnitKind> units;
  std::vector<TowerKind> towers;
  std::vector<Level> levels;  // in the order of kLevelNames
};

// Reads tilekinds.txt, unitkinds.txt, towerkinds.txt and levels/<name>.txt of `dataDir`.
// Throws SourceError on the first fault; a file that cannot be read ends the generator.
DataSources ReadDataSources(const std::string& dataDir);

}  // namespace voltgen
