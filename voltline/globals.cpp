// Definition of the shared state declared in globals.h, and its reset.
#include "globals.h"

#include "game_map.h"
#include "gui.h"
#include "towers.h"

namespace voltline {

TGlobals Globals;

void CreateGlobals() {
  // A channel is only a handle: the music it plays has to be stopped before it is dropped.
  if (Globals.MusicChannel) platform::StopChannel(Globals.MusicChannel);
  Globals = TGlobals();
}

}  // namespace voltline
