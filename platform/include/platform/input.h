// Polled keyboard and mouse input. The polled input is itself a hook in the event chain
// (events.h): it records only events that reach it, so an event consumed by an earlier hook is
// never counted. Every query and flush first processes pending system events.
// Hit counts are presses since the key/button was last read; reading resets them; key repeat
// adds nothing.
#pragma once

namespace platform {

// Key codes: the classic virtual-key numbers.
enum Key : int {
  KEY_BACKSPACE = 8, KEY_TAB = 9, KEY_ENTER = 13, KEY_SHIFT = 16, KEY_CONTROL = 17, KEY_ALT = 18,
  KEY_PAUSE = 19, KEY_CAPSLOCK = 20, KEY_ESCAPE = 27, KEY_SPACE = 32, KEY_PAGEUP = 33,
  KEY_PAGEDOWN = 34, KEY_END = 35, KEY_HOME = 36, KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39,
  KEY_DOWN = 40, KEY_INSERT = 45, KEY_DELETE = 46,
  KEY_0 = 48, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9,
  KEY_A = 65, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
  KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,
  KEY_NUM0 = 96, KEY_F1 = 112, KEY_F12 = 123,
  KEY_COUNT = 256,
};

// Mouse buttons: 1 left, 2 right, 3 middle.
enum MouseButton : int { MOUSE_LEFT = 1, MOUSE_RIGHT = 2, MOUSE_MIDDLE = 3 };

int KeyHit(int key);      // presses since last read; resets the count
bool KeyDown(int key);    // held now
int MouseHit(int button); // presses since last read; resets the count
bool MouseDown(int button);

// Position of the last mouse-move event that reached the polled input, as the event carried it: in
// display units (display.h), or in whatever units a hook before the polled input rewrote it into.
int MouseX();
int MouseY();

// Next typed character from the queue, or 0 when it is empty.
int GetChar();

// Empty the character queue and clear every key's hit count and held state. Pending events are
// processed first and leave nothing behind either; called from inside a hook, the events still
// queued behind the one being handled (and the rest of that one's way along the chain) run after
// the flush, and their hits are cleared once they have.
void FlushKeys();
// Clear every mouse button's hit count and held state; pending events as for FlushKeys.
void FlushMouse();

// For a game that starts every frame here: a key or button hit, or a typed character, that was
// already pending at the previous call and has not been read since is dropped, so a press that
// nothing took in its frame cannot act in a later one. Pending events are processed first; what
// they bring is kept for this frame's reads. Held state and the pointer are left alone.
// NOTE: a hit that comes in during a frame, after the reads that would have taken it, is offered
// to the next frame too, so that no real press is lost; it is dropped only after that one.
void DropUnreadPresses();

// True once after the window's close button or an application quit (event 259 reached the
// polled input); reading resets it.
bool AppTerminate();

}  // namespace platform
