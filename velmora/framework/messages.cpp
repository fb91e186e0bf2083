// Quoting data texts for messages, and warnings that do not end the game.
#include "framework/messages.h"

#include <cstdio>

namespace velmora {

std::string quotedText(const std::string& text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  const size_t shown = text.size() > QUOTED_TEXT_MAX ? QUOTED_TEXT_MAX : text.size();
  for (size_t i = 0; i < shown; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      quoted += static_cast<char>(byte);
    } else {
      quoted += "\\x";
      quoted += HEX[byte >> 4];
      quoted += HEX[byte & 0x0F];
    }
  }
  quoted += "\"";
  if (shown < text.size()) quoted += "...";
  return quoted;
}

void warn(const std::string& message) {
  std::string line = message;
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';  // one line, as a fatal report
  }
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace velmora
