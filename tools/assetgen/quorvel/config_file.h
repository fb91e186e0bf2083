// The shipped settings file: 800 x 600 in a window, blood on.
#pragma once
#include <string>

namespace quorvel_assets {

// The six bytes of Config.cfg: u16 width, u16 height, u8 mode, u8 blood, little-endian.
std::string ConfigFileBytes(int width, int height, int mode, int blood);

}  // namespace quorvel_assets
