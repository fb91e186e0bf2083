// The runtime form of a level: the cell image (one pixel per cell) and the .Map data file.
#pragma once
#include <string>

#include "assetgen.h"
#include "level.h"

namespace quorvel_assets {

// Colours the game matches exactly; anything else is air.
constexpr uint32_t kSolidPixel = 0xFF000000;
constexpr uint32_t kGreenPixel = 0xFF00FF00;
constexpr uint32_t kRedPixel = 0xFFFF0000;
constexpr uint32_t kAirPixel = 0xFF87CEEB;

assetgen::Bitmap CellImage(const Level& level);
// i32 money, u16 first countdown, u16 countdown between waves, then 9 bytes per field.
std::string MapFileBytes(const Level& level);

}  // namespace quorvel_assets
