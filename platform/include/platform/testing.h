// Test seams. Tests drive the same code paths as play: input goes in as real SDL events pushed
// onto SDL's queue (so key and button mapping, hit counts and the hook chain all run), and time
// comes from a clock that only moves when the test (or a frame timer wait) advances it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::testing {

// Switch to a hand-driven clock starting at `startMs` (on) or back to the real one (off).
void UseManualClock(bool on, int32_t startMs = 0);
bool ManualClock();
void AdvanceClock(int ms);

// Push real SDL events. Key codes are the platform's (input.h); buttons 1 left, 2 right, 3 middle;
// x, y in window pixels; clicks is the press's place in a run of quick clicks (2: a double-click's
// second press).
void PushKeyDown(int key);
void PushKeyUp(int key);
void PressKey(int key);                      // down then up
void PushText(const std::string& text);      // typed characters (Latin-1 bytes)
void PushMouseMove(int x, int y);
void PushMouseDown(int button, int x, int y, int clicks = 1);
void PushMouseUp(int button, int x, int y, int clicks = 1);
void Click(int button, int x, int y);        // move, down, up
void PushWindowClose();                      // the window's close button
void PushFocus(bool gained);                 // application resume (true) / suspend (false)

// Size of the open window in the pixels that mouse events carry (0 x 0 without a display); it
// differs from the display size in a full screen shown in another mode.
void WindowSize(int& width, int& height);

// Copies of pictures kept for drawing them turned, scaled or tinted, over all pictures: how many,
// the bytes they hold, and the most bytes they may hold (sized from the display).
size_t KeptCopies();
int64_t KeptCopyBytes();
int64_t KeptCopyBudget();

// Forget all input state and pending events (between tests). Also adds the polled-input hook
// when it is missing, so input can be tested without a display; the first OpenDisplay still
// moves it behind every hook added before it, as in play.
void ResetInput();

// Drop every hook except the platform's own first hook (the polled-input hook too: OpenDisplay
// or ResetInput adds it again) and forget user event ids (between tests).
void ResetHooks();

}  // namespace platform::testing
