// Test helper: reads a PNG back with libpng, keeping the chunk names in file order.
#pragma once
#include <png.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assetgen.h"

struct ReadPicture {
  int colorType = -1, bitDepth = 0;
  assetgen::Bitmap bitmap;  // opacity 255 for pictures without an alpha channel
};

// Chunk names of the file, in order ("IHDR", "IDAT", ...).
inline std::vector<std::string> PngChunks(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> names;
  size_t pos = 8;
  while (pos + 8 <= bytes.size()) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + pos);
    const uint32_t length = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
    names.push_back(bytes.substr(pos + 4, 4));
    pos += 12 + size_t(length);
  }
  return names;
}

inline ReadPicture ReadPng(const std::string& path) {
  ReadPicture pic;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return pic;
  const bool alpha = image.format & PNG_FORMAT_FLAG_ALPHA;
  pic.colorType = (image.format & PNG_FORMAT_FLAG_COLOR) ? (alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB)
                                                         : PNG_COLOR_TYPE_GRAY;
  pic.bitDepth = (image.format & PNG_FORMAT_FLAG_LINEAR) ? 16 : 8;
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return ReadPicture{};
  pic.bitmap = assetgen::Bitmap(int(image.width), int(image.height));
  for (size_t i = 0; i < pic.bitmap.argb.size(); ++i) {
    const png_byte* p = rgba.data() + i * 4;
    pic.bitmap.argb[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
  return pic;
}
