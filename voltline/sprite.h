// Drawing one frame of a sprite sheet, with the frame checked against the sheet.
#pragma once
#include "platform/image.h"

namespace voltline {

// Draws frame `frame` of `image` at (x, y). A frame the sheet does not have ends the program with
// a message naming the sheet instead of reading outside it.
void DrawFrame(const platform::Image& image, double x, double y, int frame);

}  // namespace voltline
