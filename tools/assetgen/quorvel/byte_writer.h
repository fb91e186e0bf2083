// Little-endian byte building for the game's binary files.
#pragma once
#include <cstdint>
#include <string>

namespace quorvel_assets {

class ByteWriter {
 public:
  void U8(uint32_t v) { bytes_.push_back(char(v & 0xFF)); }
  void U16(uint32_t v) {
    U8(v);
    U8(v >> 8);
  }
  void I32(int32_t v) {
    const auto u = uint32_t(v);
    U16(u);
    U16(u >> 16);
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace quorvel_assets
