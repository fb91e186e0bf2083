// Loading the game's pictures: a picture that cannot be loaded ends the program at once with
// one line led by the file, "<file>: cannot load the picture: <reason>", wherever it is loaded,
// instead of at its first drawing.
#pragma once
#include <string>

#include "platform/image.h"

namespace velmora {

// The line for a picture that cannot be loaded. The file's name may come from a data file: it
// is shown escaped and cut as every text from one.
std::string pictureError(const std::string& path, const std::string& reason);

// Loaded with the default flags, its handle at the top-left corner.
platform::Image loadPicture(const std::string& path);
// The same with the handle at the picture's centre.
platform::Image loadCentredPicture(const std::string& path);

}  // namespace velmora
