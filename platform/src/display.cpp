// Display: the SDL window and renderer, clearing the viewport and presenting.
// Depends on SDL2 (video, render) and on events.cpp for the pump and the polled-input hook.
// The renderer is chosen in renderer_choice.cpp; drawing state lives in draw.cpp.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "internal.h"
#include "platform/display.h"
#include "platform/error.h"
#include "platform/testing.h"
#include "render_internal.h"

namespace platform {
namespace {

SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
// A closed display's bare window, kept while a mouse button pressed over it is held, so that
// its release still reaches SDL (held_buttons.cpp); never the display.
SDL_Window* g_keptWindow = nullptr;
Uint32 g_keptWindowId = 0;
Uint64 g_keptSince = 0;  // SDL ticks at the close
int g_width = 0, g_height = 0;  // as opened: the size games lay out in
int g_vsync = -1;  // vsync last set on the renderer; -1 unknown
std::string g_title;
uint8_t g_clsR = 0, g_clsG = 0, g_clsB = 0;

// SDL's own limit for a window's side; the game's size is refused beyond it in full screen too.
constexpr int kMaxSide = 16384;

const char* TitleText() { return g_title.empty() ? "Game" : g_title.c_str(); }

// NOTE: a full-screen window may only get its final size once the system has shown it, and
// then in another mode than asked for; the drawing transform follows what the renderer really
// covers, so the opened size always fills the screen.
void SyncOutputSize() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(g_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
  render::DrawState& s = render::g_state;
  if (w == s.outW && h == s.outH) return;
  s.outW = w;
  s.outH = h;
  render::UpdateViewTransform();
  render::FitTransformedBudget();  // the budget follows the screen
}

// Ends the display's renderer, its textures with it, leaving its window to the caller.
void DestroyRenderer() {
  if (g_renderer) SDL_DestroyRenderer(g_renderer);  // takes its textures with it
  g_renderer = nullptr;
  g_width = g_height = 0;
  // NOTE: a new generation makes every cached texture stale without touching the dead pointers.
  ++render::g_rendererGeneration;
  render::ForgetCopiesOfOldRenderers();
}

void Destroy() {
  DestroyRenderer();
  if (g_window) SDL_DestroyWindow(g_window);
  g_window = nullptr;
}

// Closes the display, if one is open. With a mouse button held over it its window is kept, bare,
// for the next display to open to wait on (or for the program's end to drop).
void CloseWindow(bool keepForHeldButtons) {
  if (!g_window) {
    if (g_renderer) Destroy();
    return;
  }
  if (!keepForHeldButtons || !internal::ButtonsHeld()) {
    Destroy();
    return;
  }
  DestroyRenderer();
  g_keptWindow = g_window;
  g_keptWindowId = SDL_GetWindowID(g_window);
  g_keptSince = SDL_GetTicks64();
  g_window = nullptr;
}

// The kept window; nullptr when there is none, or when SDL's video ended since (as tests end it),
// which destroys SDL's windows itself.
SDL_Window* KeptWindow() {
  if (g_keptWindow &&
      (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetWindowFromID(g_keptWindowId) != g_keptWindow)) {
    g_keptWindow = nullptr;
  }
  return g_keptWindow;
}

// Drops the kept window, if there is one; `letHeldButtonsUp`: first waits for the buttons held
// over it, for a display that opens after it.
void DropKeptWindow(bool letHeldButtonsUp) {
  SDL_Window* const kept = KeptWindow();
  if (!kept) return;
  if (letHeldButtonsUp) internal::LetHeldButtonsUp(g_keptSince);
  SDL_DestroyWindow(kept);
  g_keptWindow = nullptr;
}

// SDL falls back to a driver without a screen (off-screen, dummy) when it reaches no display,
// and the game would then run unseen. Those stand-ins serve only when asked for by name in
// SDL_VIDEODRIVER, as the tests do; otherwise the program ends saying which display it could
// not reach and why.
void StartVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return;
  internal::EnsureSdl(SDL_INIT_EVENTS);
  // NOTE: before SDL's video, so the probe's SDL starts its own on its own connection.
  internal::StartRendererProbe();
  std::string reason;
  if (!internal::StartVideoOnAScreen(reason)) Fatal("No display to open: " + reason);
  internal::SetUpVideo();
}

// The mode closest to width x height at least that large on display `index`, or else the
// desktop's mode: drawing is scaled to whichever mode the screen shows.
bool FullScreenMode(int index, int width, int height, int hz, SDL_DisplayMode& mode) {
  SDL_DisplayMode want{};
  want.w = width;
  want.h = height;
  want.refresh_rate = hz;
  return SDL_GetClosestDisplayMode(index, &want, &mode) ||
         SDL_GetDesktopDisplayMode(index, &mode) == 0;
}

}  // namespace

namespace internal {
SDL_Window* Window() { return g_window; }
SDL_Renderer* Renderer() { return g_renderer; }

bool FromTheDisplay(Uint32 windowId) {
  return windowId == 0 || (g_window && SDL_GetWindowID(g_window) == windowId);
}

void WindowToDisplay(int& x, int& y) {
  if (!g_window) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(g_window, &w, &h);
  // Floor, so that a pointer left of or above the window stays outside the display.
  if (w > 0 && w != g_width) x = static_cast<int>(std::floor(static_cast<double>(x) * g_width / w));
  if (h > 0 && h != g_height) {
    y = static_cast<int>(std::floor(static_cast<double>(y) * g_height / h));
  }
}

bool IsStandInVideoDriver(const char* driver) {
  return driver && (SDL_strcasecmp(driver, "dummy") == 0 ||
                    SDL_strcasecmp(driver, "offscreen") == 0 ||
                    SDL_strcasecmp(driver, "evdev") == 0);
}

std::vector<std::string> ListedDrivers(const char* requested) {
  std::vector<std::string> names;
  if (!requested) return names;
  // SDL_VIDEODRIVER may name several drivers, separated by commas.
  const std::string list = requested;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = std::min(list.find(',', start), list.size());
    names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

bool VideoDriverAskedFor(const char* driver, const char* requested) {
  if (!driver) return false;
  for (const std::string& name : ListedDrivers(requested)) {
    if (SDL_strcasecmp(name.c_str(), driver) == 0) return true;
  }
  return false;
}
}  // namespace internal

void SetAppTitle(const std::string& title) {
  g_title = title;
  if (g_window) SDL_SetWindowTitle(g_window, TitleText());
}

bool TryOpenDisplay(int width, int height, int depth, int hz, int flags, std::string& error) {
  (void)flags;
  CloseDisplay();
  KeptWindow();  // forgotten before SDL's video starts again, if it ended
  StartVideo();
  static bool atExitSet = false;
  if (!atExitSet) {
    atExitSet = true;
    // NOTE: registered after SDL was initialised, so it runs before any SDL_Quit at exit, and
    // pictures destroyed after it see a stale generation and leave their textures alone. A
    // program that ends is not kept waiting for buttons held over its window: no display comes
    // after it to hear their releases.
    std::atexit([] {
      CloseWindow(false);
      DropKeptWindow(false);
    });
  }
  if (width <= 0 || height <= 0) {
    error = "no size";
    return false;
  }
  if (width > kMaxSide || height > kMaxSide) {
    error = "larger than " + std::to_string(kMaxSide) + " pixels";
    return false;
  }
  const bool fullScreen = depth != 0;
  constexpr int kScreen = 0;  // windows open on the first screen
  SDL_DisplayMode mode{};
  if (fullScreen && !FullScreenMode(kScreen, width, height, hz, mode)) {
    error = "no full-screen mode: " + std::string(SDL_GetError());
    return false;
  }
  // NOTE: SDL reports a full-screen window at the mode's size at once, but it is the window
  // manager that makes it so; without one (a bare X server, a kiosk) the window keeps the size
  // it was made with and shows a corner of the picture. So it is made at the mode's size, in the
  // screen's top-left corner, where a switched mode shows it too.
  int x = SDL_WINDOWPOS_CENTERED_DISPLAY(kScreen), y = x, w = width, h = height;
  if (fullScreen) {
    SDL_Rect screen{};
    if (SDL_GetDisplayBounds(kScreen, &screen) == 0) {
      x = screen.x;
      y = screen.y;
    }
    w = mode.w;
    h = mode.h;
  }
  // NOTE: only a display that really opens waits for the buttons held over the last one.
  DropKeptWindow(true);
  g_window = SDL_CreateWindow(TitleText(), x, y, w, h,
                              (fullScreen ? SDL_WINDOW_FULLSCREEN : 0) | SDL_WINDOW_HIDDEN);
  if (!g_window) {
    error = SDL_GetError();
    return false;
  }
  if (fullScreen && SDL_SetWindowDisplayMode(g_window, &mode) != 0) {
    error = "no full-screen mode: " + std::string(SDL_GetError());
    Destroy();
    return false;
  }
  // NOTE: batching is on by default only when SDL picks the driver itself; we use nothing but the
  // render API, so it is safe with SDL_RENDER_DRIVER too.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  g_renderer = internal::MakeRenderer(g_window);
  if (!g_renderer) {
    error = "no renderer: " + std::string(SDL_GetError());
    Destroy();
    return false;
  }
  ++render::g_rendererGeneration;
  SDL_ShowWindow(g_window);
  // NOTE: the renderer learns the window's final size from its events; queue them now (the event
  // pump still sees them) so the first frame already covers a full screen.
  SDL_PumpEvents();
  g_width = width;
  g_height = height;
  g_vsync = -1;
  render::ResetDrawState(width, height, width, height);
  SyncOutputSize();
  SDL_SetRenderDrawBlendMode(g_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
  SDL_RenderClear(g_renderer);
  internal::InstallPolledInputHook();
  return true;
}

void OpenDisplay(int width, int height, int depth, int hz, int flags) {
  std::string error;
  if (!TryOpenDisplay(width, height, depth, hz, flags, error)) {
    Fatal("Cannot open a display of " + std::to_string(width) + " x " + std::to_string(height) +
          ": " + error);
  }
}

void CloseDisplay() { CloseWindow(true); }

bool DisplayIsOpen() { return g_renderer != nullptr; }
int DisplayWidth() { return g_width; }
int DisplayHeight() { return g_height; }
int DisplayPixelWidth() { return g_renderer ? render::g_state.outW : 0; }
int DisplayPixelHeight() { return g_renderer ? render::g_state.outH : 0; }

void SetClsColor(int r, int g, int b) {
  g_clsR = static_cast<uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
  g_clsG = static_cast<uint8_t>(g < 0 ? 0 : g > 255 ? 255 : g);
  g_clsB = static_cast<uint8_t>(b < 0 ? 0 : b > 255 ? 255 : b);
}

void GetClsColor(int& r, int& g, int& b) {
  r = g_clsR;
  g = g_clsG;
  b = g_clsB;
}

void Cls() {
  if (!g_renderer) return;
  SyncOutputSize();
  // NOTE: SDL_RenderClear ignores the clip rect; a fill with blending off honours the viewport.
  const SDL_Rect& clip = render::g_state.clip;
  if (clip.w <= 0 || clip.h <= 0) return;
  if (render::FillOwn(g_renderer, &clip, 1, SDL_Color{g_clsR, g_clsG, g_clsB, 255}, false)) return;
  SDL_SetRenderDrawBlendMode(g_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(g_renderer, g_clsR, g_clsG, g_clsB, 255);
  SDL_RenderFillRect(g_renderer, &clip);
}

void Flip(bool vsync) {
  // On the manual clock the test paces the frames: waiting for a (simulated) refresh would only
  // make scripted play slow.
  if (testing::ManualClock()) vsync = false;
  if (g_renderer) {
    if (g_vsync != static_cast<int>(vsync)) {
      // NOTE: a renderer that cannot wait for the screen's refresh, as SDL's software renderer,
      // has SDL wait out the display mode's refresh interval (60 Hz when unknown) at each
      // present instead, so a frame that asks for vsync never spins.
      SDL_RenderSetVSync(g_renderer, vsync ? 1 : 0);  // unsupported: ignored
      g_vsync = vsync;
    }
    SDL_RenderPresent(g_renderer);
  }
  internal::PumpSystemEvents();
  if (g_renderer) SyncOutputSize();
}

}  // namespace platform
