// The virtual display's scale and offsets, worked out whenever the display opens.
#include "framework/graphics_manager.h"

#include <algorithm>
#include <string>

#include "framework/program_settings.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/error.h"
#include "platform/math.h"

namespace velmora {

// Example: a native 1280 x 720 display with an 800 x 600 game gives sx = 1.6 and sy = 1.2, so
// scale = 1.2. The virtual resolution is then 1066.67 x 600 and the offset is (133.33, 0), which
// puts vertical bars on either side.
void TGraphicsManager::recalcResolution() {
  const float w = static_cast<float>(TProgramSettings::GFX_WIDTH_NATIVE);
  const float h = static_cast<float>(TProgramSettings::GFX_HEIGHT_NATIVE);
  const float sx = w / static_cast<float>(TProgramSettings::GFX_WIDTH);
  const float sy = h / static_cast<float>(TProgramSettings::GFX_HEIGHT);
  // The smaller factor is taken so that the whole 800 x 600 area fits on both axes.
  scale = std::min(sx, sy);
  virtualResolution = {w / scale, h / scale};
  platform::SetVirtualResolution(virtualResolution[0], virtualResolution[1]);
  // The offset is clamped to 0 on an axis where the virtual resolution is not wider than the game
  // area.
  resolutionOffset = {
      std::max(0.0f, virtualResolution[0] - static_cast<float>(TProgramSettings::GFX_WIDTH)) / 2,
      std::max(0.0f, virtualResolution[1] - static_cast<float>(TProgramSettings::GFX_HEIGHT)) / 2};
  platform::SetOrigin(resolutionOffset[0], resolutionOffset[1]);
  platform::SetViewport(platform::ToInt(resolutionOffset[0]), platform::ToInt(resolutionOffset[1]),
                        TProgramSettings::GFX_WIDTH, TProgramSettings::GFX_HEIGHT);
}

void TGraphicsManager::onStart() {
  const int width = TProgramSettings::GFX_WIDTH_NATIVE;
  const int height = TProgramSettings::GFX_HEIGHT_NATIVE;
  const bool windowed = TProgramSettings::GFX_WINDOWED;
  std::string error;
  // If the display cannot be opened, the program ends with one line that names the settings file,
  // the mode and the size it asked for, followed by the platform's reason.
  if (!platform::TryOpenDisplay(width, height, windowed ? 0 : -1, 60, 0, error)) {
    // The size comes from the settings: the line says where to change it.
    const std::string what = std::string("cannot open a ") + (windowed ? "window" : "full screen") +
                             " of " + std::to_string(width) + " x " + std::to_string(height);
    platform::Fatal(platform::FileError(SETTINGS_FILE, what, error));
  }
  recalcResolution();
}

void TGraphicsManager::startRendering() { platform::Cls(); }

void TGraphicsManager::finishRendering() { platform::Flip(true); }

void TGraphicsManager::onStop() {}

}  // namespace velmora
