// Menus and options: the text button, the menu loop with its pages (main, single player, level
// choice, options), the pause overlay and the game-over screen.
#pragma once
#include <cstdint>
#include <string>

namespace quorvel {

// Draws a text button centred on x with its hover box's bottom edge at y; 1 for a left press on
// it, 2 for a right press (the button is then not drawn this frame), else 0.
int32_t Text2(const std::string& Text, int32_t x, int32_t y);

// The menu loop; returns once a level has been loaded, "End Game" was chosen or the window closed.
void Menue();
void Mainmenue();
void Singlemenue();
void Levelauswahl();
void Optionmenue();

// One frame of the pause overlay.
void Pausemenue();
// The game-over loop; returns on "Back" or when the window closes.
void GameOver();

}  // namespace quorvel
