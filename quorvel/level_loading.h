// Level loading: the cell image (one pixel per 32 x 32 cell) and the level data file (start
// money, the two wave countdowns and the command fields that steer the enemies).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "globals.h"
#include "platform/pixmap.h"

namespace quorvel {

// What a command field tells a standing enemy; any other value does nothing.
enum Command : uint8_t {
  kTurnLeft = 1,
  kTurnRight = 2,
  kJump = 3,
  kJumpOrTurnLeft = 4,   // jump at 40 %, else turn left
  kJumpOrTurnRight = 5,  // jump at 40 %, else turn right
  kTurnEitherWay = 6,    // turn left or right at 50 % each
};

// An invisible rectangle that tells a standing enemy to turn, jump or choose at random.
struct KIKommandoFeld {
  int32_t x = 0, y = 0, w = 0, h = 0;  // world pixels
  uint8_t Kommando = 0;                // a Command

  // Takes cell units.
  static std::shared_ptr<KIKommandoFeld> Create(uint16_t x, uint16_t y, uint16_t w, uint16_t h,
                                                uint8_t Kommando);
};

// Resets the level state and loads MapURL + ".png" and MapURL + ".Map". A missing or broken file
// ends the program with a message naming it.
void LoadMap(const std::string& MapURL);
// Reads MapURL + ".Map" into the command fields, money, lives and countdowns.
void LoadMapDat(const std::string& MapURL);

// One command-field record as stored in the data file (cell units).
struct FieldRecord {
  uint16_t x = 0, y = 0, w = 0, h = 0;
  uint8_t Kommando = 0;
};

struct LevelData {
  int32_t money = 0;
  uint16_t firstWave = 0;     // seconds before the first wave
  uint16_t betweenWaves = 0;  // seconds between waves
  std::vector<FieldRecord> fields;
};

// Parses the bytes of a level data file. False, with the reason, when the file ends early or
// holds no record.
bool ParseLevelData(const std::string& bytes, LevelData& out, std::string& error);

// Cell values from the picture's exact colours: opaque black solid, opaque green green, opaque
// red red, anything else air. Reads columns 0..maxColumn and rows 0..maxRow.
CellGrid CellsFromPixmap(const platform::Pixmap& picture, uint16_t maxColumn, uint16_t maxRow);

}  // namespace quorvel
