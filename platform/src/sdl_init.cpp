// Starting SDL's subsystems on demand.
#include <string>

#include "internal.h"
#include "platform/error.h"

namespace platform::internal {

void EnsureSdl(uint32_t flags, const char* failure) {
  if ((SDL_WasInit(flags) & flags) == flags) return;
  // One close request is one terminate event: the window's close event alone, no extra quit.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(flags) != 0) {
    Fatal(std::string(failure) + ": " + SDL_GetError());
  }
  if (flags & SDL_INIT_VIDEO) SetUpVideo();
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
