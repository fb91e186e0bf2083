// Shared between the platform's own modules; games never include it.
#pragma once
#include <SDL.h>

#include <cstdint>

namespace platform::internal {

// Initialise the SDL subsystems `flags` once (SDL_InitSubSystem); safe to call repeatedly.
void EnsureSdl(uint32_t flags);

// events.cpp: add the polled-input hook (priority 0) to the chain the first time only.
void InstallPolledInputHook();
// events.cpp: translate pending SDL events into platform events and run each through the chain.
// Guarded: a call made while events are being processed returns at once.
void PumpSystemEvents();

// display.cpp: the current window and renderer, nullptr without a display.
SDL_Window* Window();
SDL_Renderer* Renderer();

}  // namespace platform::internal
