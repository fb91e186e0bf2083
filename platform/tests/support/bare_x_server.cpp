/*
 * Runs a private Xvfb server for GUI tests, connects to it with Xlib, and drives it as a user
 * would. Start launches the server, reads the display number it reports through a pipe, and opens
 * a connection that must offer XTEST. Every later method uses that one connection: Grab turns the
 * root window into 0xRRGGBB pixels, the input methods fake pointer, button and key events, and
 * WindowBox finds a viewable top-level window by title. Stop closes the connection and ends the
 * server, and Start calls it first so a server can be started again.
 */
#include "bare_x_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace xvfbtest {
namespace {

// X errors (a window that went away while it was looked at) must not end the test.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Scales one colour field of a pixel to 0..255. It shifts the field down to its lowest mask bit
// and scales it by the field's maximum. For a mask of 0xF800 the shift is 11 and the maximum 31,
// so a field of 16 gives 16 × 255 / 31 = 131. An empty mask gives 0 and never enters the loop.
uint32_t Channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const unsigned long max = mask >> shift;
  return static_cast<uint32_t>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

// Under AddressSanitizer this switches off leak reporting for allocations made until it is
// switched on again; in other builds it does nothing.
void IgnoreLeaks(bool on) {
#if defined(__SANITIZE_ADDRESS__)
  if (on) __lsan_disable();
  else __lsan_enable();
#else
  (void)on;
#endif
}

bool BareXServer::Start(int width, int height, std::string& why,
                        const std::vector<std::string>& options) {
  Stop();
  int ready[2];
  if (pipe(ready) != 0) {
    why = "no pipe";
    return false;
  }
  // The read end is closed on exec so the server does not inherit it. Only the write end is handed
  // over, as keepFd and by number on the command line.
  fcntl(ready[0], F_SETFD, FD_CLOEXEC);
  Launch launch;
  // NOTE: -displayfd makes the server take the first free display number and write it once it
  // accepts connections, so tests running side by side never meet on one display.
  launch.argv = {"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                 std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp",
                 "-noreset"};
  launch.argv.insert(launch.argv.end(), options.begin(), options.end());
  launch.keepFd = ready[1];
  const bool started = server_.Start(launch);
  // Closing the parent's copy of the write end lets read see end of file if the server exits
  // without writing, instead of waiting out the poll.
  close(ready[1]);
  std::string number;
  if (started) {
    pollfd p{ready[0], POLLIN, 0};
    // Reads until a newline arrives. Each poll waits up to 10 s, and reading stops at end of file
    // or on an error.
    while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
      char buffer[16];
      const ssize_t n = read(ready[0], buffer, sizeof buffer);
      if (n <= 0) break;
      number.append(buffer, static_cast<size_t>(n));
    }
  }
  close(ready[0]);
  if (number.find('\n') == std::string::npos) {
    int status = 0;
    // The reason tells a failed launch apart from a server that has already ended, with its
    // status, and from one that named no display in time.
    why = !started ? "Xvfb could not be started"
          : server_.Wait(0, status) ? "Xvfb ended with status " + std::to_string(status)
                                    : "Xvfb named no display within 10 s";
    server_.Stop(1000);
    return false;
  }
  display_ = ":" + number.substr(0, number.find('\n'));
  x_ = XOpenDisplay(display_.c_str());
  int event = 0, error = 0, major = 0, minor = 0;
  // XTEST is required because every input method fakes its events through it.
  if (!x_ || !XTestQueryExtension(x_, &event, &error, &major, &minor)) {
    why = x_ ? "Xvfb has no XTEST" : "Xvfb on " + display_ + " does not answer";
    Stop();
    return false;
  }
  return true;
}

void BareXServer::ShowOnIt(Launch& launch) const {
  // Sets DISPLAY to this server and removes the variables that could send the launched program's
  // window to some other video driver or to Wayland.
  launch.setEnv.emplace_back("DISPLAY", display_);
#if defined(__SANITIZE_ADDRESS__)
  launch.setEnv.emplace_back("LSAN_OPTIONS", "print_suppressions=0:suppressions=" XVFB_LSAN_SUPPRESSIONS);
#endif
  launch.unsetEnv.push_back("SDL_VIDEODRIVER");
  launch.unsetEnv.push_back("WAYLAND_DISPLAY");
}

void BareXServer::Stop() {
  // The connection is closed before the server is stopped, which gets up to 3000 ms.
  if (x_) XCloseDisplay(x_);
  x_ = nullptr;
  server_.Stop(3000);
  display_.clear();
}

// If the image cannot be taken, the shot comes back with zero size and no pixels.
ScreenShot BareXServer::Grab() const {
  ScreenShot shot;
  const Window root = DefaultRootWindow(x_);
  XWindowAttributes screen{};
  XGetWindowAttributes(x_, root, &screen);
  XImage* image = XGetImage(x_, root, 0, 0, static_cast<unsigned>(screen.width),
                            static_cast<unsigned>(screen.height), AllPlanes, ZPixmap);
  if (!image) return shot;
  shot.width = screen.width;
  shot.height = screen.height;
  shot.rgb.resize(static_cast<size_t>(shot.width) * shot.height);
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      // Each pixel is packed as 0xRRGGBB from the image's own colour masks, whatever the visual's
      // layout.
      shot.rgb[static_cast<size_t>(y) * shot.width + x] = Channel(pixel, image->red_mask) << 16 |
                                                         Channel(pixel, image->green_mask) << 8 |
                                                         Channel(pixel, image->blue_mask);
    }
  }
  XDestroyImage(image);
  return shot;
}

void BareXServer::MovePointer(int x, int y) const {
  // A screen of -1 means the current screen. XSync makes the server handle the motion before this
  // returns.
  XTestFakeMotionEvent(x_, -1, x, y, CurrentTime);
  XSync(x_, False);
}

void BareXServer::Click(int button) const {
  Press(button);
  // The button is held for 80 ms between press and release.
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  Release(button);
}

void BareXServer::Press(int button) const {
  XTestFakeButtonEvent(x_, static_cast<unsigned>(button), True, CurrentTime);
  XSync(x_, False);
}

void BareXServer::Release(int button) const {
  XTestFakeButtonEvent(x_, static_cast<unsigned>(button), False, CurrentTime);
  XSync(x_, False);
}

void BareXServer::ReleaseAfter(int ms, int button) const {
  // NOTE: XTEST's delay holds back this connection's requests only, not the program's.
  XTestFakeButtonEvent(x_, static_cast<unsigned>(button), False, static_cast<unsigned long>(ms));
  XFlush(x_);
}

void BareXServer::TapKey(const std::string& keysym) const {
  // The key is named by its keysym string and then pressed and released straight away.
  const KeyCode key = XKeysymToKeycode(x_, XStringToKeysym(keysym.c_str()));
  XTestFakeKeyEvent(x_, key, True, CurrentTime);
  XTestFakeKeyEvent(x_, key, False, CurrentTime);
  XSync(x_, False);
}

bool BareXServer::WindowBox(const std::string& title, Box& box) const {
  // The first XSync sends the errors of earlier requests to the previous handler. The second one,
  // before the handler is put back, makes sure errors from these queries arrive while they are
  // ignored.
  XSync(x_, False);
  auto* const previous = XSetErrorHandler(IgnoreXError);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  bool found = false;
  // Only direct children of the root are searched, so the box is relative to the root. The first
  // child whose name matches and that is viewable wins.
  if (XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) {
      char* name = nullptr;
      XWindowAttributes a{};
      if (XFetchName(x_, children[i], &name) && name) {
        found = title == name && XGetWindowAttributes(x_, children[i], &a) &&
                a.map_state == IsViewable;
        XFree(name);
      }
      if (found) box = Box{a.x, a.y, a.width, a.height};
    }
    if (children) XFree(children);
  }
  XSync(x_, False);
  XSetErrorHandler(previous);
  return found;
}

}  // namespace xvfbtest
