// Fatal errors and the debug log.
#include "platform/error.h"

#include <cstdio>
#include <cstdlib>

#include "platform/stream.h"

namespace platform {

namespace {
std::string& LogText() {
  static std::string text;
  return text;
}
}  // namespace

void Fatal(const std::string& message) {
  std::string line = message;
  for (char& c : line) {
    if (c == '\n' || c == '\r') c = ' ';  // the report is always a single line
  }
  std::fflush(nullptr);  // keep whatever the game already wrote to its files
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  // NOTE: _Exit, not exit: static destructors must not run while the audio thread still mixes.
  std::_Exit(1);
}

std::string FileError(const std::string& file, const std::string& reason,
                      const std::string& detail) {
  std::string message = MapPath(file) + ": " + reason;
  if (!detail.empty()) message += " (" + detail + ")";
  return message;
}

void DebugLog(const std::string& message) {
  LogText() += message;
  LogText() += '\n';
}

const std::string& DebugLogText() { return LogText(); }

}  // namespace platform
