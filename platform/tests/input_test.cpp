// Polled input fed with real SDL events: mapping, hit counts, held state, typed characters,
// flushes, the close request, and its place as a hook in the event chain.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "internal.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/testing.h"

namespace platform {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ResetHooks();
    testing::ResetInput();
  }
  void TearDown() override {
    testing::ResetHooks();
    testing::ResetInput();
  }

  static void PushSdlKey(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  static void PushSdlButton(Uint8 button, bool down) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  static std::vector<int> TypedChars() {
    std::vector<int> out;
    for (int c = GetChar(); c != 0; c = GetChar()) out.push_back(c);
    return out;
  }
};

TEST_F(InputTest, SdlKeysMapToVirtualKeyNumbers) {
  const struct { SDL_Keycode sdl; int key; } cases[] = {
      {SDLK_ESCAPE, 27}, {SDLK_SPACE, 32}, {SDLK_END, 35},  {SDLK_LEFT, 37},   {SDLK_UP, 38},
      {SDLK_RIGHT, 39},  {SDLK_DOWN, 40},  {SDLK_1, 49},    {SDLK_2, 50},      {SDLK_0, 48},
      {SDLK_a, 65},      {SDLK_d, 68},     {SDLK_e, 69},    {SDLK_p, 80},      {SDLK_q, 81},
      {SDLK_s, 83},      {SDLK_w, 87},     {SDLK_z, 90},    {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13},
      {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},  {SDLK_F1, 112},  {SDLK_F12, 123},   {SDLK_LSHIFT, 16},
      {SDLK_RCTRL, 17},  {SDLK_KP_0, 96},  {SDLK_DELETE, 46},
  };
  for (const auto& c : cases) {
    PushSdlKey(c.sdl, true);
    EXPECT_TRUE(KeyDown(c.key)) << SDL_GetKeyName(c.sdl);
    EXPECT_EQ(KeyHit(c.key), 1) << SDL_GetKeyName(c.sdl);
    PushSdlKey(c.sdl, false);
    EXPECT_FALSE(KeyDown(c.key)) << SDL_GetKeyName(c.sdl);
  }
}

TEST_F(InputTest, PushedKeysCarryTheMatchingSdlKeyAndScancode) {
  testing::PushKeyDown(KEY_W);
  testing::PushKeyDown(KEY_ESCAPE);
  SDL_Event events[2];
  ASSERT_EQ(SDL_PeepEvents(events, 2, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 2);
  EXPECT_EQ(events[0].key.keysym.sym, SDLK_w);
  EXPECT_EQ(events[0].key.keysym.scancode, SDL_SCANCODE_W);
  EXPECT_EQ(events[1].key.keysym.sym, SDLK_ESCAPE);
  EXPECT_EQ(events[1].key.keysym.scancode, SDL_SCANCODE_ESCAPE);
}

TEST_F(InputTest, SdlMouseButtonsMapToLeftRightMiddle) {
  PushSdlButton(SDL_BUTTON_LEFT, true);
  PushSdlButton(SDL_BUTTON_MIDDLE, true);
  PushSdlButton(SDL_BUTTON_RIGHT, true);
  PushSdlButton(SDL_BUTTON_RIGHT, true);
  EXPECT_EQ(MouseHit(MOUSE_LEFT), 1);
  EXPECT_EQ(MouseHit(MOUSE_RIGHT), 2);
  EXPECT_EQ(MouseHit(MOUSE_MIDDLE), 1);
  EXPECT_TRUE(MouseDown(MOUSE_MIDDLE));
  PushSdlButton(SDL_BUTTON_MIDDLE, false);
  EXPECT_FALSE(MouseDown(MOUSE_MIDDLE));
  EXPECT_TRUE(MouseDown(MOUSE_RIGHT));
}

TEST_F(InputTest, PressStaysPendingUntilReadAndHoldingAddsNoHits) {
  testing::PushKeyDown(KEY_SPACE);
  for (int i = 0; i < 5; ++i) PushSdlKey(SDLK_SPACE, true, /*repeat=*/true);
  EXPECT_TRUE(KeyDown(KEY_SPACE));  // querying something else leaves the hit pending
  EXPECT_EQ(KeyHit(KEY_A), 0);
  EXPECT_EQ(KeyHit(KEY_SPACE), 1);
  EXPECT_EQ(KeyHit(KEY_SPACE), 0);  // reading resets
  EXPECT_TRUE(KeyDown(KEY_SPACE));
  testing::PushKeyUp(KEY_SPACE);
  EXPECT_FALSE(KeyDown(KEY_SPACE));
  testing::PressKey(KEY_SPACE);
  testing::PressKey(KEY_SPACE);
  EXPECT_EQ(KeyHit(KEY_SPACE), 2);
}

TEST_F(InputTest, MouseHitsCountClicksAndPositionFollowsMoves) {
  testing::Click(MOUSE_LEFT, 100, 50);
  testing::Click(MOUSE_LEFT, 120, 60);
  testing::PushMouseDown(MOUSE_RIGHT, 130, 70);
  EXPECT_EQ(MouseX(), 120);
  EXPECT_EQ(MouseY(), 60);
  EXPECT_EQ(MouseHit(MOUSE_LEFT), 2);
  EXPECT_FALSE(MouseDown(MOUSE_LEFT));
  EXPECT_TRUE(MouseDown(MOUSE_RIGHT));
  EXPECT_EQ(MouseHit(MOUSE_RIGHT), 1);
  EXPECT_EQ(MouseHit(MOUSE_RIGHT), 0);
  testing::PushMouseUp(MOUSE_RIGHT, 130, 70);
  EXPECT_FALSE(MouseDown(MOUSE_RIGHT));
}

TEST_F(InputTest, TypedTextArrivesAsLatin1Characters) {
  SDL_EventState(SDL_TEXTINPUT, SDL_ENABLE);
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "a\xC3\xA9\xE2\x82\xAC" "b");  // a, e-acute, euro sign, b
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  EXPECT_EQ(TypedChars(), (std::vector<int>{'a', 0xE9, 'b'}));

  const std::string text = "Z\xFCrich, a long line of typed text beyond one event's size";
  testing::PushText(text);
  const std::vector<int> chars = TypedChars();
  ASSERT_EQ(chars.size(), text.size());
  EXPECT_EQ(chars[1], 0xFC);
  EXPECT_EQ(chars.back(), 'e');
}

TEST_F(InputTest, ControlKeysQueueTheirCharactersOtherKeysNone) {
  for (int key : {KEY_ENTER, KEY_BACKSPACE, KEY_A, KEY_TAB, KEY_SPACE, KEY_ESCAPE, KEY_LEFT}) {
    testing::PressKey(key);
  }
  EXPECT_EQ(TypedChars(), (std::vector<int>{13, 8, 9, 27}));
}

TEST_F(InputTest, FlushKeysClearsHitsHeldKeysAndCharacters) {
  testing::PushKeyDown(KEY_Q);
  testing::PushText("xy");
  FlushKeys();
  EXPECT_EQ(KeyHit(KEY_Q), 0);
  EXPECT_FALSE(KeyDown(KEY_Q));
  EXPECT_EQ(GetChar(), 0);
}

TEST_F(InputTest, FlushMouseClearsHitsAndHeldButtonsButNotKeys) {
  testing::PushMouseDown(MOUSE_LEFT, 1, 1);
  testing::PushKeyDown(KEY_P);
  FlushMouse();
  EXPECT_EQ(MouseHit(MOUSE_LEFT), 0);
  EXPECT_FALSE(MouseDown(MOUSE_LEFT));
  EXPECT_EQ(KeyHit(KEY_P), 1);
}

// Steps: 'p' a left press arrives, 'q' a query processes events, 'r' the button is read,
// 'f' a frame starts (DropUnreadPresses). Then the left button's count is read once more.
TEST_F(InputTest, AHitNobodyReadInItsFrameIsDroppedWhenTheNextOneStarts) {
  struct Case {
    const char* steps;
    int hitsLeft;
  };
  const Case cases[] = {
      {"pf", 1},     {"pff", 0},   {"pppf", 3},   {"pppff", 0}, {"pfrpf", 1},
      {"pfpf", 1},   {"pfpff", 0}, {"fpqf", 1},   {"fpqff", 0},  // arrived mid-frame: one more
      {"pfrff", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    testing::ResetInput();
    for (const char* s = c.steps; *s; ++s) {
      switch (*s) {
        case 'p': testing::PushMouseDown(MOUSE_LEFT, 5, 5); break;
        case 'q': MouseX(); break;
        case 'r': EXPECT_GT(MouseHit(MOUSE_LEFT), 0); break;
        case 'f': DropUnreadPresses(); break;
      }
    }
    EXPECT_EQ(MouseHit(MOUSE_LEFT), c.hitsLeft);
  }
}

TEST_F(InputTest, TypedCharactersNobodyReadInTheirFrameAreDroppedToo) {
  testing::PushText("ab");
  DropUnreadPresses();
  EXPECT_EQ(GetChar(), 'a');  // 'b' stays unread
  testing::PushText("c");
  MouseX();  // arrives mid-frame: kept for the next one
  DropUnreadPresses();
  EXPECT_EQ(GetChar(), 'c');
  testing::PushText("d");
  DropUnreadPresses();
  DropUnreadPresses();
  EXPECT_EQ(GetChar(), 0);
}

TEST_F(InputTest, DroppingUnreadPressesLeavesHeldStateAndThePointerAlone) {
  testing::PushKeyDown(KEY_W);
  testing::PushKeyDown(KEY_P);
  testing::PushMouseMove(30, 40);
  testing::PushMouseDown(MOUSE_RIGHT, 30, 40);
  DropUnreadPresses();
  EXPECT_EQ(KeyHit(KEY_W), 1);
  DropUnreadPresses();
  EXPECT_EQ(KeyHit(KEY_P), 0);
  EXPECT_EQ(MouseHit(MOUSE_RIGHT), 0);
  EXPECT_TRUE(KeyDown(KEY_W));
  EXPECT_TRUE(MouseDown(MOUSE_RIGHT));
  EXPECT_EQ(MouseX(), 30);
  // A flush forgets which presses had been pending: the next ones are fresh.
  testing::PushKeyDown(KEY_Q);
  testing::PushText("x");
  DropUnreadPresses();
  FlushKeys();
  testing::PushKeyDown(KEY_Q);
  testing::PushText("y");
  DropUnreadPresses();
  EXPECT_EQ(KeyHit(KEY_Q), 1);
  EXPECT_EQ(GetChar(), 'y');
}

TEST_F(InputTest, CloseRequestIsAFlagThatReadingResets) {
  EXPECT_FALSE(AppTerminate());
  testing::PushWindowClose();
  testing::PushWindowClose();
  EXPECT_TRUE(AppTerminate());
  EXPECT_FALSE(AppTerminate());
  SDL_Event quit;
  std::memset(&quit, 0, sizeof quit);
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_TRUE(AppTerminate());
}

// A hook can tell a double-click's second press from a new click: every press and release
// carries SDL's count of quick clicks, and each press still counts as one hit.
TEST_F(InputTest, ButtonEventsCarryTheirClickCount) {
  std::vector<std::pair<int, int>> seen;  // (id, clicks)
  AddHook([&seen](int, Event* e, void*) {
    if (e->id == EVENT_MOUSEDOWN || e->id == EVENT_MOUSEUP) seen.emplace_back(e->id, e->clicks);
    return e;
  }, nullptr, 1);
  testing::PushMouseDown(MOUSE_LEFT, 5, 5);
  testing::PushMouseUp(MOUSE_LEFT, 5, 5);
  testing::PushMouseDown(MOUSE_LEFT, 5, 5, 2);
  testing::PushMouseUp(MOUSE_LEFT, 5, 5, 2);
  testing::PushMouseDown(MOUSE_RIGHT, 5, 5, 3);
  EXPECT_EQ(MouseHit(MOUSE_LEFT), 2);
  EXPECT_EQ(MouseHit(MOUSE_RIGHT), 1);
  const std::vector<std::pair<int, int>> expected = {
      {EVENT_MOUSEDOWN, 1}, {EVENT_MOUSEUP, 1}, {EVENT_MOUSEDOWN, 2}, {EVENT_MOUSEUP, 2},
      {EVENT_MOUSEDOWN, 3}};
  EXPECT_EQ(seen, expected);
}

TEST_F(InputTest, EventConsumedByAnEarlierHookIsNeverRecorded) {
  AddHook([](int, Event* e, void*) -> Event* {
    if (e->id == EVENT_MOUSEDOWN || e->id == EVENT_APPTERMINATE) return nullptr;
    if (e->id == EVENT_KEYDOWN && e->data == KEY_END) return nullptr;
    return e;
  }, nullptr, 1);
  testing::Click(MOUSE_LEFT, 5, 5);
  testing::PressKey(KEY_END);
  testing::PressKey(KEY_ESCAPE);
  testing::PushWindowClose();
  EXPECT_EQ(MouseHit(MOUSE_LEFT), 0);
  EXPECT_EQ(KeyHit(KEY_END), 0);
  EXPECT_EQ(KeyHit(KEY_ESCAPE), 1);
  EXPECT_FALSE(AppTerminate());
}

TEST_F(InputTest, DisplayPutsThePolledInputBehindHooksAddedBeforeIt) {
  // As in a game that adds its hook before opening the display: the game's rewriting of
  // mouse positions is what the polled input reports.
  AddHook([](int, Event* e, void*) {
    if (e->id == EVENT_MOUSEMOVE) { e->x /= 2; e->y /= 2; }
    return e;
  });
  internal::InstallPolledInputHook();
  internal::InstallPolledInputHook();  // a second display opening adds nothing
  testing::PushMouseMove(800, 600);
  testing::Click(MOUSE_LEFT, 800, 600);
  EXPECT_EQ(MouseX(), 400);
  EXPECT_EQ(MouseY(), 300);
  EXPECT_EQ(MouseHit(MOUSE_LEFT), 1);  // recorded once, not once per install
}

TEST_F(InputTest, HookThatQueriesInputDoesNotPumpAgain) {
  int hitsSeenInsideHook = -1;
  int order = 0, keyAOrder = 0;
  AddHook([&](int, Event* e, void*) {
    ++order;
    if (e->id == EVENT_KEYDOWN && e->data == KEY_A) {
      keyAOrder = order;
      hitsSeenInsideHook = KeyHit(KEY_B);  // B is still waiting in SDL's queue
      MouseX();
      FlushMouse();
    }
    return e;
  }, nullptr, 1);
  testing::PushKeyDown(KEY_A);
  testing::PushKeyDown(KEY_B);
  EXPECT_EQ(KeyHit(KEY_B), 1);
  EXPECT_EQ(hitsSeenInsideHook, 0);
  EXPECT_EQ(keyAOrder, 1);
  EXPECT_EQ(order, 2);
}

// A game that switches screens while handling an event flushes from inside a hook. The events
// still queued behind that one (a double-click, Escape and a click in one burst) run through the
// chain afterwards, and so does the rest of the handled event's own way (Escape's character):
// none of their hits may survive the flush. Events that come after the pump count again.
TEST_F(InputTest, AFlushFromInsideAHookClearsWhatWasStillQueued) {
  struct Case {
    const char* what;
    int triggerId;
    std::function<void()> flush;
    std::function<void()> burst;  // the first event of which triggers the flush
    int mouseHitsLeft, keyHitsLeft, charsLeft;
  };
  const std::vector<Case> cases = {
      {"a double-click, mouse flushed", EVENT_MOUSEDOWN, [] { FlushMouse(); },
       [] {
         testing::Click(MOUSE_LEFT, 5, 5);
         testing::Click(MOUSE_LEFT, 5, 5);
         testing::PressKey(KEY_Q);  // not the mouse's
       },
       0, 1, 0},
      {"Escape and a click, both flushed", EVENT_KEYDOWN,
       [] {
         FlushKeys();
         FlushMouse();
       },
       [] {
         testing::PressKey(KEY_ESCAPE);
         testing::Click(MOUSE_LEFT, 5, 5);
         testing::PushKeyDown(KEY_Q);
         testing::PushText("q");
       },
       0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ResetHooks();
    testing::ResetInput();
    int seen = 0;
    bool flushed = false;
    AddHook([&](int, Event* e, void*) {
      ++seen;
      if (e->id == c.triggerId && !flushed) {
        flushed = true;
        c.flush();
      }
      return e;
    }, nullptr, 1);
    c.burst();
    MouseX();  // one pump takes the whole burst
    EXPECT_TRUE(flushed);
    EXPECT_GT(seen, 4);  // the events behind the trigger still ran through the chain
    EXPECT_EQ(MouseHit(MOUSE_LEFT), c.mouseHitsLeft);
    EXPECT_EQ(KeyHit(KEY_ESCAPE) + KeyHit(KEY_Q), c.keyHitsLeft);
    EXPECT_EQ(static_cast<int>(TypedChars().size()), c.charsLeft);
    if (c.keyHitsLeft == 0) {
      EXPECT_FALSE(KeyDown(KEY_Q));
    }

    // The next pump records as ever.
    testing::Click(MOUSE_LEFT, 5, 5);
    testing::PressKey(KEY_A);
    EXPECT_EQ(MouseHit(MOUSE_LEFT), 1);
    EXPECT_EQ(KeyHit(KEY_A), 1);
  }
}

TEST_F(InputTest, ResetInputForgetsStateAndPendingEvents) {
  testing::PushKeyDown(KEY_A);
  EXPECT_TRUE(KeyDown(KEY_A));
  testing::PushKeyDown(KEY_B);  // still pending in SDL's queue
  testing::ResetInput();
  EXPECT_FALSE(KeyDown(KEY_A));
  EXPECT_EQ(KeyHit(KEY_A), 0);
  EXPECT_EQ(KeyHit(KEY_B), 0);
}

TEST_F(InputTest, OutOfRangeQueriesAreHarmless) {
  EXPECT_EQ(KeyHit(-1), 0);
  EXPECT_EQ(KeyHit(100000), 0);
  EXPECT_FALSE(KeyDown(KEY_COUNT));
  EXPECT_EQ(MouseHit(99), 0);
  EXPECT_FALSE(MouseDown(-3));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// As a game starts: its hook first, then the display, whose Flip also processes events.
TEST(InputWithDisplayTest, GameHookAddedBeforeOpeningTheDisplaySeesEventsFirst) {
  testing::ResetHooks();
  testing::ResetInput();
  std::vector<int> seen;
  AddHook([&](int, Event* e, void*) {
    seen.push_back(e->id);
    if (e->id == EVENT_MOUSEMOVE) { e->x /= 2; e->y /= 2; }
    if (e->id == EVENT_APPTERMINATE) return static_cast<Event*>(nullptr);
    return e;
  });
  OpenDisplay(640, 480);
  testing::ResetInput();  // window events of the opening are not part of this test
  seen.clear();
  testing::PushMouseMove(640, 480);
  testing::PressKey(KEY_E);
  testing::PushWindowClose();
  Flip(false);
  EXPECT_EQ(seen, (std::vector<int>{EVENT_MOUSEMOVE, EVENT_KEYDOWN, EVENT_KEYUP,
                                    EVENT_APPTERMINATE}));
  EXPECT_EQ(MouseX(), 320);
  EXPECT_EQ(MouseY(), 240);
  EXPECT_EQ(KeyHit(KEY_E), 1);
  EXPECT_FALSE(AppTerminate());  // the game's hook consumed it
  CloseDisplay();
  OpenDisplay(320, 240);  // reopening adds no second polled-input hook
  testing::Click(MOUSE_LEFT, 10, 10);
  EXPECT_EQ(MouseHit(MOUSE_LEFT), 1);
  CloseDisplay();
  testing::ResetHooks();
}

}  // namespace
}  // namespace platform
