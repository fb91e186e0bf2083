// Keeps the sound library under SDL's ALSA driver off the terminal: as SDL looks for a device it
// writes its complaints there (nine lines on a machine without a sound card), where a game prints
// nothing, and a missing sound card only means silence.
#include <dlfcn.h>

#include "sound_internal.h"

namespace platform::internal {
namespace {

// libasound's, by their C signatures: its header is not ours to include.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void Unsaid(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietenAudioLibraries() {
  static bool done = false;
  if (done) return;
  done = true;
  // NOTE: kept loaded for good, as SDL's ALSA driver loads the same library: the handler has to
  // outlive any unloading by SDL.
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return;
  if (const auto set =
          reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(Unsaid);
  }
}

}  // namespace platform::internal
