// Fatal errors and the debug log.
// A fatal error prints one line to stderr and ends the process with exit status 1; the games
// never catch errors, so this is the single place where a broken data file ends the program.
#pragma once
#include <string>

namespace platform {

// Print "message" as one line to stderr and exit with status 1.
[[noreturn]] void Fatal(const std::string& message);

// The one form of a message about a file: "<file>: <reason>", or "<file>: <reason> (<detail>)"
// when a detail such as a loader's error is given; the file is named as it lies on disk (MapPath).
std::string FileError(const std::string& file, const std::string& reason,
                      const std::string& detail = "");

// Debug log: kept in memory for tests, never shown to the player.
void DebugLog(const std::string& message);

// The lines handed to DebugLog so far (tests read them).
const std::string& DebugLogText();

}  // namespace platform
