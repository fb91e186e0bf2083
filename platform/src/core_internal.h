// Shared between the core modules (events, input, testing); games never include it.
#pragma once
#include <SDL.h>

namespace platform::internal {

// keymap.cpp: SDL key codes <-> the platform's virtual-key numbers.
int VirtualKeyFromSdl(SDL_Keycode key);  // 0 when the key has no number
// The SDL key and scancode that produce `virtualKey`; false when none does.
bool SdlKeyFromVirtual(int virtualKey, SDL_Keycode& key, SDL_Scancode& scancode);
// SDL numbers buttons 1 left, 2 middle, 3 right; the platform 1 left, 2 right, 3 middle.
int ButtonFromSdl(int sdlButton);
int SdlButtonFromPlatform(int button);
int ModsFromSdl(Uint16 sdlMods);

// events.cpp: drop every hook but the platform's own and forget user event ids.
void ResetHookChain();
// events.cpp: throw away pending SDL events without running them through the chain.
void DiscardSystemEvents();

// events.cpp: true while pending events are being run through the chain (inside a hook).
bool PumpingSystemEvents();

// input.cpp: a flush made while events were being pumped clears again what the rest of that
// pump recorded: every hit, held state and character pending when the flush was asked for.
// Called by the pump once it is done.
void FinishFlushesMadeWhilePumping();

// input.cpp: forget every key, button, position, character and the close request.
void ClearPolledInput();
// input.cpp: add the polled-input hook if it is missing (tests of input without a display).
void EnsurePolledInputHookForTests();
// input.cpp: the hook chain was reset, so the polled-input hook is gone.
void ForgetPolledInputHook();

}  // namespace platform::internal
