// The game map: 13 x 50 staggered isometric tiles, the level's ways and waves, the lists of
// everything alive on the field, the next-wave timer and tile picking.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/containers.h"
#include "platform/image.h"
#include "platform/pixmap.h"

namespace voltline {

class TTower;
class TWay;
class TUnit;
class TEffect;
class TShot;
class TWave;
class TZarvek;

// Top-left corner of tile (column, row)'s 64 x 64 image; odd rows sit 32 pixels further right.
int32_t TileToScreenX(uint8_t column, uint8_t row);
int32_t TileToScreenY(uint8_t row);

class TTile {
 public:
  uint8_t TilesetValue = 0;
  uint8_t CanBuildTower = 0;

  void Init(uint8_t value);
  void Render(uint8_t x, uint8_t y) const;
};

class TGameMap {
 public:
  static constexpr int32_t kWaveDelay = 300;  // frames between an empty field and the next wave

  TTile Tiles[13][50];  // Tiles[column][row]
  platform::ObjectList<TTower> Towers;
  platform::ObjectList<TWay> Ways;
  platform::ObjectList<TUnit> Units;
  platform::ObjectList<TEffect> Effects;
  platform::ObjectList<TShot> Shots;
  platform::ObjectList<TWave> Waves;
  platform::ObjectList<TZarvek> Zarveks;
  int32_t NextWaveTime = 0;
  platform::Pixmap CollPixmap;

  // Loads level `name` ("map1" .. "map3"), replacing everything of the previous level.
  void Init(const std::string& name);
  void Update();
  void Render();
  // Column (which 1) or row (which 2) of the tile under screen point (x, y); 0 off the tiles.
  uint8_t GetTileC(int x, int y, uint8_t which) const;
  void AddTower(std::shared_ptr<TTower> tower);
  void AddUnit(std::shared_ptr<TUnit> unit);
  void AddEffect(std::shared_ptr<TEffect> effect);
  void AddShot(std::shared_ptr<TShot> shot);
  // The tile-picking picture: every tile's silhouette in colour (column, row, 0).
  void RenderPixmap();

  // Tile (column, row), or nullptr outside the map.
  TTile* TileAt(int column, int row);

 private:
  void LoadMapFile(const std::string& path);
  void LoadWaveFile(const std::string& path);
  void RenderTileLayer();

  // The 650 tiles never change during a level, so they are drawn once per level into this
  // picture, which each frame draws in one piece.
  platform::Image TileLayer;
};

}  // namespace voltline
