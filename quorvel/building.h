// Building and camera: the cell cursor and building (ControlBauen), the tower drop-down
// (BauMenue), the camera keys (ScrollMap) and the drawing of the cell grid (DrawMap).
#pragma once

namespace quorvel {

// The screen rows 0..124 belong to the display bar; building happens below it.
inline constexpr int kBarBottom = 125;

void ControlBauen();
void BauMenue();
void ScrollMap();
void DrawMap();

}  // namespace quorvel
