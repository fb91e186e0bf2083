// Kind tables from the data files. Every value is one text line; whole numbers are read in the
// platform's notation, so "12abc" reads 12 and an empty or missing line reads 0, but a number
// beyond its field's bounds ends the program with a line quoting it.
#include "kind_tables.h"

#include <cstdint>

#include "data_file.h"
#include "globals.h"
#include "platform/error.h"
#include "platform/image.h"

namespace voltline {
namespace {

// Bounds far beyond any real level. They keep every sum the game makes of these numbers within
// 32 bits: money, hit points after a hit, and the range disc of 2 x range pixels.
constexpr int32_t kMaxHitpoints = 1000000;
constexpr int32_t kMaxReward = 1000000;
constexpr int32_t kMaxPrice = 1000000;
constexpr int32_t kMaxExtraValue = 1000000;
// Beyond the window's diagonal of 1280 pixels every unit on the field is in range.
constexpr int32_t kMaxRange = 2000;
// A unit moves by adding its speed to a 32-bit real position: at 0.00001 it does not move at all,
// and at a few hundredths of a pixel a frame the rounding drifts it past its next waypoint, so
// that it walks on for good. At 0.25 it is well clear of both and crosses the field in a minute.
constexpr double kMinSpeed = 0.25;

// The sprites draw frames up to `needed` - 1; a sheet cut into fewer would be read past its end.
void RequireFrames(const std::string& dataFile, int frames, int needed) {
  if (frames < needed) {
    platform::Fatal(platform::FileError(dataFile, "sprite sheet has " + std::to_string(frames) +
                                                      " frames, needs " + std::to_string(needed)));
  }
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

}  // namespace

void LoadTileTypes() {
  TDataFile file("data\\tiles.txt");
  for (size_t value = 0; value < Globals.TileBuildable.size(); ++value) {
    Globals.TileBuildable[value] = file.ReadLowByte("tile value " + std::to_string(value));
  }
}

void LoadUnitTypes() {
  LoadUnitType("tank", 1);
  LoadUnitType("robot", 2);
  LoadUnitType("air1", 3);
  LoadUnitType("air2", 4);
  LoadUnitType("air3", 5);
  LoadUnitType("jeep", 6);
}

void LoadUnitType(const std::string& name, uint8_t number) {
  const std::string path = "data\\" + name + ".txt";
  std::string sheet;
  uint8_t frames = 0;
  {
    TDataFile file(path);
    sheet = file.ReadText();
    frames = file.ReadLowByte("frame count");
    Globals.UnitAnimStyle[number] = file.ReadLowByte("animation style");
    // A unit reaches its next waypoint only by coming closer than its speed.
    Globals.UnitSpeed[number] = file.ReadReal("speed", kMinSpeed);
    Globals.UnitHitpoints[number] = file.ReadWhole("hit points", 1, kMaxHitpoints);
    Globals.UnitReward[number] = file.ReadWhole("reward", 0, kMaxReward);
  }
  const uint8_t style = Globals.UnitAnimStyle[number];
  RequireFrames(path, frames, style == 0 ? 8 : style == 1 ? 32 : 0);
  Globals.UnitImages[number] = platform::LoadAnimImage(sheet, 64, 64, 0, frames);
  Globals.UnitFiles[number] = path;
}

void LoadTowerTypes() {
  LoadTowerType("guntower", 1);
  LoadTowerType("shocktower", 2);
  LoadTowerType("teslatower", 3);
}

void LoadTowerType(const std::string& name, uint8_t number) {
  const std::string path = "data\\" + name + ".txt";
  std::string sheet;
  uint8_t frames = 0;
  {
    TDataFile file(path);
    sheet = file.ReadText();
    frames = file.ReadLowByte("frame count");
    Globals.TowerRotates[number] = file.ReadLowByte("rotates");
    Globals.TowerRange[number] = file.ReadWhole("range", 0, kMaxRange);
    Globals.TowerFirerate[number] = file.ReadWhole("fire rate", INT32_MIN, INT32_MAX);
    Globals.TowerExtraValue[number] = file.ReadWhole("extra value", 0, kMaxExtraValue);
    Globals.TowerPrice[number] = file.ReadWhole("price", 0, kMaxPrice);
  }
  RequireFrames(path, frames, Globals.TowerRotates[number] == 1 ? 8 : 1);
  Globals.TowerImages[number] = platform::LoadAnimImage(sheet, 64, 64, 0, frames);
  Globals.TowerFiles[number] = path;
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
