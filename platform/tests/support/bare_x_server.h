// A bare X server for a test: Xvfb with no window manager, on a display number it finds free
// itself. The test looks at the screen and moves and clicks the real pointer through the server
// (XTEST), as a player's eye and hand would.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "child_process.h"

struct _XDisplay;

namespace xvfbtest {

// What the screen shows, 0xRRGGBB per pixel.
struct ScreenShot {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

// The leak check (sanitizer builds) passes over what this thread allocates while `on`: the
// libraries SDL loads for a real screen (Mesa's GL driver, D-Bus) keep memory they never free, and
// SDL unloads them when its video stops, so that the report could not even name them.
void IgnoreLeaks(bool on);

// A rectangle in screen pixels.
struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

class BareXServer {
 public:
  BareXServer() = default;
  ~BareXServer() { Stop(); }
  BareXServer(const BareXServer&) = delete;
  BareXServer& operator=(const BareXServer&) = delete;

  // Starts Xvfb with one screen of width x height at 24 bits and connects to it; false with the
  // reason when it does not answer within a few seconds (not installed, cannot start).
  // `options` go to Xvfb as well (for example {"-extension", "GLX"}: a server without GLX).
  bool Start(int width, int height, std::string& why,
             const std::vector<std::string>& options = {});
  void Stop();
  // ":N", the value for DISPLAY.
  const std::string& Display() const { return display_; }
  // Makes `launch` show on this server: DISPLAY names it, and SDL_VIDEODRIVER and
  // WAYLAND_DISPLAY are dropped so that SDL looks for it. Under the leak check, the memory the
  // X session's libraries keep for good is passed over.
  void ShowOnIt(Launch& launch) const;

  // The whole screen.
  ScreenShot Grab() const;
  // Moves the pointer to screen pixel (x, y); the server has taken the move when this returns.
  void MovePointer(int x, int y) const;
  // A hand's click on a program in another process: `button` (1 left) down, about 80 ms later up
  // again; the server has taken both when this returns.
  void Click(int button = 1) const;
  // Presses / releases `button`; the server has taken it when these return.
  void Press(int button = 1) const;
  void Release(int button = 1) const;
  // Has the server release `button` `ms` from now, while this returns at once: a hand that lets
  // go while the program goes on.
  void ReleaseAfter(int ms, int button = 1) const;
  // Presses and releases the key X names `keysym` ("Escape", "a", ...).
  void TapKey(const std::string& keysym) const;
  // Where the shown top-level window titled exactly `title` is on the screen; false while the
  // server has none.
  bool WindowBox(const std::string& title, Box& box) const;

 private:
  ChildProcess server_;
  std::string display_;
  _XDisplay* x_ = nullptr;
};

}  // namespace xvfbtest
