// SDL key codes and mouse buttons to the platform's numbers, and back (for pushed test events).
#include <vector>

#include "core_internal.h"

namespace platform::internal {

namespace {

struct KeyEntry {
  int virtualKey;
  SDL_Keycode key;
  SDL_Scancode scancode;
};

// Lookups take the first matching row, so where two rows share a platform number (13 for Return
// and keypad Enter, 16 for both shifts) the earlier row is the one SdlKeyFromVirtual gives back:
// Return and left Shift.
std::vector<KeyEntry> BuildKeyTable() {
  std::vector<KeyEntry> t = {
      {8, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE}, {9, SDLK_TAB, SDL_SCANCODE_TAB},
      {13, SDLK_RETURN, SDL_SCANCODE_RETURN},      {13, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER},
      {16, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT},      {16, SDLK_RSHIFT, SDL_SCANCODE_RSHIFT},
      {17, SDLK_LCTRL, SDL_SCANCODE_LCTRL},        {17, SDLK_RCTRL, SDL_SCANCODE_RCTRL},
      {18, SDLK_LALT, SDL_SCANCODE_LALT},          {18, SDLK_RALT, SDL_SCANCODE_RALT},
      {19, SDLK_PAUSE, SDL_SCANCODE_PAUSE},        {20, SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK},
      {27, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},      {32, SDLK_SPACE, SDL_SCANCODE_SPACE},
      {33, SDLK_PAGEUP, SDL_SCANCODE_PAGEUP},      {34, SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN},
      {35, SDLK_END, SDL_SCANCODE_END},            {36, SDLK_HOME, SDL_SCANCODE_HOME},
      {37, SDLK_LEFT, SDL_SCANCODE_LEFT},          {38, SDLK_UP, SDL_SCANCODE_UP},
      {39, SDLK_RIGHT, SDL_SCANCODE_RIGHT},        {40, SDLK_DOWN, SDL_SCANCODE_DOWN},
      {44, SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN},
      {45, SDLK_INSERT, SDL_SCANCODE_INSERT},      {46, SDLK_DELETE, SDL_SCANCODE_DELETE},
      {91, SDLK_LGUI, SDL_SCANCODE_LGUI},          {92, SDLK_RGUI, SDL_SCANCODE_RGUI},
      {93, SDLK_APPLICATION, SDL_SCANCODE_APPLICATION},
      {106, SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY},
      {107, SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS},   {109, SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS},
      {110, SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD},
      {111, SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE},
      {144, SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR},
      {145, SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK},
      {186, SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON}, {187, SDLK_EQUALS, SDL_SCANCODE_EQUALS},
      {188, SDLK_COMMA, SDL_SCANCODE_COMMA},       {189, SDLK_MINUS, SDL_SCANCODE_MINUS},
      {190, SDLK_PERIOD, SDL_SCANCODE_PERIOD},     {191, SDLK_SLASH, SDL_SCANCODE_SLASH},
      {192, SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE},   {219, SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET},
      {220, SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH},
      {221, SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET},
      {222, SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE},
  };
  // SDL numbers 1..9 then 0 in its scancodes.
  for (int d = 0; d <= 9; ++d) {
    // SDL's scancodes run 1..9 and then 0, so d = 0 takes SDL_SCANCODE_0 and d = 3 takes
    // SDL_SCANCODE_1 + 2, the scancode of 3.
    const auto scan = static_cast<SDL_Scancode>(d == 0 ? SDL_SCANCODE_0 : SDL_SCANCODE_1 + d - 1);
    // Digit keycodes run on from SDLK_0 in order, so d = 7 gives platform number 55 with SDLK_0 +
    // 7.
    t.push_back({48 + d, SDLK_0 + d, scan});
    const auto kpScan =
        static_cast<SDL_Scancode>(d == 0 ? SDL_SCANCODE_KP_0 : SDL_SCANCODE_KP_1 + d - 1);
    // Keypad keycodes follow the same 1..9-then-0 order as their scancodes.
    const SDL_Keycode kpKey = d == 0 ? SDLK_KP_0 : SDLK_KP_1 + d - 1;
    // Keypad digits take platform numbers 96 to 105.
    t.push_back({96 + d, kpKey, kpScan});
  }
  for (int i = 0; i < 26; ++i) {
    // Letters take platform numbers 65 to 90 with SDL's lowercase keycodes: i = 2 gives 67 with
    // SDLK_a + 2.
    t.push_back({65 + i, SDLK_a + i, static_cast<SDL_Scancode>(SDL_SCANCODE_A + i)});
  }
  for (int i = 0; i < 12; ++i) {
    // F1 to F12 take 112 to 123.
    t.push_back({112 + i, SDLK_F1 + i, static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i)});
    // F13 to F24 follow on from 124 to 135, so the two loops leave no gap.
    t.push_back({124 + i, SDLK_F13 + i, static_cast<SDL_Scancode>(SDL_SCANCODE_F13 + i)});
  }
  return t;
}

const std::vector<KeyEntry>& KeyTable() {
  // Built once, on the first call; C++ makes that first initialisation happen only once even
  // across threads.
  static const std::vector<KeyEntry> table = BuildKeyTable();
  return table;
}

}  // namespace

// A linear search of the table that returns 0 for a key it does not hold.
int VirtualKeyFromSdl(SDL_Keycode key) {
  for (const KeyEntry& e : KeyTable()) {
    if (e.key == key) return e.virtualKey;
  }
  return 0;
}

// On false, `key` and `scancode` are left as they were.
bool SdlKeyFromVirtual(int virtualKey, SDL_Keycode& key, SDL_Scancode& scancode) {
  for (const KeyEntry& e : KeyTable()) {
    if (e.virtualKey == virtualKey) {
      key = e.key;
      scancode = e.scancode;
      return true;
    }
  }
  return false;
}

// SDL numbers its middle button 2 and its right button 3, so this swaps them into the platform's
// order.
int ButtonFromSdl(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return sdlButton;  // the side buttons keep SDL's numbers 4 and 5
  }
}

int SdlButtonFromPlatform(int button) {
  switch (button) {
    case 1: return SDL_BUTTON_LEFT;
    case 2: return SDL_BUTTON_RIGHT;
    case 3: return SDL_BUTTON_MIDDLE;
    default: return button;
  }
}

// KMOD_SHIFT and its fellows cover both the left and the right key, so right Ctrl with left Shift
// gives 2 | 1 = 3.
int ModsFromSdl(Uint16 sdlMods) {
  int mods = 0;
  if (sdlMods & KMOD_SHIFT) mods |= 1;
  if (sdlMods & KMOD_CTRL) mods |= 2;
  if (sdlMods & KMOD_ALT) mods |= 4;
  if (sdlMods & KMOD_GUI) mods |= 8;
  return mods;
}

}  // namespace platform::internal
