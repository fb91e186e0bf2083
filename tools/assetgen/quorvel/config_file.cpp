// ConfigFileBytes: width and height (16 bits each), mode and blood (8 bits), little-endian.
#include "config_file.h"

#include "byte_writer.h"

namespace quorvel_assets {

std::string ConfigFileBytes(int width, int height, int mode, int blood) {
  ByteWriter out;
  out.U16(width);
  out.U16(height);
  out.U8(mode);
  out.U8(blood);
  return out.bytes();
}

}  // namespace quorvel_assets
