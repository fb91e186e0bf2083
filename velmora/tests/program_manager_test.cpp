// The program manager driven as the real program runs: Main with its frame loop, real SDL events
// pushed onto the queue, and the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/program_manager.h"
#include "framework/program_settings.h"
#include "gui/gui_object.h"
#include "platform/display.h"
#include "platform/error.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "test_support.h"

namespace velmora {
namespace {

namespace pt = platform::testing;
using Log = std::vector<std::string>;

// A screen that logs its life cycle and events and runs a script once per frame.
class TestScreen : public TView {
 public:
  using Script = std::function<void(TestScreen&)>;
  // The log is held by reference, so it must outlive the screen; a null script leaves each frame
  // to count and record only.
  TestScreen(std::string name, Log& log, Script script = nullptr)
      : name_(std::move(name)), log_(log), script_(std::move(script)) {}

  void onCreate() override { log_.push_back(name_ + ".onCreate"); }
  void onStart() override { log_.push_back(name_ + ".onStart"); }
  void onPause() override { log_.push_back(name_ + ".onPause"); }
  void onResume() override { log_.push_back(name_ + ".onResume"); }
  void onStop() override { log_.push_back(name_ + ".onStop"); }
  void onDestroy() override { log_.push_back(name_ + ".onDestroy"); }
  // Keeps a copy of every event offered; returning nullptr when consumeAll is set is the case the
  // consumed-event test checks against the polled input.
  platform::Event* onEvent(int, platform::Event* event, void*) override {
    events.push_back(*event);
    return consumeAll ? nullptr : event;
  }
  // Appends dt before running the script, so dts[n-1] belongs to frame n, and a clock advanced in
  // frame n shows in frame n+1.
  void onProcess(double dt) override {
    ++frames;
    dts.push_back(dt);
    if (script_) script_(*this);
    // Touches this screen after a switch made by the script: it must still be alive.
    afterScript = frames;
    if (frames > 200) TProgramManager::getInstance()->shutdown();  // a broken test must end
  }
  void onDraw() override { ++draws; }

  // A negative data matches any data, so sawEvent(EVENT_MOUSEDOWN) is true for a mouse-down of any
  // button or position.
  bool sawEvent(int id, int data = -1) const {
    return std::any_of(events.begin(), events.end(), [&](const platform::Event& e) {
      return e.id == id && (data < 0 || e.data == data);
    });
  }

  // frames counts onProcess calls and draws counts onDraw calls; afterScript only copies frames
  // once the script has returned.
  int frames = 0, draws = 0, afterScript = 0;
  bool consumeAll = false;
  std::vector<double> dts;
  std::vector<platform::Event> events;

 private:
  std::string name_;
  // Every screen of a test writes to the fixture's one log, so the life cycles of A, B and C
  // interleave in call order.
  Log& log_;
  Script script_;
};

class ProgramManagerTest : public ::testing::Test {
 protected:
  // Each test starts with no hooks, no pending input and a manual clock at 100000, and remembers
  // the folder that useDisplay leaves.
  void SetUp() override {
    pt::ResetHooks();
    pt::ResetInput();
    pt::UseManualClock(true, 100000);
    TProgramSettings::GFX_WIDTH_NATIVE = 0;
    TProgramSettings::GFX_HEIGHT_NATIVE = 0;
    TProgramSettings::GFX_WINDOWED = false;
    TProgramSettings::PLAYERNAME.clear();
    home_ = std::filesystem::current_path();
  }
  // The folder goes back before dir_ is removed; startview is reset because the screen it holds
  // refers to this fixture's log.
  void TearDown() override {
    std::filesystem::current_path(home_);
    TProgramSettings::startview.reset();
    pt::UseManualClock(false);
    pt::ResetHooks();
    pt::ResetInput();
  }

  // Run from a folder whose settings ask for a window of width x height.
  void useDisplay(int width, int height) {
    // The settings always ask for a window (fullscreen 0) of the given size, written in the
    // scratch folder.
    testsupport::writeFile(dir_.file("res/settings.ini"),
                           "<program gfxwidth=\"" + std::to_string(width) + "\" gfxheight=\"" +
                               std::to_string(height) + "\" fullscreen=\"0\"/>\r\n");
    // The start-up test finds res/settings.ini by this relative path, so changing the folder makes
    // that name point to the file just written.
    std::filesystem::current_path(dir_.path());
  }

  // The screen stays reachable through the returned pointer after Main, for checks on its frames
  // and events.
  std::shared_ptr<TestScreen> start(const std::string& name, TestScreen::Script script) {
    auto screen = std::make_shared<TestScreen>(name, log_, std::move(script));
    TProgramSettings::startview = screen;
    return screen;
  }

  // Main runs to its end on a local manager; the instance must already be cleared while that
  // object still exists.
  void runMain() {
    TProgramManager manager;
    manager.Main();
    EXPECT_EQ(TProgramManager::getInstance(), nullptr);
  }

  Log lifeCycle() const {
    Log out;
    for (const auto& entry : log_) {
      if (entry.find(".on") != std::string::npos) out.push_back(entry);
    }
    return out;
  }

  Log log_;
  testsupport::TempDir dir_;
  std::filesystem::path home_;
};

// Hits recorded in A and the key still pending at the switch must both be gone by B's first frame.
TEST_F(ProgramManagerTest, SwitchingScreensRunsTheLifeCycleInOrderAndDropsPendingInput) {
  useDisplay(320, 240);
  int hitsInB = -1;
  start("A", [&](TestScreen& a) {
    if (a.frames == 1) {
      // Pumped at the end of this frame and recorded as hits that nobody reads.
      pt::PressKey(platform::KEY_B);
      pt::Click(platform::MOUSE_LEFT, 10, 10);
    }
    if (a.frames == 2) {
      pt::PressKey(platform::KEY_A);  // still pending when the switch flushes
      auto b = std::make_shared<TestScreen>("B", log_, [&](TestScreen& self) {
        if (self.frames != 1) return;
        hitsInB = platform::KeyHit(platform::KEY_A) + platform::KeyHit(platform::KEY_B) +
                  platform::MouseHit(platform::MOUSE_LEFT);
        // Only the manager holds B and C: B must survive returning into this script.
        TProgramManager::getInstance()->_setCurrentView(std::make_shared<TestScreen>(
            "C", log_, [](TestScreen&) { TProgramManager::getInstance()->shutdown(); }));
      });
      // Moving b in leaves the manager as its only owner, which is the case the script's own
      // comment relies on.
      TProgramManager::getInstance()->_setCurrentView(std::move(b));
    }
    // After the switch in frame 2, A must get no third onProcess call.
    if (a.frames > 2) ADD_FAILURE() << "A still runs after the switch";
  });
  runMain();

  // The new screen is created before the old one stops and is destroyed, and started only after
  // that.
  EXPECT_EQ(lifeCycle(), (Log{"A.onCreate", "A.onStart", "B.onCreate", "A.onStop", "A.onDestroy",
                              "B.onStart", "C.onCreate", "B.onStop", "B.onDestroy", "C.onStart",
                              "C.onStop", "C.onDestroy"}));
  EXPECT_EQ(hitsInB, 0);
}

// The Q pressed in A's first frame is still queued when the switch happens, and must go to B, not
// A.
TEST_F(ProgramManagerTest, PendingEventsReachTheNewScreenDuringTheSwitch) {
  useDisplay(320, 240);
  auto b = std::make_shared<TestScreen>("B", log_, [](TestScreen&) {
    TProgramManager::getInstance()->shutdown();
  });
  auto a = start("A", [&](TestScreen& self) {
    if (self.frames == 1) {
      pt::PressKey(platform::KEY_Q);
      TProgramManager::getInstance()->_setCurrentView(b);
    }
  });
  runMain();
  EXPECT_TRUE(b->sawEvent(platform::EVENT_KEYDOWN, platform::KEY_Q));
  EXPECT_FALSE(a->sawEvent(platform::EVENT_KEYDOWN, platform::KEY_Q));
}

// A screen that switches to `next` while it handles the first key-down, as the level selection
// does on Escape.
class SwitchingOnKey : public TestScreen {
 public:
  // Named "A" like the plain screen, so both loop cases log the same names.
  SwitchingOnKey(Log& log, std::shared_ptr<TView> next, Script script)
      : TestScreen("A", log, std::move(script)), next_(std::move(next)) {}
  platform::Event* onEvent(int id, platform::Event* event, void* context) override {
    if (event->id == platform::EVENT_KEYDOWN && next_) {
      // next_ is moved out, so only the first key-down switches; the event is still handed to
      // TestScreen::onEvent and recorded by A.
      TProgramManager::getInstance()->_setCurrentView(std::move(next_));
    }
    return TestScreen::onEvent(id, event, context);
  }

 private:
  std::shared_ptr<TView> next_;
};

// Key and mouse hits pending before a switch are gone afterwards, whether the switch is made in
// a screen's processing (the events are still in the queue) or while it handles an event (the
// rest of the burst is still queued behind that one); the events themselves reach the new screen.
TEST_F(ProgramManagerTest, InputPendingAtASwitchIsGoneWhereverTheSwitchIsMade) {
  // Both ways of switching run against fresh hooks, input and settings, so the second case does
  // not inherit the first one's state.
  for (const bool fromEvent : {false, true}) {
    SCOPED_TRACE(fromEvent ? "switched while handling an event" : "switched while processing");
    pt::ResetHooks();
    pt::ResetInput();
    useDisplay(320, 240);
    int hitsInB = -1;
    auto b = std::make_shared<TestScreen>("B", log_, [&](TestScreen& self) {
      if (self.frames != 1) return;
      // Any key hit, mouse hit or character left over from the burst makes the sum nonzero.
      hitsInB = platform::KeyHit(platform::KEY_ESCAPE) + platform::MouseHit(platform::MOUSE_LEFT) +
                platform::GetChar();
      TProgramManager::getInstance()->shutdown();
    });
    // With the key first, the switch on key-down leaves both clicks still queued behind it.
    auto burst = [] {
      pt::PressKey(platform::KEY_ESCAPE);
      pt::Click(platform::MOUSE_LEFT, 10, 10);
      pt::Click(platform::MOUSE_LEFT, 10, 10);
    };
    std::shared_ptr<TestScreen> a;
    if (fromEvent) {
      a = std::make_shared<SwitchingOnKey>(log_, b, [&](TestScreen& self) {
        if (self.frames == 1) burst();  // taken by the next frame's event processing
      });
    } else {
      a = std::make_shared<TestScreen>("A", log_, [&](TestScreen& self) {
        if (self.frames != 1) return;
        burst();
        TProgramManager::getInstance()->_setCurrentView(b);
      });
    }
    TProgramSettings::startview = a;
    runMain();
    EXPECT_EQ(hitsInB, 0);
    EXPECT_TRUE(b->sawEvent(platform::EVENT_MOUSEDOWN));
    // In both cases A processes only the frame in which the switch is made.
    EXPECT_EQ(a->frames, 1);
  }
}

TEST_F(ProgramManagerTest, FrameTimeIsCappedAt25Milliseconds) {
  useDisplay(320, 240);
  // Traced: frame 1 follows a last-process time of 0, so 100000 is capped to 25; then 16, 40 to
  // 25, 25, 26 to 25, 3, and 1000 to 25.
  const std::vector<int> frameLengths = {16, 40, 25, 26, 3, 1000};
  auto screen = start("A", [&](TestScreen& self) {
    // Frames 1 to 6 advance the clock by one length each; frame 7 ends the run, giving seven dts.
    if (self.frames <= static_cast<int>(frameLengths.size())) {
      pt::AdvanceClock(frameLengths[static_cast<size_t>(self.frames - 1)]);
    } else {
      TProgramManager::getInstance()->shutdown();
    }
  });
  runMain();
  // The first frame follows a last-process time of 0.
  EXPECT_EQ(screen->dts, (std::vector<double>{25, 16, 25, 25, 25, 3, 25}));
}

TEST_F(ProgramManagerTest, AWrappedClockPassesItsNegativeDifferenceOn) {
  useDisplay(320, 240);
  // 20 ticks past INT_MAX - 10, the expected clock is INT_MIN + 9, and the difference, about
  // -4.29e9, is passed on because the cap acts only from above.
  pt::UseManualClock(true, INT_MAX - 10);
  auto screen = start("A", [&](TestScreen& self) {
    if (self.frames == 1) pt::AdvanceClock(20);
    if (self.frames == 2) TProgramManager::getInstance()->shutdown();
  });
  runMain();
  ASSERT_EQ(screen->dts.size(), 2u);
  EXPECT_EQ(screen->dts[1], static_cast<double>(INT_MIN + 9) - static_cast<double>(INT_MAX - 10));
}

// END pressed in frame 3 is pumped after that frame, still delivered to the screen, and no fourth
// frame is processed or drawn.
TEST_F(ProgramManagerTest, EndFinishesTheFrameAndStillReachesTheScreen) {
  useDisplay(320, 240);
  auto screen = start("A", [&](TestScreen& self) {
    if (self.frames == 3) pt::PressKey(platform::KEY_END);
  });
  runMain();
  EXPECT_TRUE(screen->sawEvent(platform::EVENT_KEYDOWN, platform::KEY_END));
  EXPECT_EQ(screen->frames, 3);
  EXPECT_EQ(screen->draws, 3);
}

TEST_F(ProgramManagerTest, TerminateEndsTheProgramWithoutReachingScreenOrPolledInput) {
  useDisplay(320, 240);
  // Starts as true, so a false result can only come from the call after Main.
  bool terminateSeenByInput = true;
  auto screen = start("A", [&](TestScreen& self) {
    if (self.frames == 1) pt::PushWindowClose();
  });
  // After the program: the polled input never recorded the close request.
  runMain();
  terminateSeenByInput = platform::AppTerminate();
  EXPECT_FALSE(terminateSeenByInput);
  EXPECT_FALSE(screen->sawEvent(platform::EVENT_APPTERMINATE));
  EXPECT_EQ(screen->frames, 1);
  EXPECT_EQ(screen->draws, 1);
  // The close request is only written to the debug log.
  EXPECT_NE(platform::DebugLogText().find("AppTerminate"), std::string::npos);
}

TEST_F(ProgramManagerTest, SuspendAndResumeAreConsumedWithAndWithoutAScreen) {
  useDisplay(320, 240);
  // The hook records every event id it is handed; the suspend and resume ids must never show up in
  // it.
  std::vector<int> passed;  // what got past the manager's hook and the polled input
  platform::AddHook(
      [&](int, platform::Event* e, void*) {
        passed.push_back(e->id);
        return e;
      },
      nullptr, -1);
  auto screen = start("A", [&](TestScreen& self) {
    if (self.frames == 1) {
      pt::PushFocus(false);
      pt::PushFocus(true);
    }
    if (self.frames == 2) {
      pt::PushFocus(false);
      pt::PushFocus(true);
      pt::PressKey(platform::KEY_END);
      // The second focus pair is flushed with no screen set, so only the first pair reaches
      // onPause and onResume; END then ends the run.
      TProgramManager::getInstance()->_setCurrentView(nullptr);  // the flush delivers them
    }
  });
  runMain();
  EXPECT_EQ(screen->frames, 2);
  EXPECT_FALSE(screen->sawEvent(platform::EVENT_APPSUSPEND));
  EXPECT_FALSE(screen->sawEvent(platform::EVENT_APPRESUME));
  EXPECT_EQ(std::count(passed.begin(), passed.end(), platform::EVENT_APPSUSPEND), 0);
  EXPECT_EQ(std::count(passed.begin(), passed.end(), platform::EVENT_APPRESUME), 0);
  // Exactly one key-down, the END, gets as far as the hook.
  EXPECT_EQ(std::count(passed.begin(), passed.end(), platform::EVENT_KEYDOWN), 1);
  // Only the first pair found a screen.
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "A.onPause"), 1);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "A.onResume"), 1);
  const std::string& debug = platform::DebugLogText();
  EXPECT_NE(debug.find("AppSuspend"), std::string::npos);
  EXPECT_NE(debug.find("AppResume"), std::string::npos);
}

TEST_F(ProgramManagerTest, AConsumedEventIsNeverRecordedByThePolledInput) {
  useDisplay(320, 240);
  int hitsSeen = -1;
  auto screen = start("A", [&](TestScreen& self) {
    if (self.frames == 1) {
      // From here on, the screen returns nullptr for every event, so the S key and right click
      // must leave no hit in frame 2.
      self.consumeAll = true;
      pt::PressKey(platform::KEY_S);
      pt::Click(platform::MOUSE_RIGHT, 5, 5);
    }
    if (self.frames == 2) {
      hitsSeen = platform::KeyHit(platform::KEY_S) + platform::MouseHit(platform::MOUSE_RIGHT);
      TProgramManager::getInstance()->shutdown();
    }
  });
  runMain();
  EXPECT_TRUE(screen->sawEvent(platform::EVENT_KEYDOWN, platform::KEY_S));
  EXPECT_EQ(hitsSeen, 0);
}

// A settings display size, a position pushed in window pixels, and the virtual position both the
// event and MouseX/MouseY must report.
struct MouseCase {
  int displayW, displayH;
  int windowX, windowY;
  int virtualX, virtualY;
};

TEST_F(ProgramManagerTest, MouseMovesArriveInVirtualUnits) {
  // At 1024 x 768 the scale is 800/1024 = 0.78125 and 600/768 = 0.78125, so the window point 512,
  // 384 arrives as 400, 300.
  const std::vector<MouseCase> cases = {
      {800, 600, 123, 456, 123, 456},
      {1024, 768, 512, 384, 400, 300},
      {1600, 1000, 0, 500, 0, 300},       // x clamped from -80
      {1600, 1000, 1599, 999, 800, 599},  // x clamped from 879
      {1280, 1024, 640, 512, 399, 299},   // the single-precision scale lands just below
      {1280, 800, 100, 0, 0, 0},
      {640, 480, 639, 479, 798, 598},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.displayW) + " x " + std::to_string(c.displayH) + " at " +
                 std::to_string(c.windowX) + ", " + std::to_string(c.windowY));
    pt::ResetHooks();
    pt::ResetInput();
    useDisplay(c.displayW, c.displayH);
    int polledX = -1, polledY = -1;
    auto screen = start("A", [&](TestScreen& self) {
      // The move is pushed in frame 1 and read in frame 2, both as an event and through the polled
      // position.
      if (self.frames == 1) pt::PushMouseMove(c.windowX, c.windowY);
      if (self.frames == 2) {
        polledX = platform::MouseX();
        polledY = platform::MouseY();
        TProgramManager::getInstance()->shutdown();
      }
    });
    runMain();
    ASSERT_TRUE(screen->sawEvent(platform::EVENT_MOUSEMOVE));
    const auto move = std::find_if(screen->events.begin(), screen->events.end(),
                                   [](const auto& e) { return e.id == platform::EVENT_MOUSEMOVE; });
    EXPECT_EQ(move->x, c.virtualX);
    EXPECT_EQ(move->y, c.virtualY);
    EXPECT_EQ(polledX, c.virtualX);
    EXPECT_EQ(polledY, c.virtualY);
  }
}

// Fullscreen at 800 x 600: the window centre must arrive as 400, 300 whatever mode the window is
// actually shown in.
TEST_F(ProgramManagerTest, InAFullScreenShownInAnotherModeTheMouseStillMeetsWhatIsDrawn) {
  testsupport::writeFile(dir_.file("res/settings.ini"),
                         "<program gfxwidth=\"800\" gfxheight=\"600\" fullscreen=\"1\"/>\r\n");
  std::filesystem::current_path(dir_.path());
  int windowW = 0, windowH = 0, polledX = -1, polledY = -1;
  auto screen = start("A", [&](TestScreen& self) {
    if (self.frames == 1) {
      pt::WindowSize(windowW, windowH);
      pt::PushMouseMove(windowW / 2, windowH / 2);
    }
    if (self.frames == 2) {
      polledX = platform::MouseX();
      polledY = platform::MouseY();
      TProgramManager::getInstance()->shutdown();
    }
  });
  runMain();
  // A window of exactly 800 x 600 would make the mapping trivial, so the test has nothing to show
  // then.
  if (windowW == 800 && windowH == 600) GTEST_SKIP() << "the driver showed 800 x 600 itself";
  const auto move = std::find_if(screen->events.begin(), screen->events.end(),
                                 [](const auto& e) { return e.id == platform::EVENT_MOUSEMOVE; });
  ASSERT_NE(move, screen->events.end());
  EXPECT_EQ(move->x, 400);
  EXPECT_EQ(move->y, 300);
  EXPECT_EQ(polledX, 400);
  EXPECT_EQ(polledY, 300);
}

// Runs in the folder restored by TearDown, reading the shipped settings and not a scratch file.
TEST_F(ProgramManagerTest, StartUpOpensTheShippedWindowAndAllocatesTheGuiEvents) {
  // The shipped settings, from the game's runtime folder.
  ASSERT_TRUE(std::filesystem::exists("res/settings.ini"));
  int width = 0, height = 0;
  auto screen = start("A", [&](TestScreen&) {
    width = platform::DisplayWidth();
    height = platform::DisplayHeight();
    TProgramManager::getInstance()->shutdown();
  });
  runMain();
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  EXPECT_TRUE(TProgramSettings::GFX_WINDOWED);
  EXPECT_FALSE(TProgramSettings::PLAYERNAME.empty());

  const std::vector<int> ids = {TGuiObject::EVENT_BUTTONPRESSED, TGuiObject::EVENT_BUTTONRELEASED,
                                TGuiObject::EVENT_BUTTONCLICKED, TGuiObject::EVENT_MOUSEOVER,
                                TGuiObject::EVENT_MOUSELEFT};
  // Each GUI event id must lie at or above EVENT_USERBASE and be larger than the one listed before
  // it.
  for (size_t i = 0; i < ids.size(); ++i) {
    EXPECT_GE(ids[i], platform::EVENT_USERBASE);
    if (i > 0) {
      EXPECT_GT(ids[i], ids[i - 1]);
    }
  }
  EXPECT_EQ(platform::UserEventDescription(TGuiObject::EVENT_MOUSELEFT), "The cursor left this object");
  EXPECT_EQ(platform::UserEventDescription(TGuiObject::EVENT_BUTTONPRESSED),
            "A button of the gui got pressed (mouse over and mouse down");
}

TEST_F(ProgramManagerTest, GuiEventsEmittedByAScreenReachItThroughTheHook) {
  useDisplay(320, 240);
  // The click is emitted in every frame the script runs, here only frame 1, and must come back to
  // the screen with data 7.
  auto screen = start("A", [&](TestScreen& self) {
    platform::Event clicked;
    clicked.id = TGuiObject::EVENT_BUTTONCLICKED;
    clicked.data = 7;
    platform::EmitEvent(clicked);
    if (self.frames == 1) TProgramManager::getInstance()->shutdown();
  });
  runMain();
  EXPECT_TRUE(screen->sawEvent(TGuiObject::EVENT_BUTTONCLICKED, 7));
}

// No TestScreen runs, so its 200-frame guard is absent; nothing calls shutdown, and the END
// pressed before Main must end the run.
TEST_F(ProgramManagerTest, WithoutAFirstScreenTheProgramStillStartsAndEnds) {
  useDisplay(320, 240);
  TProgramSettings::startview.reset();
  int keysPassed = 0;
  platform::AddHook(
      [&](int, platform::Event* e, void*) {
        if (e->id == platform::EVENT_KEYDOWN) ++keysPassed;
        return e;
      },
      nullptr, -1);
  pt::PressKey(platform::KEY_END);
  runMain();
  // The END key-down passes the hook exactly once.
  EXPECT_EQ(keysPassed, 1);
}

}  // namespace
}  // namespace velmora
