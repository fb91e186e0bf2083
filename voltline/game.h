// The game shell: start-up, the input sample, one frame of the main loop over the four game
// states, the menu, victory and defeat screens, the menu button events and the music rotation.
#pragma once

namespace voltline {

// The whole program: start-up, then frames until the game ends. Returns the exit code.
int RunGame();

// Start-up from a fresh state: the globals and kind tables, then InitGame.
void StartGame();
// Opens the window and loads every data file, picture, font and piece of music.
void InitGame();

// One pass of the main loop; false when the program is to end.
bool RunFrame();

// The frame's input sample. A press, key or typed character that the previous frame left unread
// is dropped first, so it cannot act later on another screen.
void ReadInput();
void UpdateGame();
void RenderGame();
// The menu for one frame; asks the program to end at once on Escape or a close request.
void UpdateMenu();
void ShowVictory();
void ShowDefeat();
// Restarts the next track when the music channel has gone quiet.
void RotateMusic();

// Menu button events.
void StartLevel1();
void StartLevel2();
void StartLevel3();
void QuitGame();

}  // namespace voltline
