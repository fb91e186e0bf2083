// voltline_gfxgen DATA_DIR OUT_DIR
// Draws every picture of voltline into OUT_DIR/gfx.
#include <string>

#include "assetgen.h"
#include "kind_tables.h"
#include "source_text.h"
#include "tileset_pictures.h"
#include "tower_pictures.h"
#include "unit_pictures.h"

namespace {

void Generate(const std::string& data, const std::string& out) {
  using namespace voltgen;
  const std::string tilesPath = data + "/tilekinds.txt";
  const TileKinds tiles = ParseTileKinds(assetgen::ReadFile(tilesPath), tilesPath);
  const std::string gfx = out + "/gfx/";
  assetgen::WritePng(gfx + "tileset.png", DrawTileset(tiles));
  assetgen::WritePng(gfx + "tilesetW.png", DrawTilePickingSet());

  const std::string unitsPath = data + "/unitkinds.txt";
  for (const UnitKind& u : ParseUnitKinds(assetgen::ReadFile(unitsPath), unitsPath))
    assetgen::WritePng(out + "/" + u.sheet, DrawUnitSheet(u.name, u.frames));

  const std::string towersPath = data + "/towerkinds.txt";
  for (const TowerKind& t : ParseTowerKinds(assetgen::ReadFile(towersPath), towersPath)) {
    assetgen::WritePng(out + "/" + t.sheet, DrawTowerSheet(t.name, t.frames));
    assetgen::WritePng(gfx + t.name + "_button.png", DrawTowerButton(t.name));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) assetgen::Fail("usage: voltline_gfxgen DATA_DIR OUT_DIR");
  try {
    Generate(argv[1], argv[2]);
  } catch (const voltgen::SourceError& e) {
    assetgen::Fail(e.what());
  }
  return 0;
}
