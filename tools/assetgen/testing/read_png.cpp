// ReadPng and PngChunks: the pixels come from the platform's loader, the header and chunk list
// from the file's bytes (length, name, data, CRC after the 8-byte signature).
#include "read_png.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "platform/pixmap.h"

namespace assetgen {

namespace {

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

uint32_t BigEndian32(const std::string& bytes, size_t at) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
  return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

}  // namespace

ReadPicture ReadPng(const std::string& path) {
  const platform::Pixmap pixmap = platform::LoadPixmap(path);
  const std::string bytes = FileBytes(path);
  // IHDR is the first chunk: width, height, bit depth, colour type.
  if (!pixmap || bytes.size() < 33 || bytes.compare(12, 4, "IHDR") != 0) return ReadPicture{};
  ReadPicture picture;
  picture.bitDepth = uint8_t(bytes[24]);
  picture.colorType = uint8_t(bytes[25]);
  picture.bitmap = Bitmap(pixmap.Width(), pixmap.Height());
  picture.bitmap.argb = *pixmap.pixels;
  return picture;
}

std::vector<std::string> PngChunks(const std::string& path) {
  const std::string bytes = FileBytes(path);
  std::vector<std::string> names;
  size_t pos = 8;
  while (pos + 8 <= bytes.size()) {
    names.push_back(bytes.substr(pos + 4, 4));
    pos += 12 + size_t(BigEndian32(bytes, pos));
  }
  return names;
}

}  // namespace assetgen
