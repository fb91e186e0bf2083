// voltline_datagen DATA_DIR OUT_DIR FONT_FILE
// Writes voltline's kind tables, levels and font from the readable sources in DATA_DIR into
// the game folder OUT_DIR.
#include <string>

#include "assetgen.h"
#include "kind_tables.h"
#include "level_source.h"
#include "source_text.h"

namespace {

void Generate(const std::string& data, const std::string& out, const std::string& font) {
  using namespace voltgen;
  const std::string tilesPath = data + "/tilekinds.txt";
  const std::string unitsPath = data + "/unitkinds.txt";
  const std::string towersPath = data + "/towerkinds.txt";
  const TileKinds tiles = ParseTileKinds(assetgen::ReadFile(tilesPath), tilesPath);
  const std::vector<UnitKind> units = ParseUnitKinds(assetgen::ReadFile(unitsPath), unitsPath);
  const std::vector<TowerKind> towers = ParseTowerKinds(assetgen::ReadFile(towersPath), towersPath);

  assetgen::WriteFile(out + "/data/tiles.txt", TilesFile(tiles));
  for (const UnitKind& u : units) assetgen::WriteFile(out + "/data/" + u.name + ".txt", UnitFile(u));
  for (const TowerKind& t : towers) assetgen::WriteFile(out + "/data/" + t.name + ".txt", TowerFile(t));

  for (const char* name : {"map1", "map2", "map3"}) {
    const std::string path = data + "/levels/" + name + ".txt";
    const Level level = ParseLevel(assetgen::ReadFile(path), path, tiles, units);
    assetgen::WriteFile(out + "/level/" + name + "/map", MapFile(level));
    assetgen::WriteFile(out + "/level/" + name + "/waves.txt", WavesFile(level));
  }

  assetgen::CopyFile(font, out + "/font/STENCIL.TTF");
  assetgen::CopyFile(data + "/font/LICENSE-DejaVu.txt", out + "/font/LICENSE-DejaVu.txt");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) assetgen::Fail("usage: voltline_datagen DATA_DIR OUT_DIR FONT_FILE");
  try {
    Generate(argv[1], argv[2], argv[3]);
  } catch (const voltgen::SourceError& e) {
    assetgen::Fail(e.what());
  }
  return 0;
}
