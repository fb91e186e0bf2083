// Paths that data files name (level files, maps, includes, pictures) are opened only inside the
// game's folder: relative, with no ".." segment, "\" counting as "/". A shared level file can
// then never make the game read anything outside its own folder.
#pragma once
#include <string>

namespace velmora {

bool isGamePath(const std::string& path);

}  // namespace velmora
