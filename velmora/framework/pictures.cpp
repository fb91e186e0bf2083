// Loading pictures or ending with a message naming them.
#include "framework/pictures.h"

#include "framework/messages.h"
#include "platform/error.h"
#include "platform/stream.h"

namespace velmora {

// Only the mapped path is escaped and cut; the platform's reason is appended as it stands.
std::string pictureError(const std::string& path, const std::string& reason) {
  return escapedText(platform::MapPath(path)) + ": cannot load the picture: " + reason;
}

platform::Image loadPicture(const std::string& path) {
  platform::Image image = platform::LoadImage(path);
  // Loading stops here on failure, so no caller ever receives an unloaded picture from this
  // function.
  if (!image) platform::Fatal(pictureError(path, image.Error()));
  return image;
}

platform::Image loadCentredPicture(const std::string& path) {
  platform::Image image = loadPicture(path);
  // The handle is moved after loading, so the centre comes from the loaded size.
  platform::MidHandleImage(image);
  return image;
}

}  // namespace velmora
