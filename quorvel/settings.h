// The settings file Config.cfg: 6 bytes, little-endian: width and height (16-bit), display mode
// (0 window, 32 full screen) and blood (1 on).
#pragma once
#include <cstdint>
#include <string>

namespace quorvel {

inline constexpr const char* kConfigFile = "Config.cfg";

struct Settings {
  uint16_t width = 800;
  uint16_t height = 600;
  uint8_t mode = 0;
  uint8_t blood = 1;
};

// Reads the file; a missing or short file gives 800 x 600, windowed, blood on.
Settings ReadSettings(const std::string& path);
// Settings from the file's bytes (the defaults when fewer than 6).
Settings ParseSettings(const std::string& bytes);

// Creates or truncates the file and writes the 6 bytes; false when it cannot be written, with
// the reason in `error` when one is given.
bool WriteSettings(const std::string& path, const Settings& settings, std::string* error = nullptr);

}  // namespace quorvel
