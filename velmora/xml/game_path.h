// Paths that data files name (level files, maps, includes, pictures) are opened only inside the
// game's folder: relative, with no ".." segment, "\" counting as "/". A shared level file can
// then never make the game read anything outside its own folder.
#pragma once
#include <string>

namespace velmora {

bool isGamePath(const std::string& path);

// Ends the program with one line naming dataFile when path is not a game path; `what` says what
// the path was meant to be, e.g. "level file".
void requireGamePath(const std::string& path, const std::string& dataFile, const std::string& what);

}  // namespace velmora
