// voltline_gfxgen DATA_DIR OUT_DIR FONT_FILE
// Draws every picture of voltline into OUT_DIR/gfx, lettering them with FONT_FILE.
#include <map>
#include <string>

#include "assetgen.h"
#include "data_sources.h"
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

// Draws and writes every picture in turn. The tileset and the unit and tower sheets are kept as
// bitmaps because the menu image and the level buttons draw them again.
void Generate(const std::string& data, const std::string& out) {
  using namespace voltgen;
  // Every source is checked before the first picture is written.
  const DataSources sources = ReadDataSources(data);
  const TileKinds& tiles = sources.tiles;
  const std::vector<UnitKind>& units = sources.units;
  const std::vector<TowerKind>& towers = sources.towers;
  const std::vector<Level>& levels = sources.levels;
  const std::string gfx = out + "/gfx/";

  // Kept in a variable because the menu image and every level button paint from it.
  const assetgen::Bitmap tileset = DrawTileset(tiles);
  assetgen::WritePng(gfx + "tileset.png", tileset);
  assetgen::WritePng(gfx + "tilesetW.png", DrawTilePickingSet());

  // Holds each sheet under its kind name, so the menu image can look up the sheets it needs
  // afterwards.
  std::map<std::string, assetgen::Bitmap> sheets;
  for (const UnitKind& u : units) {
    sheets[u.name] = DrawUnitSheet(u.name, u.frames);
    // The sheet's path comes from the kind's own sheet field and is relative to OUT_DIR, unlike
    // the other pictures, which are written under gfx/.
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

  // The sheets are looked up by fixed kind names, so kinds with these names must be among those
  // read from the sources.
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
  // Lives until main returns, so it covers every picture that Generate draws.
  const assetgen::Lettering lettering(argv[3]);
  try {
    Generate(argv[1], argv[2]);
  } catch (const voltgen::SourceError& e) {
    // Any SourceError comes from ReadDataSources, which runs before the first WritePng, so nothing
    // has been written when the program refuses.
    voltgen::ExitRefusing(e);
  }
  return 0;
}
