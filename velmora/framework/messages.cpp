// Quoting data texts for messages, and warnings that do not end the game.
#include "framework/messages.h"

#include <cstdio>

namespace velmora {

namespace {

// The first QUOTED_TEXT_MAX bytes of the text, escaped.
std::string escapedStart(const std::string& text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string escaped;
  const size_t shown = text.size() > QUOTED_TEXT_MAX ? QUOTED_TEXT_MAX : text.size();
  for (size_t i = 0; i < shown; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7F) {
      escaped += static_cast<char>(byte);
    } else {
      escaped += "\\x";
      escaped += HEX[byte >> 4];
      escaped += HEX[byte & 0x0F];
    }
  }
  return escaped;
}

std::string cutMark(const std::string& text) { return text.size() > QUOTED_TEXT_MAX ? "..." : ""; }

}  // namespace

std::string quotedText(const std::string& text) {
  return "\"" + escapedStart(text) + "\"" + cutMark(text);
}

std::string escapedText(const std::string& text) { return escapedStart(text) + cutMark(text); }

void warn(const std::string& message) {
  std::string line = message;
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';  // one line, as a fatal report
  }
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace velmora
