// The X display going away while a game runs (a remote connection dropped, the server ended) ends
// the game with one line. Xlib's own handler ends the process through exit(), whose handlers
// close the display over the dead connection, and SDL then waits for its answer for ever at full
// speed. A loss that shows first as a write to the connection would end it at once, without a
// word, by the broken pipe's signal: with that signal ignored the write fails and Xlib reports the
// loss as any other.
#include <dlfcn.h>
#include <signal.h>

#include <cstdlib>
#include <string>

#include "internal.h"
#include "platform/error.h"

namespace platform::internal {
namespace {

// Xlib's, by their C signatures: its header is not ours to include.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

int DisplayLost(void*) {
  const char* name = std::getenv("DISPLAY");
  Fatal("The X display \"" + std::string(name ? name : "") + "\" went away; the game ends.");
  return 0;  // never reached: Fatal ends the program
}

}  // namespace

void EndWhenTheXDisplayIsLost() {
  // NOTE: only a libX11 that SDL has loaded already: the game never loads it for this alone.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return;
  // NOTE: only where nobody set the signal's handling (a game never does).
  struct sigaction current {};
  if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    signal(SIGPIPE, SIG_IGN);
  }
  if (const auto set = reinterpret_cast<SetIoErrorHandler>(dlsym(x11, "XSetIOErrorHandler"))) {
    set(DisplayLost);
  }
  dlclose(x11);  // SDL holds it loaded
}

}  // namespace platform::internal
