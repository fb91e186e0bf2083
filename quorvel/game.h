// The program body: start-up, the outer loop (menu, then a level) and one frame of a level.
#pragma once
#include <functional>

namespace quorvel {

// Everything the program does: start-up, then menus and levels until the player ends the game
// or closes the window. Returns the exit status.
int RunGame();

// Loads the pictures and fonts, reads Config.cfg, opens the display and seeds the random numbers.
// A missing or broken picture, a missing font file or a display size from Config.cfg that cannot
// be opened ends the program with a message naming the file; a font file that cannot be loaded
// leaves the built-in font in use.
void StartUp();

// Runs the loaded level frame by frame until the window closes, the lives run out or the player
// leaves it; then the game-over screen when the lives ran out.
void PlayLevel();

// One frame of a running level, paced by the frame timer.
void LevelFrame();

// The world's share of an unpaused level frame: enemies, towers, shots and waves move, the camera
// follows its keys, and a click builds (drawing only the cell cursor).
void UpdateLevel();

// Every frame loop of the game (menu, level, game over) starts its frame here: a press or key that
// no button, build or key of the previous frame took is dropped, so it cannot act later on
// whatever the pointer or the page has moved on to.
void StartFrame();

// Waits for the frame timer's next tick; every loop of the game ends its frame here.
void WaitFrame();

// Called after every frame's wait (menu, level and game-over frames alike); empty by default.
// Tests drive the game through it with real input events.
void SetFrameObserver(std::function<void()> observer);

}  // namespace quorvel
