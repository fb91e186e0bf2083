// Kind tables from the data files. Every value is one text line; whole numbers go through the
// platform's conversion, so "12abc" reads 12 and an empty or missing line reads 0.
#include "kind_tables.h"

#include <cmath>

#include "globals.h"
#include "platform/error.h"
#include "platform/image.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace voltline {
namespace {

int ReadWhole(platform::Stream& file) { return platform::TextToInt(file.ReadLine()); }

// The sprites draw frames up to `needed` - 1; a sheet cut into fewer would be read past its end.
void RequireFrames(const std::string& dataFile, int frames, int needed) {
  if (frames < needed) {
    platform::Fatal(platform::FileError(dataFile, "sprite sheet has " + std::to_string(frames) +
                                                      " frames, needs " + std::to_string(needed)));
  }
}

}  // namespace

void LoadTileTypes() {
  platform::Stream file = platform::ReadFile("data\\tiles.txt");
  for (auto& buildable : Globals.TileBuildable) buildable = uint8_t(ReadWhole(file));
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
    platform::Stream file = platform::ReadFile(path);
    sheet = file.ReadLine();
    frames = uint8_t(ReadWhole(file));
    Globals.UnitAnimStyle[number] = uint8_t(ReadWhole(file));
    Globals.UnitSpeed[number] = float(platform::TextToDouble(file.ReadLine()));
    Globals.UnitHitpoints[number] = ReadWhole(file);
    Globals.UnitReward[number] = ReadWhole(file);
  }
  // A unit reaches its next waypoint only by coming closer than its speed: one that does not
  // move forward would stand on the field for good, and its wave would never end.
  if (!(Globals.UnitSpeed[number] > 0) || !std::isfinite(Globals.UnitSpeed[number])) {
    platform::Fatal(platform::FileError(path, "speed must be a finite number above 0"));
  }
  const uint8_t style = Globals.UnitAnimStyle[number];
  RequireFrames(path, frames, style == 0 ? 8 : style == 1 ? 32 : 0);
  Globals.UnitImages[number] = platform::LoadAnimImage(sheet, 64, 64, 0, frames);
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
    platform::Stream file = platform::ReadFile(path);
    sheet = file.ReadLine();
    frames = uint8_t(ReadWhole(file));
    Globals.TowerRotates[number] = uint8_t(ReadWhole(file));
    Globals.TowerRange[number] = ReadWhole(file);
    Globals.TowerFirerate[number] = ReadWhole(file);
    Globals.TowerExtraValue[number] = ReadWhole(file);
    Globals.TowerPrice[number] = ReadWhole(file);
  }
  RequireFrames(path, frames, Globals.TowerRotates[number] == 1 ? 8 : 1);
  Globals.TowerImages[number] = platform::LoadAnimImage(sheet, 64, 64, 0, frames);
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
