// Test helper of the generators: a written PNG read back the way the games read it, through
// the platform's pixmap loader, with the header fields and chunk names taken from the file's
// bytes. Tests never decode PNG themselves.
#pragma once
#include <string>
#include <vector>

#include "assetgen.h"

namespace assetgen {

// Colour types of the PNG header.
enum PngColorType : int { kPngGray = 0, kPngRgb = 2, kPngPalette = 3, kPngGrayAlpha = 4, kPngRgba = 6 };

struct ReadPicture {
  int colorType = -1, bitDepth = 0;  // -1 and 0 when the file is not a readable PNG
  Bitmap bitmap;                     // opacity 255 for pictures without an alpha channel
};

// The picture in `path`; a ReadPicture with colorType -1 and no pixels when it cannot be read.
ReadPicture ReadPng(const std::string& path);

// Chunk names of the file, in order ("IHDR", "IDAT", ...).
std::vector<std::string> PngChunks(const std::string& path);

}  // namespace assetgen
