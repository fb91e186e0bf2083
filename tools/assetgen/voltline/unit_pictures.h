// Sprite sheets of voltline's six unit kinds: 64 x 64 frames, eight directions per walk phase
// (frame 0 down-left, 2 up-left, 4 up-right, 6 down-right, odd frames in between), walk phase
// p at frames 8p to 8p + 7. The unit stands on the frame's point (32, 32).
#pragma once
#include <string>

#include "assetgen.h"

namespace voltgen {

// Heading on the ground plane (degrees, world x toward the lower right of the screen) that
// unit frame `direction` (0 to 7) shows.
double UnitFrameHeading(int direction);

// `name` is one of tank, robot, air1, air2, air3, jeep; `frames` is 8 or 32.
assetgen::Bitmap DrawUnitSheet(const std::string& name, int frames);

}  // namespace voltgen
