// A display opened as the game opens it, for tests and benchmarks that draw game objects outside
// a running game. No test framework here: the benchmark includes it too.
#pragma once
#include "framework/graphics_manager.h"
#include "framework/program_settings.h"
#include "platform/display.h"
#include "platform/draw.h"

namespace velmora {

// Opens width x height (depth 0 a window, else full screen) with the 800 x 600 area scaled,
// centred and clipped to it, and alpha blending set.
inline void OpenGameDisplay(int width, int height, int depth = 0) {
  TProgramSettings::GFX_WIDTH_NATIVE = width;
  TProgramSettings::GFX_HEIGHT_NATIVE = height;
  TProgramSettings::GFX_WINDOWED = depth == 0;
  platform::OpenDisplay(width, height, depth);
  TGraphicsManager graphics;
  graphics.recalcResolution();
  platform::SetBlend(platform::ALPHABLEND);
}

}  // namespace velmora
