// The whole program driven through its menus with real input events: level choice, pause,
// options with Config.cfg, game over and closing the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "game.h"
#include "globals.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "script.h"
#include "settings.h"
#include "test_support.h"

namespace fs = std::filesystem;
namespace pt = platform::testing;
using namespace quorvel;
using qtest::ClickButton;
using qtest::Script;
using qtest::Step;

namespace {

// Button places on an 800 x 600 display (W = 400, H = 300).
constexpr int W = 400, H = 300;

// Every test runs in its own game folder, created for an 800 x 600 display and made the working
// directory, so relative paths resolve inside it. TearDown undoes these steps in reverse order.
class Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    // W and H above are half of this 800 x 600, so a folder of another size would move every
    // button these tests aim at.
    folder_ = std::make_unique<qtest::GameFolder>(800, 600);
    fs::current_path(folder_->Path());
    // Tests that run several scripts call this again before each one.
    qtest::ResetSession();
  }
  void TearDown() override {
    // Script::Run clears the observer itself when RunGame returns. Clearing it here as well leaves
    // no lambda tied to a finished test's Script behind.
    SetFrameObserver(nullptr);
    platform::CloseDisplay();
    // The working directory goes back to the start folder before folder_ is released.
    fs::current_path(qtest::StartFolder());
    folder_.reset();
  }
  // A script passes only if RunGame returns 0, every step fired and the frame limit was not
  // reached. Waiting() names the step it was stuck on.
  void RunScript(Script& script) {
    EXPECT_EQ(script.Run(), 0);
    EXPECT_TRUE(script.Done()) << "still waiting for: " << script.Waiting();
    EXPECT_FALSE(script.TimedOut());
  }
  // On the level choice page, ClickButton(W - 200, H - 50) presses at (200, 225) in display
  // pixels, which is the Level1 button's spot.
  static Step IntoLevel1() {
    return {"level choice", [] { return Game.Menu == 3; }, [] { ClickButton(W - 200, H - 50); }};
  }
  // Checks that the level runs unpaused with this money and this many towers.
  static auto InLevelUnpausedWith(int32_t money, size_t towers) {
    // The values are captured by copy, so the returned check can be stored in a case list and run
    // long after this call.
    return [money, towers] {
      EXPECT_EQ(Game.Auswahl, 1);
      EXPECT_EQ(Game.Pause, 0);
      EXPECT_EQ(Game.Turmlist.Count(), towers);
      EXPECT_EQ(Game.Geld, money);
    };
  }
  std::unique_ptr<qtest::GameFolder> folder_;
};

// Inside a level, Escape toggles Game.Pause. The pause button at H - 100 resumes and the one at H
// + 100 leaves to the main menu. H + 150 on the main menu is End Game, which must end the run
// before the 2000-frame limit.
TEST_F(Menus, FromTheMainMenuIntoALevelPauseAndBack) {
  Script script(
      {
          {"main menu", [] { return Game.Menu == 0; }, [] { ClickButton(W, H - 50); }},
          {"single player", [] { return Game.Menu == 1; }, [] { ClickButton(W, H - 50); }},
          IntoLevel1(),
          {"level started", [] { return Game.Auswahl == 1; },
           [] {
             // These are the message, map name, Game.Geld and Game.Leben that Level1 starts with.
             EXPECT_EQ(Game.Msg, "Ready for Level1?");
             EXPECT_EQ(Game.MapName, "Level1");
             EXPECT_EQ(Game.Geld, 300);
             EXPECT_EQ(Game.Leben, 15);
             // Each following step waits for the Pause value that the previous press should have
             // set, so a toggle that fails stalls the script and shows up through Waiting().
             pt::PressKey(platform::KEY_ESCAPE);
           }},
          {"paused", [] { return Game.Pause == 1; }, [] { pt::PressKey(platform::KEY_ESCAPE); }},
          {"resumed", [] { return Game.Pause == 0; }, [] { pt::PressKey(platform::KEY_ESCAPE); }},
          {"paused again", [] { return Game.Pause == 1; }, [] { ClickButton(W, H - 100); }},
          {"resumed by the button", [] { return Game.Pause == 0; },
           [] { pt::PressKey(platform::KEY_ESCAPE); }},
          {"paused once more", [] { return Game.Pause == 1; }, [] { ClickButton(W, H + 100); }},
          {"back in the menu", [] { return Game.Auswahl == 0 && Game.Menu == 0; },
           [] {
             // Leaving through the pause menu must clear Game.Pause and leave Game.Beenden at 0.
             EXPECT_EQ(Game.Pause, 0);
             EXPECT_EQ(Game.Beenden, 0);
             ClickButton(W, H + 150);
           }},
      },
      2000);
  RunScript(script);
  // End Game leaves Game.Auswahl at 3.
  EXPECT_EQ(Game.Auswahl, 3);
}

// ClickButton's third argument 2 sends the press with mouse button 2 instead of 1.
TEST_F(Menus, ARightClickIsUsedUpAndBackLeavesTheSinglePlayerPage) {
  Script script(
      {
          {"main menu", [] { return Game.Menu == 0; }, [] { ClickButton(W, H - 50, 2); }},
          {"right click did nothing", [] { return true; },
           [] {
             // This step's condition is always true, so it runs two frames after the right click,
             // the least gap Script allows. By then the page must still be the main menu.
             EXPECT_EQ(Game.Menu, 0);
             ClickButton(W, H - 50);
           }},
          {"single player", [] { return Game.Menu == 1; }, [] { ClickButton(W, H + 150); }},
          {"main again", [] { return Game.Menu == 0; }, [] { ClickButton(W, H + 150); }},
      },
      500);
  RunScript(script);
}

// A press or key that nothing took in its frame is gone afterwards: the pointer reaching a button,
// the end of the pause or the start of a level does not bring it back. What the player does take
// still acts, once.
TEST_F(Menus, APressNothingTookDoesNotActLater) {
  // Each entry holds steps that reach a page and make the press under test, then a check after
  // about 20 quiet frames. The check is null when the last press ends the game by itself.
  struct Case {
    const char* what;
    std::vector<Step> steps;  // each waits for its page, then acts
    std::function<void()> check;
  };
  // Every step made with `after` shares this counter. Only the step the script waits on evaluates
  // its condition, so one counter serves them all; each act resets it, and so does the start of
  // each case.
  int waited = 0;
  // Script evaluates a condition only from the second frame after an act. The step made here
  // therefore acts on the (frames + 1)th frame after the previous step: after(3, ...) acts on the
  // fourth frame.
  const auto after = [&waited](int frames, std::function<void()> act) {
    return Step{"a few frames", [&waited, frames] { return ++waited >= frames; },
                [&waited, act] {
                  waited = 0;
                  // act may be null, which leaves a plain wait.
                  if (act) act();
                }};
  };
  // These steps are reused for the usual route: main menu to single player, single player to the
  // level choice, and Escape once the level runs.
  const Step toSinglePlayer{"main menu", [] { return Game.Menu == 0; },
                            [] { ClickButton(W, H - 50); }};
  const Step toLevelChoice{"single player", [] { return Game.Menu == 1; },
                           [] { ClickButton(W, H - 50); }};
  const Step levelStarted{"level started", [] { return Game.Auswahl == 1; },
                          [] { pt::PressKey(platform::KEY_ESCAPE); }};
  const std::vector<Case> cases = {
      {"a click on empty space, then the pointer onto End Game",
       {{"main menu", [] { return Game.Menu == 0; },
         [] { pt::Click(platform::MOUSE_LEFT, 100, 550); }},
        after(3, [] { pt::PushMouseMove(W, H + 140); })},
       [] {
         // The click at (100, 550) hit no button. Moving the pointer into End Game's box, which
         // ends at H + 150 = 450, must not replay it, so no page changed and the game did not end.
         EXPECT_EQ(Game.Auswahl, 0);
         EXPECT_EQ(Game.Menu, 0);
       }},
      {"a click between the pause buttons, then Escape",
       {toSinglePlayer, toLevelChoice, IntoLevel1(), levelStarted,
        {"paused", [] { return Game.Pause == 1; },
         [] { pt::Click(platform::MOUSE_LEFT, 400, 250); }},
        after(3, [] { pt::PressKey(platform::KEY_ESCAPE); })},
       InLevelUnpausedWith(300, 0)},
      {"Escape on the level choice, then Level1",
       {toSinglePlayer, toLevelChoice,
        {"level choice", [] { return Game.Menu == 3; }, [] { pt::PressKey(platform::KEY_ESCAPE); }},
        after(3, [] { ClickButton(W - 200, H - 50); })},
       InLevelUnpausedWith(300, 0)},
      {"Escape in the main menu reaches no level either",
       {{"main menu", [] { return Game.Menu == 0; }, [] { pt::PressKey(platform::KEY_ESCAPE); }},
        after(2, [] { ClickButton(W, H - 50); }), toLevelChoice, IntoLevel1()},
       InLevelUnpausedWith(300, 0)},
      {"a click over End Game still ends the game",
       {{"main menu", [] { return Game.Menu == 0; }, [] { ClickButton(W, H + 150); }}},
       nullptr},
      {"a click in the level still builds",
       {toSinglePlayer, toLevelChoice, IntoLevel1(),
        {"level started", [] { return Game.Auswahl == 1; },
         [] { pt::Click(platform::MOUSE_LEFT, 400, 250); }}},
       InLevelUnpausedWith(200, 1)},
      {"a right click on a level button is used up",
       {toSinglePlayer, toLevelChoice,
        {"level choice", [] { return Game.Menu == 3; }, [] { ClickButton(W - 200, H - 50, 2); }},
        after(3, [] { pt::PushMouseMove(W - 200, H - 25); })},  // onto Level2
       [] {
         // The right click left the level choice page open, and moving the pointer onto another
         // level button afterwards started no level.
         EXPECT_EQ(Game.Menu, 3);
         EXPECT_EQ(Game.Auswahl, 0);
       }},
      {"a button held down counts once",
       {{"main menu", [] { return Game.Menu == 0; },
         [] {
           // The pointer is moved onto the button first and then held down for about 20 frames
           // before the release. A press counted every frame would also hit the button at the same
           // spot on the single player page, which leads to the level choice (Game.Menu 3).
           pt::PushMouseMove(W, H - 75);
           pt::PushMouseDown(platform::MOUSE_LEFT, W, H - 75);
         }},
        after(20, [] { pt::PushMouseUp(platform::MOUSE_LEFT, W, H - 75); })},
       [] { EXPECT_EQ(Game.Menu, 1); }},  // "Levelauswahl" lies under the held pointer
  };
  // Every case runs a whole program session of its own inside this one test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qtest::ResetSession();
    // A case that stalled can leave the counter mid-count, and zeroing it keeps the next case's
    // first `after` exact.
    waited = 0;
    // The steps are copied so that the appended check step does not alter the const case list.
    std::vector<Step> steps = c.steps;
    if (c.check) {
      // The check runs about 21 frames after the last press, and Game.Ende = 1 then ends the run
      // with every step done. c is captured by reference, which stays valid because cases outlives
      // the script.
      steps.push_back(after(20, [&c] {
        c.check();
        Game.Ende = 1;
      }));
    }
    Script script(steps, 1000);
    RunScript(script);
    // With no check, the last press was End Game, which must have ended the run by itself.
    if (!c.check) {
      EXPECT_EQ(Game.Auswahl, 3);
    }
    // Closing the display after each case matches what TearDown does after a single run.
    platform::CloseDisplay();
  }
}

// The size button at (W - 200, H) steps through 800 x 600, 1024 x 768 and 1280 x 600: forward with
// mouse button 1, back with button 2. (W + 200, H) toggles Game.BloodOn, (W - 200, H + 125)
// switches Game.WMode between 0 and 32, and (W, H + 200) accepts.
TEST_F(Menus, OptionsStepTheSizeToggleBloodAndRewriteTheSettings) {
  Script script(
      {
          {"main menu", [] { return Game.Menu == 0; }, [] { ClickButton(W, H + 50); }},
          {"options", [] { return Game.Menu == 2 && Game.AWidth == 800; },
           [] { ClickButton(W - 200, H, 2); }},  // nothing before 800 x 600
          {"still 800", [] { return true; },
           [] {
             // The right click at the first size left the width at 800, and a left click now moves
             // on to 1024 x 768.
             EXPECT_EQ(Game.AWidth, 800);
             ClickButton(W - 200, H);
           }},
          {"1024 x 768", [] { return Game.AWidth == 1024 && Game.AHeight == 768; },
           [] { ClickButton(W - 200, H); }},
          {"1280 x 600", [] { return Game.AWidth == 1280 && Game.AHeight == 600; },
           [] { ClickButton(W - 200, H, 2); }},
          {"back to 1024", [] { return Game.AWidth == 1024; }, [] { ClickButton(W - 200, H); }},
          {"1280 again", [] { return Game.AWidth == 1280; }, [] { ClickButton(W + 200, H); }},
          {"blood off", [] { return Game.BloodOn == 0; }, [] { ClickButton(W - 200, H + 125); }},
          {"full screen on", [] { return Game.WMode == 32; },
           [] { ClickButton(W - 200, H + 125); }},
          {"full screen off", [] { return Game.WMode == 0; }, [] { ClickButton(W, H + 200); }},
          {"accepted", [] { return Game.WWidth == 1280; },
           [] {
             // Accepting resizes the display to the chosen 1280 x 600 and rewrites the settings
             // file, which is compared here byte for byte.
             EXPECT_EQ(platform::DisplayWidth(), 1280);
             EXPECT_EQ(platform::DisplayHeight(), 600);
             EXPECT_EQ(qtest::ReadBytes(kConfigFile), std::string("\x00\x05\x58\x02\x00\x00", 6));
             // The display is now 1280 x 600, so its centre is (640, 300) and the usual offsets
             // apply from there: Back at +250 and, on the main menu, End Game at +150.
             ClickButton(640, 300 + 250);  // "Back" on the new display
           }},
          {"main menu", [] { return Game.Menu == 0; }, [] { ClickButton(640, 300 + 150); }},
      },
      1000);
  RunScript(script);
}

// Leaving the options by Back without accepting keeps the Game.BloodOn toggle. The chosen size is
// dropped by the time the options open again, and the settings file is not rewritten.
TEST_F(Menus, BackKeepsTogglesButDropsAnUnacceptedSize) {
  Script script(
      {
          {"main menu", [] { return Game.Menu == 0; }, [] { ClickButton(W, H + 50); }},
          {"options", [] { return Game.Menu == 2; }, [] { ClickButton(W - 200, H); }},
          {"1024 chosen", [] { return Game.AWidth == 1024; }, [] { ClickButton(W + 200, H); }},
          {"blood off", [] { return Game.BloodOn == 0; }, [] { ClickButton(W, H + 250); }},
          {"main menu", [] { return Game.Menu == 0; }, [] { ClickButton(W, H + 50); }},
          {"options again", [] { return Game.Menu == 2; },
           [] {
             // The 1024 chosen before Back is gone, and AWidth shows 800 again.
             EXPECT_EQ(Game.AWidth, 800);
             EXPECT_EQ(Game.BloodOn, 0);
             EXPECT_EQ(qtest::ReadBytes(kConfigFile)[5], '\x01');  // not saved
             // Closing the window sets Game.Ende to 1 and ends the run.
             pt::PushWindowClose();
           }},
      },
      1000);
  RunScript(script);
  EXPECT_EQ(Game.Ende, 1);
}

TEST_F(Menus, AnUnwritableSettingsFileKeepsTheNewSettingsForThisRun) {
  // Any file of that name is removed first, because fs::create_directory reports an error where a
  // non-directory already exists.
  fs::remove(kConfigFile);
  fs::create_directory(kConfigFile);  // read as missing: 800 x 600; cannot be written
  ::testing::internal::CaptureStderr();
  Script script(
      {
          {"main menu", [] { return Game.Menu == 0; },
           [] {
             // Game.BloodOn starts at 1 as well.
             EXPECT_EQ(Game.WWidth, 800);
             EXPECT_EQ(Game.BloodOn, 1);
             ClickButton(W, H + 50);
           }},
          {"options", [] { return Game.Menu == 2; }, [] { ClickButton(W - 200, H); }},
          {"1024 chosen", [] { return Game.AWidth == 1024; }, [] { ClickButton(W, H + 200); }},
          {"accepted", [] { return Game.WWidth == 1024; },
           [] {
             // The failed save does not stop the display from taking the new 1024 width.
             EXPECT_EQ(platform::DisplayWidth(), 1024);
             // At 1024 x 768 the centre is (512, 384). Back sits at 384 + 250, and the menu
             // buttons that follow keep their usual offsets from that centre.
             ClickButton(512, 384 + 250);
           }},
          {"main menu", [] { return Game.Menu == 0; }, [] { ClickButton(512, 384 - 50); }},
          {"single player", [] { return Game.Menu == 1; }, [] { ClickButton(512, 384 - 50); }},
          {"level choice", [] { return Game.Menu == 3; }, [] { ClickButton(512 - 200, 384 - 50); }},
          {"level runs at the new size", [] { return Game.Auswahl == 1; },
           [] { pt::PushWindowClose(); }},
      },
      1000);
  RunScript(script);
  // Exactly one line is expected on stderr: the file name, the system's error text, and that the
  // settings hold for this run only.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Config.cfg: cannot save the settings (Is a directory); they hold for this run only\n");
  // The game leaves the directory in place.
  EXPECT_TRUE(fs::is_directory(kConfigFile));
}

// Game over is recognised by Game.Leben at or below 0 while Game.Menu is 3. Its title sits at (W,
// H) and its Back button at (W, H + 250).
TEST_F(Menus, LosingEveryLifeShowsGameOverAndBackReturnsToTheMenu) {
  // A level four cells wide: every enemy walks straight out.
  std::vector<std::string> rows(10, std::string(4, '.'));
  // The two bottom rows become '#', and the eight rows above stay '.'.
  rows[8] = rows[9] = std::string(4, '#');
  qtest::WriteLevel("Level1", rows, 0, 0, 0, {{0, 5, 1, 4, 2}});
  // everyFrame raises this count, and Script calls everyFrame before it checks the steps, so the
  // game over step sees the current count and fires only after three game-over frames.
  int overFrames = 0;
  Script script(
      {
          {"main menu", [] { return Game.Menu == 0; }, [] { ClickButton(W, H - 50); }},
          {"single player", [] { return Game.Menu == 1; }, [] { ClickButton(W, H - 50); }},
          IntoLevel1(),
          {"game over", [&] { return overFrames >= 3; }, [] { ClickButton(W, H); }},
          {"the title is no button", [] { return true; },
           [] {
             // The click on the title changed nothing, so the page is still 3.
             EXPECT_EQ(Game.Menu, 3);
             ClickButton(W, H + 250);
           }},
          {"main menu", [] { return Game.Menu == 0 && Game.Auswahl == 0; },
           [] { ClickButton(W, H + 150); }},
      },
      3000);
  script.everyFrame = [&] {
    if (Game.Leben <= 0 && Game.Menu == 3) ++overFrames;
  };
  RunScript(script);
  // Game.Leben stays at or below 0 after the return to the menu, and End Game then ended the run.
  EXPECT_LE(Game.Leben, 0);
  EXPECT_EQ(Game.Auswahl, 3);
}

// The settings file asks for full screen (mode 32) before the game starts. When the window then
// comes out larger than 800 x 600, a pointer given in window pixels must still hit the buttons
// drawn on the 800 x 600 display.
TEST_F(Menus, InAFullScreenOfAnotherModeThePointerMeetsTheButtonsWhereTheyAreDrawn) {
  Settings fullScreen;
  fullScreen.mode = 32;
  ASSERT_TRUE(WriteSettings(kConfigFile, fullScreen));
  // The dummy driver shows 800 x 600 in its one larger mode, scaled.
  int windowW = 0, windowH = 0;
  // The display is opened and closed once here only to learn the window size the driver gives this
  // mode.
  platform::OpenDisplay(800, 600, 32);
  pt::WindowSize(windowW, windowH);
  platform::CloseDisplay();
  if (windowW == 800 && windowH == 600) GTEST_SKIP() << "the driver has an 800 x 600 mode";
  // A player aims at the button as it shows on the screen, in window pixels.
  const auto clickOnScreen = [windowW, windowH](int x, int y) {
    // Display coordinates are scaled to window pixels after ClickButton's 25-pixel lift, and the
    // division truncates. In a 1600 x 1200 window, (W, H + 50) becomes (800, 650).
    pt::Click(platform::MOUSE_LEFT, x * windowW / 800, (y - 25) * windowH / 600);
  };
  Script script(
      {
          {"main menu", [] { return Game.Menu == 0; }, [&] { clickOnScreen(W, H + 50); }},
          {"options", [] { return Game.Menu == 2; },
           [&] {
             // The game keeps its display 800 wide although the window is larger.
             EXPECT_EQ(platform::DisplayWidth(), 800);
             clickOnScreen(W - 200, H + 125);  // "Yes", not "Fullscreen:" above it
           }},
          {"full screen off", [] { return Game.WMode == 0; }, [&] { clickOnScreen(W, H + 250); }},
          {"main menu again", [] { return Game.Menu == 0; }, [&] { clickOnScreen(W, H + 150); }},
      },
      500);
  RunScript(script);
  EXPECT_EQ(Game.Auswahl, 3);  // "End Game"
}

// Closing the window must end RunGame within a few frames, both on the main menu and inside a
// level.
TEST_F(Menus, ClosingTheWindowEndsTheProgramInAMenuAndInALevel) {
  // The condition is always true, so the close is pushed on the second frame.
  Script inMenu({{"main menu", [] { return true; }, [] { pt::PushWindowClose(); }}}, 100);
  RunScript(inMenu);
  EXPECT_EQ(Game.Ende, 1);
  // Frames() counts every frame until RunGame returned. At most 5 means the close took effect
  // within three frames of being pushed.
  EXPECT_LE(inMenu.Frames(), 5);

  // The second script starts from a fresh session in the same test.
  qtest::ResetSession();
  int levelFrames = 0;
  Script inLevel(
      {
          {"main menu", [] { return Game.Menu == 0; }, [] { ClickButton(W, H - 50); }},
          {"single player", [] { return Game.Menu == 1; }, [] { ClickButton(W, H - 50); }},
          IntoLevel1(),
          {"level", [] { return Game.Auswahl == 1; }, [] { pt::PushWindowClose(); }},
      },
      500);
  // Only frames spent in the level are counted, so the bound below leaves out the menu frames
  // before it.
  inLevel.everyFrame = [&] {
    if (Game.Auswahl == 1) ++levelFrames;
  };
  RunScript(inLevel);
  EXPECT_EQ(Game.Ende, 1);
  EXPECT_LE(levelFrames, 5);
}

}  // namespace

// A double-click whose first press changes the page leaves its second press (SDL counts it as
// click 2 of a run, some frames later) unheard on the new page; a click of its own still acts.
TEST_F(Menus, TheSecondPressOfADoubleClickDoesNotActOnThePageTheFirstOpened) {
  struct Case {
    const char* what;
    std::vector<Step> before;  // up to the page with the button
    Step onThePage;            // waits for it
    int x, y;                  // the button's spot, where both presses go
    int secondClicks;          // 2: a double-click; 1: a new click on the same spot
    std::function<void()> check;
  };
  const std::vector<Step> toLevelChoice = {
      {"main menu", [] { return Game.Menu == 0; }, [] { ClickButton(W, H - 50); }},
      {"single player", [] { return Game.Menu == 1; }, [] { ClickButton(W, H - 50); }},
  };
  std::vector<Step> toPause = toLevelChoice;
  toPause.push_back(IntoLevel1());
  toPause.push_back({"level started", [] { return Game.Auswahl == 1; },
                     [] { pt::PressKey(platform::KEY_ESCAPE); }});
  // Only the name and condition of this step are used; its act is replaced below.
  const Step levelChoice{"level choice", [] { return Game.Menu == 3; }, nullptr};
  // The second press lands on the level, and no turret with Game.Geld still at 300 shows that it
  // was ignored.
  const auto noTurretBought = [] {
    EXPECT_EQ(Game.Auswahl, 1);
    EXPECT_EQ(Game.Pause, 0);
    EXPECT_EQ(Game.Turmlist.Count(), 0u);
    EXPECT_EQ(Game.Geld, 300);
  };
  // These are raw spots. (W - 200, H - 75) and (W, H - 75) are where ClickButton(W - 200, H - 50)
  // and ClickButton(W, H - 50) press, and (W, H - 125) is ClickButton(W, H - 100), the resume
  // button.
  const std::vector<Case> cases = {
      {"into a level", toLevelChoice, levelChoice, W - 200, H - 75, 2, noTurretBought},
      {"out of the pause", toPause, {"paused", [] { return Game.Pause == 1; }, nullptr}, W,
       H - 125, 2, noTurretBought},
      {"onto the single player page", {}, {"main menu", [] { return Game.Menu == 0; }, nullptr},
       W, H - 75, 2, [] { EXPECT_EQ(Game.Menu, 1); }},
      {"a new click in the level", toLevelChoice, levelChoice, W - 200, H - 75, 1,
       [] {
         // The same spot pressed as a fresh click (count 1) does build: one turret, and Game.Geld
         // below 300.
         EXPECT_EQ(Game.Turmlist.Count(), 1u);
         EXPECT_LT(Game.Geld, 300);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qtest::ResetSession();
    std::vector<Step> steps = c.before;
    // The step keeps the case's page condition but acts with a raw pt::Click at the case's spot.
    steps.push_back({c.onThePage.what, c.onThePage.when,
                     [&c] { pt::Click(platform::MOUSE_LEFT, c.x, c.y); }});
    // The counter is local to this case. The step lambdas capture it by reference, and the Script
    // that uses them ends within the iteration.
    int waited = 0;
    // About 100 ms later.
    steps.push_back({"the second press", [&waited] { return ++waited >= 6; }, [&] {
                       // Down and up are pushed in the same frame, with the case's click count.
                       pt::PushMouseDown(platform::MOUSE_LEFT, c.x, c.y, c.secondClicks);
                       pt::PushMouseUp(platform::MOUSE_LEFT, c.x, c.y, c.secondClicks);
                       // The counter is reset so that the settled step counts its 30 checks from
                       // zero.
                       waited = 0;
                     }});
    steps.push_back({"settled", [&waited] { return ++waited >= 30; }, [&c] {
                       c.check();
                       // Setting Game.Ende stops the game once every step has fired, so Done()
                       // holds as RunScript expects.
                       Game.Ende = 1;
                     }});
    Script script(steps, 3000);
    RunScript(script);
    platform::CloseDisplay();
  }
}

// Only a press that changed the page drops the rest of its run of quick clicks; a key that changed
// it (Escape) drops nothing. A hand on the frame clock (60 frames a second) holds each press 5
// frames (about 80 ms); a press's click count is SDL's (2: it follows the last press within the
// double-click time, on the same spot).
TEST_F(Menus, APressIsDroppedOnlyWhenThePressBeforeItInItsRunChangedThePage) {
  struct Act {
    int frame;  // counted from the frame the case starts in
    std::function<void()> act;
  };
  using Hand = std::vector<Act>;
  // A click moves the pointer to the spot and presses at `frame`, then releases 5 frames later at
  // the same spot with the same click count.
  const auto click = [](int frame, int x, int y, int clicks) {
    return Hand{{frame,
                 [=] {
                   pt::PushMouseMove(x, y);
                   pt::PushMouseDown(platform::MOUSE_LEFT, x, y, clicks);
                 }},
                {frame + 5, [=] { pt::PushMouseUp(platform::MOUSE_LEFT, x, y, clicks); }}};
  };
  const auto escape = [](int frame) {
    return Hand{{frame, [] { pt::PressKey(platform::KEY_ESCAPE); }}};
  };
  // The parts are concatenated. Their order does not matter, since each act fires when its own
  // frame comes.
  const auto join = [](std::initializer_list<Hand> parts) {
    Hand all;
    for (const Hand& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  // On Level1 at 800 x 600: a free cell under the spot between the pause options, the floor 20
  // pixels below it, and "Spiel fortsetzen" above, itself over a free cell.
  constexpr int kFree = 250, kFloor = 270, kResume = H - 125;
  const std::vector<Step> toLevelChoice = {
      {"main menu", [] { return Game.Menu == 0; }, [] { ClickButton(W, H - 50); }},
      {"single player", [] { return Game.Menu == 1; }, [] { ClickButton(W, H - 50); }},
  };
  std::vector<Step> toLevel = toLevelChoice;
  toLevel.push_back(IntoLevel1());
  const auto inLevel = [] { return Game.Auswahl == 1; };
  struct Case {
    const char* what;
    std::vector<Step> to;
    std::function<bool()> ready;  // then the hand starts
    Hand hand;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"Escape, a click between the pause options, Escape, a quick click builds", toLevel,
       inLevel, join({escape(0), click(20, W, kFree, 1), escape(31), click(40, W, kFree, 2)}),
       InLevelUnpausedWith(200, 1)},
      {"the same with the last click 0.6 s after Escape", toLevel, inLevel,
       join({escape(0), click(20, W, kFree, 1), escape(31), click(67, W, kFree, 1)}),
       InLevelUnpausedWith(200, 1)},
      {"a click on the floor, then a quick click on the free cell above builds", toLevel, inLevel,
       join({click(0, W, kFloor, 1), click(9, W, kFree, 2)}), InLevelUnpausedWith(200, 1)},
      {"a click beside a button, then a quick click on it", {},
       [] { return Game.Menu == 0; },
       join({click(0, W, H - 38, 1), click(9, W, H - 60, 2)}),
       [] {
         // The click at raw H - 38 = 262 lies below the single player button's box, which ends at
         // 250. It changed no page, so the quick click at 240, inside the box, still opens the
         // page.
         EXPECT_EQ(Game.Menu, 1);
         EXPECT_EQ(Game.Auswahl, 0);
       }},
      {"resumed by the button, paused by Escape, a quick click on the button resumes", toLevel,
       inLevel,
       join({escape(0), click(20, W, kResume, 1), escape(31), click(40, W, kResume, 2)}),
       InLevelUnpausedWith(300, 0)},
      // What the filter is for: these second presses would buy a turret.
      {"a double-click on the resume button", toLevel, inLevel,
       join({escape(0), click(20, W, kResume, 1), click(29, W, kResume, 2)}),
       InLevelUnpausedWith(300, 0)},
      {"a double-click on Level1", toLevelChoice, [] { return Game.Menu == 3; },
       join({click(0, W - 200, H - 75, 1), click(9, W - 200, H - 75, 2)}), InLevelUnpausedWith(300, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qtest::ResetSession();
    // The ready step only starts the clock. everyFrame runs before the steps, so the hand's
    // frame-0 acts run in the frame after ready fired.
    int frame = -1;  // the hand's clock; -1 until it starts
    std::vector<Step> steps = c.to;
    steps.push_back({"ready", c.ready, [&frame] { frame = 0; }});
    int last = 0;
    // last is the latest scheduled frame. In the first case the release at 45 makes it 45, so the
    // check runs at frame 75.
    for (const Act& a : c.hand) last = std::max(last, a.frame);
    Script script(steps, 3000);
    // Each frame fires every act scheduled for the current clock value and then advances the
    // clock.
    script.everyFrame = [&] {
      if (frame < 0) return;
      for (const Act& a : c.hand) {
        if (a.frame == frame) a.act();
      }
      if (frame == last + 30) {
        c.check();
        // Setting Game.Ende ends the run. The ready step was the last one, so the script counts as
        // complete.
        Game.Ende = 1;
      }
      ++frame;
    };
    RunScript(script);
    platform::CloseDisplay();
  }
}
