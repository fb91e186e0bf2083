// Kind tables from the data files. Every value is one text line; whole numbers are read in the
// platform's notation, so "12abc" reads 12 and an empty or missing line reads 0, but a number
// beyond its field's bounds ends the program with a line quoting it.
#include "kind_tables.h"

#include <cstdint>
#include <functional>

#include "data_file.h"
#include "data_limits.h"
#include "globals.h"
#include "platform/error.h"
#include "platform/image.h"

namespace voltline {
namespace {

// A kind whose sprite sheet has too few frames for how it is drawn.
void RequireFrames(const std::string& dataFile, uint8_t frames, int needed) {
  const std::string why = FramesFault(frames, needed);
  if (!why.empty()) platform::Fatal(platform::FileError(dataFile, why));
}

// A sheet is loaded at once but first used when drawn; a sheet that could not be loaded then
// ends the program naming the data file that gave its path.
const platform::Image& DrawableSheet(const platform::Image& sheet, const std::string& dataFile) {
  if (!sheet && !dataFile.empty()) {
    platform::Fatal(DataLineError(dataFile, 1, "sprite sheet", sheet.Path(),
                                  "cannot be loaded (" + sheet.Error() + ")"));
  }
  return sheet;
}

// data\<name>.txt of a unit or tower kind: every such file opens with its sprite sheet's path
// and frame count; `readFields` reads the kind's own lines and gives the frames its drawing
// needs. The file is closed before the sheet is loaded.
void LoadKindFile(const std::string& name, platform::Image& sheetImage, std::string& dataFile,
                  const std::function<int(TDataFile&)>& readFields) {
  const std::string path = "data\\" + name + ".txt";
  std::string sheet;
  uint8_t frames = 0;
  int needed = 0;
  {
    TDataFile file(path);
    sheet = file.ReadText();
    frames = file.ReadLowByte(kFrameCount);
    needed = readFields(file);
  }
  RequireFrames(path, frames, needed);
  sheetImage = platform::LoadAnimImage(sheet, 64, 64, 0, frames);
  dataFile = path;
}

}  // namespace

void LoadTileTypes() {
  TDataFile file("data\\tiles.txt");
  for (size_t value = 0; value < Globals.TileBuildable.size(); ++value) {
    Globals.TileBuildable[value] = file.ReadLowByte(kTileValue, std::string(kTileValue.name) + " " + std::to_string(value));
  }
}

void LoadUnitTypes() {
  uint8_t number = 1;
  for (const char* name : kUnitKindNames) LoadUnitType(name, number++);
}

void LoadUnitType(const std::string& name, uint8_t number) {
  LoadKindFile(name, Globals.UnitImages[number], Globals.UnitFiles[number], [number](TDataFile& file) {
    Globals.UnitAnimStyle[number] = file.ReadLowByte(kAnimationStyle);
    // A unit reaches its next waypoint only by coming closer than its speed.
    Globals.UnitSpeed[number] = file.ReadReal(kSpeed, kMinSpeed);
    Globals.UnitHitpoints[number] = file.ReadWhole(kHitpoints);
    Globals.UnitReward[number] = file.ReadWhole(kReward);
    return UnitFramesNeeded(Globals.UnitAnimStyle[number]);
  });
}

void LoadTowerTypes() {
  uint8_t number = 1;
  for (const char* name : kTowerKindNames) LoadTowerType(name, number++);
}

void LoadTowerType(const std::string& name, uint8_t number) {
  LoadKindFile(name, Globals.TowerImages[number], Globals.TowerFiles[number], [number](TDataFile& file) {
    Globals.TowerRotates[number] = file.ReadLowByte(kRotates);
    Globals.TowerRange[number] = file.ReadWhole(kRange);
    Globals.TowerFirerate[number] = file.ReadWhole(kFireRate);
    Globals.TowerExtraValue[number] = file.ReadWhole(kExtraValue);
    Globals.TowerPrice[number] = file.ReadWhole(kPrice);
    return TowerFramesNeeded(Globals.TowerRotates[number]);
  });
}

const platform::Image& UnitSheet(uint8_t kind) {
  return DrawableSheet(Globals.UnitImages[kind], Globals.UnitFiles[kind]);
}

const platform::Image& TowerSheet(uint8_t kind) {
  return DrawableSheet(Globals.TowerImages[kind], Globals.TowerFiles[kind]);
}

void LoadEffectImages() {
  platform::AutoMidHandle(true);
  Globals.EffectImages[1] = platform::LoadAnimImage("gfx\\smoke.png", 10, 10, 0, 4);
  Globals.EffectImages[2] = platform::LoadAnimImage("gfx\\explosion.png", 10, 10, 0, 8);
  Globals.EffectImages[3] = platform::LoadAnimImage("gfx\\shock.png", 64, 64, 0, 8);
  platform::AutoMidHandle(false);
  Globals.EffectFrames[1] = 4;
  Globals.EffectFrames[2] = 8;
  Globals.EffectFrames[3] = 8;
}

}  // namespace voltline
