// Loading the game's pictures: a picture that cannot be loaded ends the program at once with
// one line naming the file, instead of at its first drawing.
#pragma once
#include <string>

#include "platform/image.h"

namespace velmora {

// Loaded with the default flags, its handle at the top-left corner.
platform::Image loadPicture(const std::string& path);
// The same with the handle at the picture's centre.
platform::Image loadCentredPicture(const std::string& path);

}  // namespace velmora
