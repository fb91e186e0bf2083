// Mouse buttons held while the window they were pressed over goes away.
#include "internal.h"

namespace platform::internal {
namespace {
void (*g_onHeldButtonWait)() = nullptr;
}  // namespace

void OnHeldButtonWait(void (*call)()) { g_onHeldButtonWait = call; }

bool ButtonsHeld() {
  // Asked before pumping: a release the system reports has then reached SDL's queue too.
  const Uint32 reallyHeld = SDL_GetGlobalMouseState(nullptr, nullptr);
  SDL_PumpEvents();
  return (SDL_GetMouseState(nullptr, nullptr) & reallyHeld) != 0;
}

// NOTE: X hands a button's release to the window that got its press. Once that window is gone the
// release reaches nobody, SDL goes on counting the button as held and passes over its next press
// as no change: the player's first click on the new display would not be heard. So a display
// closed with a button held keeps its bare window, and the next display to open first waits until
// the buttons held over it are up, as SDL sees them come up there. A player who holds on longer
// than this is not kept waiting for ever.
void LetHeldButtonsUp(Uint64 since) {
  constexpr Uint64 kLongestWaitMs = 2000;
  bool waited = false;
  for (;;) {
    if (!ButtonsHeld()) return;
    if (!waited) {
      waited = true;
      if (g_onHeldButtonWait) g_onHeldButtonWait();
    }
    if (SDL_GetTicks64() - since >= kLongestWaitMs) return;
    SDL_Delay(1);
  }
}

}  // namespace platform::internal
