// Config.cfg. A missing or short file starts the game with the defaults, and a file that cannot
// be written leaves the settings in memory: neither is worth ending the game for.
#include "settings.h"

#include "platform/stream.h"

namespace quorvel {

Settings ParseSettings(const std::string& bytes) {
  Settings s;
  if (bytes.size() < 6) return s;
  const auto byte = [&](size_t i) { return uint8_t(bytes[i]); };
  s.width = uint16_t(byte(0) | (byte(1) << 8));
  s.height = uint16_t(byte(2) | (byte(3) << 8));
  s.mode = byte(4);
  s.blood = byte(5);
  return s;
}

Settings ReadSettings(const std::string& path) {
  std::string bytes;
  if (!platform::LoadBytes(path, bytes)) return Settings();
  return ParseSettings(bytes);
}

bool WriteSettings(const std::string& path, const Settings& settings, std::string* error) {
  platform::Stream file = platform::WriteFile(path);
  if (!file) {
    if (error) *error = file.Error();
    return false;
  }
  file.WriteShort(settings.width);
  file.WriteShort(settings.height);
  file.WriteByte(settings.mode);
  file.WriteByte(settings.blood);
  if (file.Close()) return true;
  if (error) *error = "the disk did not take it";
  return false;
}

}  // namespace quorvel
