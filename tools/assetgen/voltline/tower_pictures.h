// Sprite sheets of voltline's three towers and their panel buttons. A tower frame is drawn
// 17 pixels above its tile: the tower stands on (32, 49) of the frame, its centre is (32, 42)
// and the tesla coil's tip (32, 16).
#pragma once
#include <string>

#include "assetgen.h"

namespace voltgen {

// Screen angle (degrees, counter-clockwise from right) that gun frame `frame` points to: the
// middle of the 45-degree sector the game shows that frame for.
double GunFrameAngle(int frame);

// `name` is guntower, shocktower or teslatower; `frames` 8 for the turning gun, else 1.
assetgen::Bitmap DrawTowerSheet(const std::string& name, int frames);
// 64 x 64 panel button; the top-right corner stays calm for the hotkey letter.
assetgen::Bitmap DrawTowerButton(const std::string& name);

}  // namespace voltgen
