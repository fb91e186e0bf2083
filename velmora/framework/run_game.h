// The program's main body: makes the game's type-level globals in their fixed order, then runs
// the program manager until the player ends the game.
#pragma once

namespace velmora {

// Returns the exit status, 0.
int RunGame();

}  // namespace velmora
