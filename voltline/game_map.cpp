// The game map: loading a level, the per-frame update order, drawing and tile picking.
#include "game_map.h"

#include <cstdint>
#include <string>
#include <vector>

#include "data_file.h"
#include "data_limits.h"
#include "game.h"
#include "globals.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/error.h"
#include "platform/image.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "towers.h"
#include "units.h"

namespace voltline {
namespace {

// Ends the program naming the file, unless `why` is empty.
void RefuseIf(const std::string& path, const std::string& why) {
  // Unlike TDataFile::RefuseIf there is no line to name, because the map file is read as bytes and
  // the wave-file checks here concern the file as a whole.
  if (!why.empty()) platform::Fatal(platform::FileError(path, why));
}

void CheckWalkable(const std::string& path, const TWay& way) {
  std::vector<WayPoint> points;
  // The points are copied into plain WayPoints so that WayFault can check the way without
  // TWaypoint.
  for (const auto& point : way.Points.ToArray()) {
    points.push_back({point->X, point->Y, point->Direction});
  }
  RefuseIf(path, WayFault(way.NR, points));
}

}  // namespace

// For example, column 2 on row 3 gives 128 + 32 - 32 = 128, and TileToScreenY gives 3 * 16 - 41 =
// 7. Rows lie 16 pixels apart, so each 64-pixel-high image overlaps several rows.
int32_t TileToScreenX(uint8_t column, uint8_t row) { return column * 64 + (row % 2) * 32 - 32; }

int32_t TileToScreenY(uint8_t row) { return row * 16 - 41; }

void TTile::Init(uint8_t value) {
  TilesetValue = value;
  // TileBuildable must already be loaded. The value is below 64 here because LoadMapFile refuses
  // higher values before Init is called.
  CanBuildTower = Globals.TileBuildable[value];
}

void TTile::Render(uint8_t x, uint8_t y) const {
  platform::DrawImage(Globals.TilesetImage, TileToScreenX(x, y), TileToScreenY(y), TilesetValue);
}

void TGameMap::Init(const std::string& name) {
  const std::string folder = "level\\" + name + "\\";
  LoadMapFile(folder + "map");
  LoadWaveFile(folder + "waves.txt");
  // The first wave starts kWaveDelay frames after the level loads.
  NextWaveTime = kWaveDelay;
  // Both pictures draw into the back buffer and grab it, so they need the loaded tiles and must
  // run before the frame's own drawing; each one clears the buffer first.
  RenderPixmap();
  RenderTileLayer();
  // Fresh lists drop everything left alive from the previous level.
  Towers = platform::ObjectList<TTower>();
  Units = platform::ObjectList<TUnit>();
  Effects = platform::ObjectList<TEffect>();
  Shots = platform::ObjectList<TShot>();
  Zarveks = platform::ObjectList<TZarvek>();
}

void TGameMap::LoadMapFile(const std::string& path) {
  platform::Stream file = platform::ReadFile(path);
  for (int row = 0; row < kMapRows; ++row) {
    for (int column = 0; column < kMapColumns; ++column) {
      // One byte per tile, row by row, with the columns inside each row.
      const uint8_t value = file.ReadByte();
      RefuseIf(path, TileValueFault(value, column, row));
      Tiles[column][row] = TTile();
      Tiles[column][row].Init(value);
    }
  }
  Ways = platform::ObjectList<TWay>();
  for (int w = 0; w < kWaySlots; ++w) {
    const uint8_t count = file.ReadByte();
    // An empty slot adds no way, but a way keeps its slot's number: slot 4 is way 4 even if the
    // slots before it are empty.
    if (count == 0) continue;
    auto way = std::make_shared<TWay>();
    way->Init(uint8_t(w));
    Ways.AddLast(way);
    for (int i = 0; i < count; ++i) {
      const uint8_t column = file.ReadByte();
      const uint8_t row = file.ReadByte();
      const uint8_t direction = file.ReadByte();
      auto point = std::make_shared<TWaypoint>();
      point->Init(column, row, direction);
      way->AddPoint(point);
    }
    // The check runs once all points are read, so a way with a count of 1 is refused as having
    // fewer than two waypoints.
    CheckWalkable(path, *way);
  }
}

void TGameMap::LoadWaveFile(const std::string& path) {
  Waves = platform::ObjectList<TWave>();
  TDataFile file(path);
  // Only the low 8 bits are kept, so a wave count written as 257 loads one wave.
  const uint8_t waveCount = file.ReadLowByte(kWaveCount);
  long long queued = 0;
  for (int w = 0; w < waveCount; ++w) {
    const uint8_t batches = file.ReadLowByte(kBatchCount, OfWave(kBatchCount.name, w + 1));
    auto wave = std::make_shared<TWave>();
    wave->Init(this);
    Waves.AddLast(wave);
    for (int b = 0; b < batches; ++b) {
      // Count and kind are read for every batch, even one that adds nothing, so the following
      // lines stay in step.
      const int32_t count = file.ReadWhole(kUnitCount, OfWave(kUnitCount.name, w + 1));
      const std::string kindName = OfWave(kUnitKind.name, w + 1);
      const uint8_t type = file.ReadLowByte(kUnitKind, kindName);
      // A count of 0 or less adds no units, and its kind is not checked.
      if (count <= 0) continue;
      file.RefuseIf(kindName, UnitKindFault(type));
      // The total runs over the whole level, so the refusal names the wave at which it first
      // passes kMaxUnitsPerLevel.
      queued += count;
      RefuseIf(path, LevelUnitsFault(w + 1, queued));
      // One shared string holds the kind as text, and the same entry is added `count` times, once
      // per unit of the batch.
      const auto entry = std::make_shared<std::string>(platform::IntToText(type));
      for (int32_t i = 0; i < count; ++i) wave->Units.AddLast(entry);
    }
  }
  // Checked after all waves are read; a file with no waves needs no way.
  RefuseIf(path, NoWayFault(!Waves.IsEmpty(), !Ways.IsEmpty()));
}

void TGameMap::Update() {
  for (auto wave : Waves) {
    if (wave->Active != 1) continue;
    if (wave->Del == 1) {
      Waves.Remove(wave);
    } else {
      wave->Update();
    }
  }
  // NextWaveTime is -1 while a wave is running; once no units are left, the delay starts again.
  if (Units.IsEmpty() && NextWaveTime == -1) NextWaveTime = kWaveDelay;
  if (NextWaveTime > 0) --NextWaveTime;
  // At zero the first remaining wave is enabled, and with none left the level is won.
  if (NextWaveTime == 0) {
    if (!Waves.IsEmpty()) {
      Waves.First()->Enable();
      NextWaveTime = -1;
    } else {
      ShowVictory();
    }
  }
  // Each list below removes entries marked Del on an earlier pass and updates the rest, so an
  // object marked during this frame is still drawn once.
  for (auto tower : Towers) tower->Update();
  for (auto unit : Units) {
    if (unit->Del == 1) Units.Remove(unit); else unit->Update();
  }
  for (auto effect : Effects) {
    if (effect->Del == 1) Effects.Remove(effect); else effect->Update();
  }
  for (auto shot : Shots) {
    if (shot->Del == 1) Shots.Remove(shot); else shot->Update();
  }
  // A discharge is built and drawn in the frame it was made and dropped in the next.
  for (auto zarvek : Zarveks) {
    if (zarvek->Del == 1) {
      Zarveks.Remove(zarvek);
    } else {
      zarvek->Update();
      zarvek->Del = 1;
    }
  }
}

void TGameMap::Render() {
  // The tile layer goes first so everything else lies over it, and towers are drawn over units.
  platform::DrawImage(TileLayer, 0, 0);
  for (const auto& unit : Units) unit->Render();
  for (const auto& tower : Towers) tower->Render();
  for (const auto& effect : Effects) effect->Render();
  for (const auto& shot : Shots) shot->Render();
  for (const auto& zarvek : Zarveks) zarvek->Render();
}

void TGameMap::RenderTileLayer() {
  platform::Cls();
  for (int row = 0; row < kMapRows; ++row) {
    for (int column = 0; column < kMapColumns; ++column) {
      Tiles[column][row].Render(uint8_t(column), uint8_t(row));
    }
  }
  platform::Pixmap layer = platform::GrabPixmap(0, 0, kScreenWidth, kScreenHeight);
  // The tiles were drawn over the opaque clear colour: the layer is opaque everywhere.
  for (uint32_t& pixel : *layer.pixels) pixel |= 0xFF000000u;
  TileLayer = platform::LoadImage(layer, 0);
}

void TGameMap::RenderPixmap() {
  platform::Cls();
  for (int row = 0; row < kMapRows; ++row) {
    for (int column = 0; column < kMapColumns; ++column) {
      // The colour encodes the tile, with red as the column and green as the row; GetTileC reads
      // these bytes back.
      platform::SetColor(column, row, 0);
      platform::DrawImage(Globals.TilesetWhiteImage, TileToScreenX(uint8_t(column), uint8_t(row)),
                TileToScreenY(uint8_t(row)), Tiles[column][row].TilesetValue);
    }
  }
  CollPixmap = platform::GrabPixmap(0, 0, kScreenWidth, kScreenHeight);
  // The colour is reset so later drawing is not tinted.
  platform::SetColor(255, 255, 255);
}

uint8_t TGameMap::GetTileC(int x, int y, uint8_t which) const {
  // Off the picture (the cursor outside the window) counts as a point where no tile was drawn.
  if (!CollPixmap || x < 0 || y < 0 || x >= CollPixmap.Width() || y >= CollPixmap.Height()) {
    return 0;
  }
  const uint32_t pixel = CollPixmap.Read(x, y);
  if (which == 1) return uint8_t(pixel >> 16);
  if (which == 2) return uint8_t(pixel >> 8);
  return 0;
}

TTile* TGameMap::TileAt(int column, int row) {
  if (column < 0 || column >= kMapColumns || row < 0 || row >= kMapRows) return nullptr;
  return &Tiles[column][row];
}

void TGameMap::AddTower(std::shared_ptr<TTower> tower) { Towers.AddLast(std::move(tower)); }
void TGameMap::AddUnit(std::shared_ptr<TUnit> unit) { Units.AddLast(std::move(unit)); }
void TGameMap::AddEffect(std::shared_ptr<TEffect> effect) { Effects.AddLast(std::move(effect)); }
void TGameMap::AddShot(std::shared_ptr<TShot> shot) { Shots.AddLast(std::move(shot)); }

}  // namespace voltline
