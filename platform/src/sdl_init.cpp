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
}

}  // namespace platform::internal
