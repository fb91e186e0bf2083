// The virtual display: the 800 x 600 virtual screen scaled uniformly to fit the real display and
// centred in it, with bars where the display's shape is not 4:3.
#pragma once
#include <array>

namespace velmora {

class TGraphicsManager {
 public:
  // Single precision on purpose: the mouse conversion divides by exactly this value.
  float scale = 0;                               // display pixels per virtual unit
  std::array<float, 2> virtualResolution{0, 0};  // the whole display in virtual units
  std::array<float, 2> resolutionOffset{0, 0};   // top-left of the 800 x 600 area: the origin

  // Sets the platform's virtual resolution, origin and viewport from the display size.
  void recalcResolution();
  // Opens the display from the settings and sets up the virtual screen.
  void onStart();
  // Clears the 800 x 600 area.
  void startRendering();
  // Presents with vertical sync, the game's only frame pacing.
  void finishRendering();
  // The display stays open until the program ends.
  void onStop();
};

}  // namespace velmora
