// Starting SDL's subsystems on demand, and SDL's video on a screen.
#include <cstdlib>
#include <string>

#include "internal.h"
#include "platform/error.h"

namespace platform::internal {
namespace {

// The display's own driver asked for by name, whatever SDL_VIDEODRIVER says; true once SDL's
// video runs on it, else false with SDL's reason in `why`.
bool StartDriverByName(const char* driver, std::string& why) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_OVERRIDE);
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!started) why = SDL_GetError();
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  return started;
}

}  // namespace

void EnsureSdl(uint32_t flags, const char* failure) {
  if ((SDL_WasInit(flags) & flags) == flags) return;
  // One close request is one terminate event: the window's close event alone, no extra quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(flags) != 0) {
    Fatal(std::string(failure) + ": " + SDL_GetError());
  }
  if (flags & SDL_INIT_VIDEO) SetUpVideo();
}

// NOTE: SDL tries each of its drivers once, in its own order, and keeps no reason: an X server
// that did not take the connection at that moment (one still starting, or busy) is passed over
// for a stand-in that shows nothing. The display's own driver is then asked for by name: it is
// used when it starts, and its reason goes into the line when it does not.
bool StartVideoOnAScreen(std::string& reason) {
  // A copy: asking by name changes the hint it may point into. Empty asks for nothing, as in SDL.
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const std::string asked = hint ? hint : "";
  const char* requested = asked.empty() ? nullptr : asked.c_str();
  std::string failure;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!IsStandInVideoDriver(driver) || VideoDriverAskedFor(driver, requested)) return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  } else {
    failure = SDL_GetError();
  }
  const struct {
    const char* variable;
    const char* driver;
    const char* kind;
  } displays[] = {{"DISPLAY", "x11", "X display"},
                  {"WAYLAND_DISPLAY", "wayland", "Wayland display"}};
  reason.clear();
  for (const auto& d : displays) {
    const char* name = std::getenv(d.variable);
    if (!name || !*name) continue;
    if (requested && !VideoDriverAskedFor(d.driver, requested)) continue;
    std::string why;
    if (StartDriverByName(d.driver, why)) return true;
    if (!reason.empty()) reason += "; ";
    reason += "the " + std::string(d.kind) + " \"" + name + "\" could not be reached (" + why + ")";
  }
  if (reason.empty()) {
    reason = requested ? "the video driver \"" + std::string(requested) + "\" could not be used"
                       : "DISPLAY is not set and no video device could be used";
    if (!failure.empty()) reason += " (" + failure + ")";
  }
  return false;
}

void SetUpVideo() {
  // NOTE: on X11, SDL shows the software renderer's picture through an OpenGL texture unless told
  // otherwise; without a graphics card that costs more than drawing the frame (an idle menu used
  // half a core, most of it in the software OpenGL's threads). X11's own shared-memory images show
  // the same pixels at a fraction of that. An SDL_FRAMEBUFFER_ACCELERATION setting still wins.
  const char* video = SDL_GetCurrentVideoDriver();
  if (!video || std::string(video) != "x11") return;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  EndWhenTheXDisplayIsLost();
}

}  // namespace platform::internal
