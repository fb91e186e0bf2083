// ReadDataSources: the kind sources first, since the levels name their tiles and units.
#include "data_sources.h"

#include "assetgen.h"

namespace voltgen {

// Reads the three kind files before any level, because ParseLevel checks each level against the
// tiles and units already parsed. Levels are read in kLevelNames order. A parse that throws ends
// the call, so no partly filled DataSources is returned.
DataSources ReadDataSources(const std::string& dataDir) {
  const std::string tilesPath = dataDir + "/tilekinds.txt";
  const std::string unitsPath = dataDir + "/unitkinds.txt";
  const std::string towersPath = dataDir + "/towerkinds.txt";
  DataSources sources;
  sources.tiles = ParseTileKinds(assetgen::ReadFile(tilesPath), tilesPath);
  sources.units = ParseUnitKinds(assetgen::ReadFile(unitsPath), unitsPath);
  sources.towers = ParseTowerKinds(assetgen::ReadFile(towersPath), towersPath);
  // Each name is both the file stem under levels/ and the position of that level in
  // sources.levels.
  for (const char* name : kLevelNames) {
    const std::string path = dataDir + "/levels/" + name + ".txt";
    sources.levels.push_back(ParseLevel(assetgen::ReadFile(path), path, sources.tiles, sources.units));
  }
  return sources;
}

}  // namespace voltgen
