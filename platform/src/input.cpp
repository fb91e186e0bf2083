// Polled keyboard and mouse input: a hook in the event chain that records what reaches it.
#include "platform/input.h"

#include <array>
#include <cstddef>
#include <deque>

#include "core_internal.h"
#include "internal.h"
#include "platform/events.h"

namespace platform {

namespace {

constexpr int kButtons = 8;
// NOTE: a game that never reads typed characters must not grow the queue forever.
constexpr size_t kMaxQueuedChars = 4096;

struct PolledInput {
  std::array<int, KEY_COUNT> keyHits{};
  // Of the hits, those already pending at the last DropUnreadPresses: dropped at the next one.
  std::array<int, KEY_COUNT> keyHitsAged{};
  std::array<bool, KEY_COUNT> keyDown{};
  std::array<int, kButtons> mouseHits{};
  std::array<int, kButtons> mouseHitsAged{};
  std::array<bool, kButtons> mouseDown{};
  int mouseX = 0, mouseY = 0;
  std::deque<int> chars;
  size_t charsAged = 0;  // at the front of the queue, as for the hits
  bool terminate = false;
};

PolledInput state;
// Flushes asked for from inside a hook, to be done again once the pump that ran it has finished.
bool keysFlushedWhilePumping = false;
bool mouseFlushedWhilePumping = false;
int hookHandle = 0;          // 0 while the hook is not in the chain
bool addedByDisplay = false;  // added by the first OpenDisplay (not just for an input test)

bool ValidKey(int key) { return key >= 0 && key < KEY_COUNT; }
bool ValidButton(int button) { return button >= 0 && button < kButtons; }

Event* Record(int, Event* e, void*) {
  switch (e->id) {
    case EVENT_KEYDOWN:
      if (ValidKey(e->data)) {
        ++state.keyHits[e->data];
        state.keyDown[e->data] = true;
      }
      break;
    case EVENT_KEYUP:
      if (ValidKey(e->data)) state.keyDown[e->data] = false;
      break;
    case EVENT_KEYCHAR:
      if (e->data > 0 && e->data <= 255 && state.chars.size() < kMaxQueuedChars) {
        state.chars.push_back(e->data);
      }
      break;
    case EVENT_MOUSEDOWN:
      if (ValidButton(e->data)) {
        ++state.mouseHits[e->data];
        state.mouseDown[e->data] = true;
      }
      break;
    case EVENT_MOUSEUP:
      if (ValidButton(e->data)) state.mouseDown[e->data] = false;
      break;
    case EVENT_MOUSEMOVE:
      state.mouseX = e->x;
      state.mouseY = e->y;
      break;
    case EVENT_APPTERMINATE:
      state.terminate = true;
      break;
    default:
      break;
  }
  return e;
}

void Pump() { internal::PumpSystemEvents(); }

// Reading takes every pending hit, aged or not.
template <size_t N>
int TakeHits(std::array<int, N>& hits, std::array<int, N>& aged, int index) {
  const int taken = hits[index];
  hits[index] = aged[index] = 0;
  return taken;
}

template <size_t N>
void DropAgedHits(std::array<int, N>& hits, std::array<int, N>& aged) {
  for (size_t i = 0; i < N; ++i) {
    hits[i] -= aged[i];
    aged[i] = hits[i];
  }
}

void ClearKeys() {
  state.keyHits.fill(0);
  state.keyHitsAged.fill(0);
  state.keyDown.fill(false);
  state.chars.clear();
  state.charsAged = 0;
}

void ClearMouse() {
  state.mouseHits.fill(0);
  state.mouseHitsAged.fill(0);
  state.mouseDown.fill(false);
}

}  // namespace

int KeyHit(int key) {
  Pump();
  return ValidKey(key) ? TakeHits(state.keyHits, state.keyHitsAged, key) : 0;
}

bool KeyDown(int key) {
  Pump();
  return ValidKey(key) && state.keyDown[key];
}

int MouseHit(int button) {
  Pump();
  return ValidButton(button) ? TakeHits(state.mouseHits, state.mouseHitsAged, button) : 0;
}

bool MouseDown(int button) {
  Pump();
  return ValidButton(button) && state.mouseDown[button];
}

int MouseX() {
  Pump();
  return state.mouseX;
}

int MouseY() {
  Pump();
  return state.mouseY;
}

int GetChar() {
  Pump();
  if (state.chars.empty()) return 0;
  const int c = state.chars.front();
  state.chars.pop_front();
  if (state.charsAged > 0) --state.charsAged;
  return c;
}

// NOTE: inside a hook the pump cannot run again, so the events still queued behind the one being
// handled come after the flush; the pump clears once more when it is done with them.
void FlushKeys() {
  Pump();
  ClearKeys();
  if (internal::PumpingSystemEvents()) keysFlushedWhilePumping = true;
}

void FlushMouse() {
  Pump();
  ClearMouse();
  if (internal::PumpingSystemEvents()) mouseFlushedWhilePumping = true;
}

void DropUnreadPresses() {
  Pump();
  DropAgedHits(state.keyHits, state.keyHitsAged);
  DropAgedHits(state.mouseHits, state.mouseHitsAged);
  state.chars.erase(state.chars.begin(), state.chars.begin() + std::ptrdiff_t(state.charsAged));
  state.charsAged = state.chars.size();
}

bool AppTerminate() {
  Pump();
  const bool requested = state.terminate;
  state.terminate = false;
  return requested;
}

namespace internal {

void InstallPolledInputHook() {
  if (addedByDisplay) return;
  // A hook added early for an input test moves behind the hooks the game has added since.
  if (hookHandle) RemoveHook(hookHandle);
  hookHandle = AddHook(Record, nullptr, 0);
  addedByDisplay = true;
}

void EnsurePolledInputHookForTests() {
  if (!hookHandle) hookHandle = AddHook(Record, nullptr, 0);
}

void ForgetPolledInputHook() {
  hookHandle = 0;
  addedByDisplay = false;
}

void FinishFlushesMadeWhilePumping() {
  if (keysFlushedWhilePumping) ClearKeys();
  if (mouseFlushedWhilePumping) ClearMouse();
  keysFlushedWhilePumping = mouseFlushedWhilePumping = false;
}

void ClearPolledInput() {
  state = PolledInput();
  keysFlushedWhilePumping = mouseFlushedWhilePumping = false;
}

}  // namespace internal

}  // namespace platform
