// Loading the kind tables (globals.h) from the data files: tile kinds, unit kinds, tower kinds
// and the effect animations.
#pragma once
#include <cstdint>
#include <string>

#include "platform/image.h"

namespace voltline {

// data\tiles.txt: 64 lines, line i says whether a tower may stand on tile value i.
void LoadTileTypes();

// The six unit kinds, "tank" 1 .. "jeep" 6.
void LoadUnitTypes();
// data\<name>.txt: sheet path, frame count, animation style, speed, hit points, reward.
void LoadUnitType(const std::string& name, uint8_t number);

// The three tower kinds, "guntower" 1, "shocktower" 2, "teslatower" 3.
void LoadTowerTypes();
// data\<name>.txt: sheet path, frame count, rotates, range, fire rate, extra value, price.
void LoadTowerType(const std::string& name, uint8_t number);

// The sprite sheet of a unit or tower kind, to be drawn. One that could not be loaded ends the
// program here, at its first use, with a line naming the data file that gave its path.
const platform::Image& UnitSheet(uint8_t kind);
const platform::Image& TowerSheet(uint8_t kind);

// Smoke, explosion and shock ring, centred on their position.
void LoadEffectImages();

}  // namespace voltline
