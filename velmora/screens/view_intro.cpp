// The intro screen.
#include "screens/view_intro.h"

#include "framework/pictures.h"
#include "framework/program_manager.h"
#include "framework/program_settings.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "screens/view_level_selection.h"

namespace velmora {

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;

}  // namespace

// Loads the logo and starts a two-second fade-in from white. The clear colour is set to white too,
// so the screen around the logo matches the fade's colour.
void ViewIntro::onStart() {
  logo = loadCentredPicture("res/logo.png");
  fadeeffect = TViewFadeEffect::Create(TViewFadeEffect::FADEDIR_IN, 2000,
                                       TViewFadeEffect::FADECALC_LINEAR, WHITE);
  platform::SetClsColor(255, 255, 255);
}

void ViewIntro::onStop() {
  // Every later screen clears to black.
  platform::SetClsColor(0, 0, 0);
}

// A key press or mouse click during the intro swaps the current fade for a 500 ms fade-out. The
// shutdown flag makes later presses do nothing, so a second press cannot restart the fade. The
// event is always returned unchanged.
platform::Event* ViewIntro::onEvent(int, platform::Event* event, void*) {
  const bool pressed =
      event->id == platform::EVENT_KEYDOWN || event->id == platform::EVENT_MOUSEDOWN;
  if (pressed && !shutdown) {
    shutdown = true;
    fadeeffect = TViewFadeEffect::Create(TViewFadeEffect::FADEDIR_OUT, 500,
                                         TViewFadeEffect::FADECALC_LINEAR, WHITE);
  }
  return event;
}

// Runs a small state machine driven by the fade and the shutdown flag. A finished fade-in starts
// the two-second fade-out. A finished fade-out, whether the normal one or the cut-short one,
// switches to level selection. Once the fade is reset and the view is switched, later calls return
// at once.
void ViewIntro::onProcess(double dt) {
  if (!fadeeffect) return;
  if (!fadeeffect->isFinished()) {
    fadeeffect->process(dt);
    return;
  }
  fadeeffect.reset();
  if (shutdown) {
    TProgramManager::getInstance()->_setCurrentView(std::make_shared<ViewLevelSelection>());
    return;
  }
  shutdown = true;
  fadeeffect = TViewFadeEffect::Create(TViewFadeEffect::FADEDIR_OUT, 2000,
                                       TViewFadeEffect::FADECALC_LINEAR, WHITE);
}

void ViewIntro::onDraw() {
  platform::SetColor(255, 255, 255);
  // The logo's handle is at its centre, so this places it in the middle of the screen.
  platform::DrawImage(logo, TProgramSettings::GFX_WIDTH / 2.0, TProgramSettings::GFX_HEIGHT / 2.0);
  if (fadeeffect) fadeeffect->draw();
}

}  // namespace velmora
