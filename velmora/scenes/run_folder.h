// The scenes' start: they load the game's pictures and levels from its built run folder, so they
// enter it first and can be started from anywhere.
#pragma once
#include <unistd.h>

#include <cstdio>

namespace velmora_scenes {

// False, with a line on standard error, when the run folder cannot be entered.
inline bool EnterRunFolder() {
  if (chdir(VELMORA_RUN_DIR) == 0) return true;
  std::fprintf(stderr, "cannot enter the run folder %s\n", VELMORA_RUN_DIR);
  return false;
}

}  // namespace velmora_scenes
