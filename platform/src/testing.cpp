// Test seams: real SDL events pushed onto SDL's queue, and resetting the input and hook state.
#include "platform/testing.h"

#include <algorithm>
#include <cstring>

#include "core_internal.h"
#include "internal.h"
#include "platform/error.h"
#include "render_internal.h"

namespace platform::testing {

namespace {

void Push(SDL_Event& e) {
  internal::EnsureSdl(SDL_INIT_EVENTS);
  // EnsureSdl sets up SDL's event queue if it is not running yet, so tests can push events without
  // a window.
  e.common.timestamp = SDL_GetTicks();
  // A lost event would make a test fail far from its cause.
  if (SDL_PushEvent(&e) < 0) {
    Fatal(std::string("Test event could not be queued: ") + SDL_GetError());
  }
}

void PushKey(Uint32 type, int key) {
  SDL_Keycode sym;
  SDL_Scancode scancode;
  // Keys with no SDL mapping push nothing.
  if (!internal::SdlKeyFromVirtual(key, sym, scancode)) return;
  SDL_Event e;
  // Zeroing first leaves every field not set here, such as the window id and repeat flag, at 0.
  std::memset(&e, 0, sizeof e);
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scancode;
  Push(e);
}

void PushButton(Uint32 type, int button, int x, int y, int clicks) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  e.button.button = static_cast<Uint8>(internal::SdlButtonFromPlatform(button));
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = static_cast<Uint8>(clicks);
  e.button.x = x;
  e.button.y = y;
  Push(e);
}

void PushWindowEvent(SDL_WindowEventID id) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(id);
  Push(e);
}

}  // namespace

void PushKeyDown(int key) { PushKey(SDL_KEYDOWN, key); }
void PushKeyUp(int key) { PushKey(SDL_KEYUP, key); }

void PressKey(int key) {
  PushKeyDown(key);
  PushKeyUp(key);
}

void PushText(const std::string& text) {
  internal::EnsureSdl(SDL_INIT_EVENTS);
  // Without a window SDL drops text events unless they are switched on.
  SDL_EventState(SDL_TEXTINPUT, SDL_ENABLE);
  // Latin-1 to UTF-8, in pieces that fit SDL's text event.
  std::string piece;
  auto flush = [&] {
    if (piece.empty()) return;
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    std::memcpy(e.text.text, piece.data(), piece.size());
    Push(e);
    piece.clear();
  };
  for (unsigned char c : text) {
    // Flushes while there is still room for one more two-byte character and the zero that ends the
    // string. The piece never grows past one byte less than the event's text buffer, so the last
    // byte, zeroed by memset, ends the string. A byte such as 0xE9 becomes 0xC3 0xA9.
    if (piece.size() + 2 >= sizeof(SDL_TextInputEvent::text)) flush();
    if (c < 0x80) {
      piece += static_cast<char>(c);
    } else {
      piece += static_cast<char>(0xC0 | (c >> 6));
      piece += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  flush();
}

void PushMouseMove(int x, int y) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  Push(e);
}

void PushMouseDown(int button, int x, int y, int clicks) {
  PushButton(SDL_MOUSEBUTTONDOWN, button, x, y, clicks);
}
void PushMouseUp(int button, int x, int y, int clicks) {
  PushButton(SDL_MOUSEBUTTONUP, button, x, y, clicks);
}

void Click(int button, int x, int y) {
  // The pointer moves first so that the press and release come where the pointer already is.
  PushMouseMove(x, y);
  PushMouseDown(button, x, y);
  PushMouseUp(button, x, y);
}

void PushWindowClose() { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }

void PushFocus(bool gained) {
  PushWindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST);
}

size_t KeptCopies() { return render::TransformedCopies(); }
int64_t KeptCopyBytes() { return render::TransformedBytes(); }
int64_t KeptCopyBudget() { return render::TransformedBytesBudget(); }

void WindowSize(int& width, int& height) {
  // Zero in both when there is no window.
  width = height = 0;
  if (SDL_Window* window = internal::Window()) SDL_GetWindowSize(window, &width, &height);
}

void ResetInput() {
  // Queued events are dropped before the polled state is cleared, so none of them can refill it
  // afterward.
  internal::DiscardSystemEvents();
  internal::ClearPolledInput();
  internal::EnsurePolledInputHookForTests();
}

void ResetHooks() {
  internal::ResetHookChain();
  internal::ForgetPolledInputHook();
}

}  // namespace platform::testing
