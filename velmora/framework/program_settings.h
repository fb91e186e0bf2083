// The virtual screen size, the display and player settings from res/settings.ini, and the first
// screen.
#pragma once
#include <memory>
#include <string>

#include "framework/view.h"

namespace velmora {

class TProgramSettings {
 public:
  TProgramSettings() = delete;

  // The virtual screen in which every screen draws and every mouse position is given.
  static constexpr int GFX_WIDTH = 800;
  static constexpr int GFX_HEIGHT = 600;

  static int GFX_WIDTH_NATIVE;   // display size in pixels
  static int GFX_HEIGHT_NATIVE;
  static bool GFX_WINDOWED;      // false: full screen
  static std::string PLAYERNAME; // stored with each saved score
  static std::shared_ptr<TView> startview;
};

// Where the settings live, relative to the working directory.
inline constexpr const char* SETTINGS_FILE = "res/settings.ini";

// Read the settings file into the globals. Only a first element named "program" is taken.
// A missing or unreadable file, or one that leaves no usable display size, gives an 800 x 600
// window (with an empty player name unless the file named one).
void loadProgramSettings(const std::string& path);

}  // namespace velmora
