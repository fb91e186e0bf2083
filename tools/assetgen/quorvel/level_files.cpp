// CellImage and MapFileBytes: a parsed level written in the two forms the game loads.
#include "level_files.h"

#include "byte_writer.h"

namespace quorvel_assets {

// Each cell becomes one pixel at the same column and row, and the switch handles all four Cell
// values, so every pixel gets one of the header's exact colours.
assetgen::Bitmap CellImage(const Level& level) {
  assetgen::Bitmap image(level.columns, level.rows);
  for (int y = 0; y < level.rows; ++y)
    for (int x = 0; x < level.columns; ++x) {
      switch (level.at(x, y)) {
        case Cell::Solid: image.at(x, y) = kSolidPixel; break;
        case Cell::Green: image.at(x, y) = kGreenPixel; break;
        case Cell::Red: image.at(x, y) = kRedPixel; break;
        case Cell::Air: image.at(x, y) = kAirPixel; break;
      }
    }
  return image;
}

// The result is 8 header bytes plus 9 per command field, in the fields' file order, e.g. 17 bytes
// for one field; the grid and the turret spots are not part of this data.
std::string MapFileBytes(const Level& level) {
  ByteWriter out;
  out.I32(level.startMoney);
  // ParseLevel limits both countdowns to 0..65535, so they fit the two bytes each.
  out.U16(uint32_t(level.firstWaveSeconds));
  out.U16(uint32_t(level.betweenWavesSeconds));
  for (const CommandField& f : level.fields) {
    out.U16(uint32_t(f.left));
    out.U16(uint32_t(f.top));
    out.U16(uint32_t(f.width));
    out.U16(uint32_t(f.height));
    // The command, 1..6 once parsed, takes one byte, which makes the 9 bytes of a field.
    out.U8(uint32_t(f.command));
  }
  return out.bytes();
}

}  // namespace quorvel_assets
