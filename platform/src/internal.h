// Shared between the platform's own modules; games never include it.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::internal {

// Initialise the SDL subsystems `flags` once (SDL_InitSubSystem); safe to call repeatedly. A
// failure ends the program with "<failure>: <SDL's reason>".
void EnsureSdl(uint32_t flags, const char* failure = "SDL could not be started");
// SDL's video started on a screen: SDL's own choice of driver, or, where that is a stand-in not
// asked for in SDL_VIDEODRIVER (it passed a display over), the driver of a display the
// environment names (DISPLAY, WAYLAND_DISPLAY) asked for by name. False with the reason, naming
// each display tried, when none could be reached.
bool StartVideoOnAScreen(std::string& reason);
// Once SDL's video has started, however it was started: on X11 the software renderer's frames go
// to the window without OpenGL, and losing the display ends the game (EndWhenTheXDisplayIsLost).
void SetUpVideo();
// lost_display.cpp: the X display going away ends the game with one line, at once.
void EndWhenTheXDisplayIsLost();

// held_buttons.cpp: whether a mouse button SDL saw pressed over a window of ours is still held.
// Pumps SDL only: the events stay queued for the next PumpSystemEvents, as below.
bool ButtonsHeld();
// held_buttons.cpp: before a closed display's window goes, waits until the mouse buttons SDL saw
// pressed over it are released, so that SDL sees their releases; 2 s at most from `since` (SDL
// ticks, the display's close).
void LetHeldButtonsUp(Uint64 since);
// held_buttons.cpp, for tests: `call` runs each time LetHeldButtonsUp finds a button held and
// waits for it (nullptr: nothing runs).
void OnHeldButtonWait(void (*call)());

// events.cpp: add the polled-input hook (priority 0) to the chain the first time only.
void InstallPolledInputHook();
// events.cpp: translate pending SDL events into platform events and run each through the chain.
// Guarded: a call made while events are being processed returns at once.
void PumpSystemEvents();

// display.cpp: the current window and renderer, nullptr without a display.
SDL_Window* Window();
SDL_Renderer* Renderer();
// display.cpp: whether an event of SDL's window `windowId` is the display's: not one of a window
// it has left (as the window kept for held buttons); 0, an event of no window, is.
bool FromTheDisplay(Uint32 windowId);
// display.cpp: a point in window pixels to display units (the size the display was opened
// with); unchanged without a display or when the window has that size.
void WindowToDisplay(int& x, int& y);
// display.cpp: SDL's video drivers that show nothing (off-screen, dummy, evdev).
bool IsStandInVideoDriver(const char* driver);
// renderer_choice.cpp: asks a child process which renderer SDL would make and whether a graphics
// card draws its OpenGL, or, where SDL_RENDER_DRIVER or SDL's hint names a renderer, whether that
// one starts; called as video starts, before SDL's own, so the answer is ready by the time the
// window is. Nothing is asked when the software renderer is named or when SDL_VIDEODRIVER names
// only stand-in drivers.
void StartRendererProbe();
// renderer_choice.cpp: how many probes were started so far.
int RendererProbesMade();
// renderer_choice.cpp: the display's renderer for `window`, after the probe's answer: the one
// named where it started in the probe (else SDL's software renderer, with one line on stderr
// saying why), SDL's software renderer without a graphics card, SDL's default otherwise (or when
// nothing was asked).
SDL_Renderer* MakeRenderer(SDL_Window* window);
// renderer_choice.cpp: the renderer string of r's OpenGL context (glGetString(GL_RENDERER));
// empty when r does not draw with OpenGL.
std::string OpenGlRendererName(SDL_Renderer* r);
// renderer_choice.cpp: whether an OpenGL renderer string (glGetString(GL_RENDERER)) names a
// rasteriser that draws on the processor (Mesa's llvmpipe, softpipe, swrast).
bool NamesSoftwareRasteriser(const char* glRenderer);
// renderer_choice.cpp: whether the display trades the renderer SDL made, `renderer` (its name)
// drawing through an OpenGL that calls itself `glRenderer` (nullptr or empty for no OpenGL), for
// SDL's software renderer: only for OpenGL drawn by the processor, and never when the environment
// chose a renderer (`chosen`: SDL_RENDER_DRIVER or SDL's hint; nullptr or empty for none).
bool PreferSoftwareRenderer(const char* renderer, const char* glRenderer, const char* chosen);
// What the renderer asked about (SDL's default, or the one named) was in the probe: its name
// (empty: none could be made), its OpenGL's renderer string (empty without OpenGL), and why none
// could be made.
struct ProbedRenderer {
  std::string renderer;
  std::string glRenderer;
  std::string why;
};
// renderer_choice.cpp: whether the display makes SDL's software renderer straight away, never
// loading OpenGL, after the probe found `probed` (nullptr: it failed, died or did not answer in
// time): unless a renderer was chosen (`chosen` as above), wherever no graphics card was found.
bool SoftwareRendererAfterProbe(const ProbedRenderer* probed, const char* chosen);
// display.cpp: the names in `requested` (SDL_VIDEODRIVER: names separated by commas); none for
// nullptr.
std::vector<std::string> ListedDrivers(const char* requested);
// display.cpp: whether `requested` (SDL_VIDEODRIVER: names separated by commas) names `driver`.
bool VideoDriverAskedFor(const char* driver, const char* requested);

}  // namespace platform::internal
