// voltline_gfxgen DATA_DIR OUT_DIR FONT_FILE
// Draws every picture of voltline into OUT_DIR/gfx, lettering them with FONT_FILE.
#include <map>
#include <string>

#include "assetgen.h"
#include "effect_pictures.h"
#include "gui_pictures.h"
#include "kind_tables.h"
#include "level_source.h"
#include "source_text.h"
#include "sheet.h"
#include "tileset_pictures.h"
#include "tower_pictures.h"
#include "unit_pictures.h"

namespace {

void Generate(const std::string& data, const std::string& out) {
  using namespace voltgen;
  const std::string tilesPath = data + "/tilekinds.txt";
  const std::string unitsPath = data + "/unitkinds.txt";
  const std::string towersPath = data + "/towerkinds.txt";
  const TileKinds tiles = ParseTileKinds(assetgen::ReadFile(tilesPath), tilesPath);
  const std::vector<UnitKind> units = ParseUnitKinds(assetgen::ReadFile(unitsPath), unitsPath);
  const std::vector<TowerKind> towers = ParseTowerKinds(assetgen::ReadFile(towersPath), towersPath);
  const std::string gfx = out + "/gfx/";

  const assetgen::Bitmap tileset = DrawTileset(tiles);
  assetgen::WritePng(gfx + "tileset.png", tileset);
  assetgen::WritePng(gfx + "tilesetW.png", DrawTilePickingSet());

  std::map<std::string, assetgen::Bitmap> sheets;
  for (const UnitKind& u : units) {
    sheets[u.name] = DrawUnitSheet(u.name, u.frames);
    assetgen::WritePng(out + "/" + u.sheet, sheets[u.name]);
  }
  for (const TowerKind& t : towers) {
    sheets[t.name] = DrawTowerSheet(t.name, t.frames);
    assetgen::WritePng(out + "/" + t.sheet, sheets[t.name]);
    assetgen::WritePng(gfx + t.name + "_button.png", DrawTowerButton(t.name));
  }

  assetgen::WritePng(gfx + "smoke.png", DrawSmoke());
  assetgen::WritePng(gfx + "explosion.png", DrawExplosion());
  assetgen::WritePng(gfx + "shock.png", DrawShockRing());

  std::vector<Level> levels;
  for (const char* name : {"map1", "map2", "map3"}) {
    const std::string path = data + "/levels/" + name + ".txt";
    levels.push_back(ParseLevel(assetgen::ReadFile(path), path, tiles, units));
  }
  const MenuArt art{tileset, sheets["guntower"], sheets["teslatower"], sheets["tank"], sheets["air2"]};
  assetgen::WritePng(gfx + "menuimage.png", DrawMenuImage(levels[0], art));
  assetgen::WritePng(gfx + "GUI.png", DrawPanel());
  for (size_t i = 0; i < levels.size(); ++i)
    assetgen::WritePng(gfx + "Level0" + std::to_string(i + 1) + ".png", DrawLevelButton(int(i) + 1, levels[i], tileset));
  assetgen::WritePng(gfx + "LevelExit.png", DrawExitButton());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) assetgen::Fail("usage: voltline_gfxgen DATA_DIR OUT_DIR FONT_FILE");
  const assetgen::Lettering lettering(argv[3]);
  try {
    Generate(argv[1], argv[2]);
  } catch (const voltgen::SourceError& e) {
    assetgen::Fail(e.what());
  }
  return 0;
}
