#include "sprite.h"

#include <string>

#include "platform/error.h"
#include "platform/stream.h"

namespace voltline {

void DrawFrame(const platform::Image& image, double x, double y, int frame) {
  // A sheet that failed to load is reported by the platform when drawn.
  if (image && (frame < 0 || frame >= image.Frames())) {
    platform::Fatal(platform::MapPath(image.Path()) + ": frame " + std::to_string(frame) +
                    " outside the picture's " + std::to_string(image.Frames()) + " frames");
  }
  platform::DrawImage(image, x, y, frame);
}

}  // namespace voltline
