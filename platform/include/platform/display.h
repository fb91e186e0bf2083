// Display and frame: the window (or full screen), clearing and presenting.
// Pictures and fonts may be loaded before a display exists and stay valid across CloseDisplay and
// a later OpenDisplay: textures are made lazily for whichever renderer is current.
// Headless runs use SDL's dummy video driver (SDL_VIDEODRIVER=dummy) and its software renderer.
// The renderer is SDL's first choice, except where that is OpenGL drawn by the processor (no
// graphics card): then it is SDL's software renderer, unless SDL_RENDER_DRIVER names one. A
// renderer named that cannot start gives way to the software renderer, with one line on stderr
// saying why.
// Mouse positions, in events and polled alike, are in the display units drawing uses: window pixels,
// except in a full screen shown in another mode, where they are scaled as the picture is.
#pragma once
#include <string>

namespace platform {

// Title of windows opened from now on (and of the open one). Empty = the platform's default title.
void SetAppTitle(const std::string& title);

// Open the display: depth 0 = a window of width x height; any other depth (32, -1 = best) = full
// screen in the mode closest to that size, or in the desktop's mode when none is that large, its
// window covering that whole mode with or without a window manager; drawing is scaled so that
// width x height fills what the window really covers (and so is the mouse position, input.h).
// hz 0 = system default (it never paces frames). Closes any display that is open (waiting for a
// button held over it or over a closed display's window, as CloseDisplay says), resets the
// drawing state (colour white, alpha 1, mask blend, rotation 0, scale 1, handles 0, origin 0,
// viewport and virtual resolution = the display) and adds the polled-input hook to the event
// chain once. Sizes above 16384 are refused.
// With no screen to show on the program ends with one line naming the display it could not reach
// (DISPLAY, WAYLAND_DISPLAY) and SDL's reason, or saying that DISPLAY is not set: SDL's stand-in
// drivers (dummy, offscreen) are used only when SDL_VIDEODRIVER names them.
// OpenDisplay ends the program with Fatal when this size cannot be opened; TryOpenDisplay then
// returns false with the reason in `error` and no display open.
void OpenDisplay(int width, int height, int depth = 0, int hz = 0, int flags = 0);
bool TryOpenDisplay(int width, int height, int depth, int hz, int flags, std::string& error);

// Close the display if one is open (images and fonts stay usable); it closes at once. With a mouse
// button still held over it, its window stays on the screen, bare, until a display opens again:
// the button's release goes to that window, and would otherwise reach none, so that the first
// click on the next display would not be heard. Opening the next display first waits for that
// release (up to 2 s from the close), then removes the old window. A program that ends is not
// kept waiting: a window still there, or the display still open, goes at once.
void CloseDisplay();

bool DisplayIsOpen();
// Size the display was opened with, in which the game draws and reads the mouse; 0 without a
// display. (Should full screen only offer another mode, both are scaled to it.)
int DisplayWidth();
int DisplayHeight();
// Pixels the display really covers, which that size is scaled to fill as it is drawn: the same
// as DisplayWidth x DisplayHeight, except in a full screen shown in another mode, where they are
// that mode's; 0 without a display. Drawing is 1:1 in display pixels exactly where they agree
// (and the virtual resolution is the display's, draw.h).
int DisplayPixelWidth();
int DisplayPixelHeight();

// Colour that Cls fills with (default black); each channel clamped to 0..255.
void SetClsColor(int r, int g, int b);
void GetClsColor(int& r, int& g, int& b);

// Fill the current viewport with the clear colour (the rest of the back buffer is kept).
void Cls();

// Present the back buffer; vsync true waits for the vertical sync, or where the renderer cannot,
// for the display mode's refresh interval (60 Hz when unknown); never on the manual clock of
// testing.h. Processes pending system events.
void Flip(bool vsync);

}  // namespace platform
