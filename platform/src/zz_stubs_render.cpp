// Temporary stand-ins for the core modules (error, events) so the rendering modules link before
// those modules land. Weak: the real definitions win wherever both are linked.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "internal.h"
#include "platform/error.h"

namespace platform {

[[noreturn]] __attribute__((weak)) void Fatal(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::exit(1);
}

namespace internal {

__attribute__((weak)) void EnsureSdl(uint32_t flags) {
  if (SDL_WasInit(flags) != flags) SDL_InitSubSystem(flags);
}
__attribute__((weak)) void InstallPolledInputHook() {}
__attribute__((weak)) void PumpSystemEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
}

}  // namespace internal
}  // namespace platform
