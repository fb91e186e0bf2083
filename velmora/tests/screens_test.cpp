// The intro, the level selection and the credits, run frame by frame on the manual clock with
// real SDL input, from a scratch copy of the game's folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/run_game.h"
#include "game_run.h"
#include "game_screen_play.h"
#include "gui/gui_image_button.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "screens/view_credits.h"
#include "screens/view_intro.h"
#include "screens/view_level_selection.h"
#include "towers/tower.h"
#include "xml/progress.h"

namespace velmora {
namespace {

namespace pt = platform::testing;
using testsupport::GameFolder;
using testsupport::GameRun;

// The colour the screen is cleared with now.
uint32_t clearColour() {
  platform::Cls();
  return platform::GrabPixmap(400, 300, 1, 1).Read(0, 0);
}

// Runs 25 ms frames until the current screen is no longer an intro; returns the frame count.
int framesUntilTheIntroEnds(GameRun& run, int limit = 400) {
  while (run.viewAs<ViewIntro>() != nullptr && run.framesRun() < limit) run.frame(25);
  return run.framesRun();
}

TEST(IntroScreen, FadesInAndOutThenHandsOverToTheLevelSelection) {
  GameFolder folder;
  GameRun run(std::make_shared<ViewIntro>());
  EXPECT_EQ(clearColour(), 0xFFFFFFFFu);
  run.frames(81);  // 80 frames reach the end of the 2 s fade in, the 81st finishes it
  auto* intro = run.viewAs<ViewIntro>();
  ASSERT_NE(intro, nullptr);
  EXPECT_FALSE(intro->shutdown);
  run.frame();  // the fade out starts
  EXPECT_TRUE(intro->shutdown);
  EXPECT_EQ(intro->fadeeffect->fadeDirectionMode, TViewFadeEffect::FADEDIR_OUT);
  EXPECT_DOUBLE_EQ(intro->fadeeffect->duration, 2000);
  // Two fades of 2000 ms, each found finished one frame after it ends.
  EXPECT_EQ(framesUntilTheIntroEnds(run), 164);
  EXPECT_NE(run.viewAs<ViewLevelSelection>(), nullptr);
  EXPECT_EQ(clearColour(), 0xFF000000u);  // every later screen clears to black
}

TEST(IntroScreen, AKeyOrClickCutsItShortWithAQuickFadeOut) {
  struct Case {
    const char* what;
    std::function<void()> press;
  };
  const std::vector<Case> cases = {
      {"a key", [] { pt::PressKey(platform::KEY_SPACE); }},
      {"a click", [] { pt::Click(platform::MOUSE_RIGHT, 10, 10); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder folder;
    GameRun run(std::make_shared<ViewIntro>());
    run.frames(9);
    c.press();
    run.frame();  // frame 10 takes the press: a 500 ms fade out from clear
    auto* intro = run.viewAs<ViewIntro>();
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->shutdown);
    EXPECT_DOUBLE_EQ(intro->fadeeffect->duration, 500);
    EXPECT_NEAR(intro->fadeeffect->fade, 0.05, 1e-12);
    run.frames(10);
    c.press();  // a further press changes nothing
    pt::PushKeyDown(platform::KEY_A);
    EXPECT_EQ(framesUntilTheIntroEnds(run), 31);
    EXPECT_NE(run.viewAs<ViewLevelSelection>(), nullptr);
  }
}

// A level list of `count` levels, l1 .. lN, each needing the one before.
std::string chainOf(int count) {
  std::string xml = "<levels>\n";
  for (int i = 1; i <= count; ++i) {
    xml += "\t<levelentry id=\"l" + std::to_string(i) + "\" name=\"Level " + std::to_string(i) +
           "\" file=\"level/level" + std::to_string(i) + ".xml\"" +
           (i > 1 ? " pre=\"l" + std::to_string(i - 1) + "\"" : "") + "/>\n";
  }
  return xml + "</levels>\n";
}

std::vector<TGuiImageButton*> buttons(const ViewLevelSelection& view, const std::string& name) {
  std::vector<TGuiImageButton*> out;
  for (const auto& child : *view.gui->children()) {
    if (child->name == name) out.push_back(dynamic_cast<TGuiImageButton*>(child.get()));
  }
  return out;
}

TEST(LevelSelectionScreen, LevelsStandInCentredColumnsOfSix) {
  struct Case {
    int levels;
    std::vector<std::pair<double, double>> centres;  // top-middle of each button
  };
  const std::vector<Case> cases = {
      {1, {{400, 195}}},
      {5, {{400, 195}, {400, 240}, {400, 285}, {400, 330}, {400, 375}}},
      {6, {{300, 195}, {300, 240}, {300, 285}, {300, 330}, {300, 375}, {300, 420}}},
      {7, {{300, 195}, {300, 240}, {300, 285}, {300, 330}, {300, 375}, {300, 420}, {500, 195}}},
      {13, {{200, 195}, {200, 420}, {400, 195}, {400, 420}, {600, 195}}},  // a few of them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.levels) + " levels");
    GameFolder folder;
    folder.write(LEVELLIST_FILE, chainOf(c.levels));
    GameRun run(std::make_shared<ViewLevelSelection>());
    run.frame();
    const auto* view = run.viewAs<ViewLevelSelection>();
    ASSERT_NE(view, nullptr);
    const auto levels = buttons(*view, "selectLevel");
    ASSERT_EQ(levels.size(), static_cast<size_t>(c.levels));
    std::vector<std::pair<double, double>> centres;
    for (const auto* b : levels) centres.push_back({b->X + b->width / 2, b->Y});
    if (c.levels == 13) centres = {centres[0], centres[5], centres[6], centres[11], centres[12]};
    EXPECT_EQ(centres, c.centres);
    const auto leave = buttons(*view, "leave");
    ASSERT_EQ(leave.size(), 1u);
    EXPECT_DOUBLE_EQ(leave[0]->X + leave[0]->width / 2, 720);
    EXPECT_DOUBLE_EQ(leave[0]->Y + leave[0]->height / 2, 570);
  }
}

TEST(LevelSelectionScreen, SavedScoresUnlockLevelsAndCaptionsStepAlongTheHues) {
  GameFolder folder;
  std::string list = chainOf(11);
  list.insert(list.find("</levels>"), "\t<levelentry id=\"x\" name=\"Needs an unknown level\" file=\"x.xml\" pre=\"zz\"/>\n");
  folder.write(LEVELLIST_FILE, list);
  folder.write("save/progress.xml",
               "<progress>\r\n\t<levelscore id=\"l1\" playername=\"P\" score=\"10\"/>\r\n"
               "\t<levelscore id=\"l2\" playername=\"P\" score=\"not a number\"/>\r\n</progress>\r\n");
  GameRun run(std::make_shared<ViewLevelSelection>());
  run.frame();
  const auto* view = run.viewAs<ViewLevelSelection>();
  ASSERT_NE(view, nullptr);
  const auto levels = buttons(*view, "selectLevel");
  ASSERT_EQ(levels.size(), 12u);
  // l1 has no predecessor, l2 and l3 follow won levels; l4 on wait for l3.
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE("button " + std::to_string(i));
    const bool open = i < 3;
    EXPECT_EQ(levels[i]->active, open);
    if (open) {
      EXPECT_EQ(levels[i]->buttonTextColorMouseOver, 0xFFFFFFFFu);
      EXPECT_FLOAT_EQ(levels[i]->imageLightMouseOver, 0.5f);
    } else {
      EXPECT_EQ(levels[i]->buttonTextColor, ViewLevelSelection::LOCKED_CAPTION_COLOR);
      EXPECT_EQ(levels[i]->buttonTextColorMouseOver, ViewLevelSelection::LOCKED_CAPTION_COLOR);
      EXPECT_FLOAT_EQ(levels[i]->imageLightMouseOver, 0);
    }
  }
  EXPECT_EQ(levels[0]->buttonTextColor, 0xFF00FF00u);
  EXPECT_EQ(levels[1]->buttonTextColor, 0xFF4CFF00u);
  EXPECT_EQ(levels[0]->buttontext, "Level 1");
  EXPECT_EQ(static_cast<TLevelEntry*>(levels[2]->extra.get())->id, "l3");

  // With every level won, the eleventh caption shows the hue just above 3.
  folder.write("save/progress.xml",
               "<progress>\n" + [] {
                 std::string s;
                 for (int i = 1; i <= 11; ++i) s += "<levelscore id=\"l" + std::to_string(i) + "\"/>\n";
                 return s;
               }() + "</progress>\n");
  TLevelScore::levelscores.Clear();
  GameRun again(std::make_shared<ViewLevelSelection>());
  again.frame();
  const auto all = buttons(*again.viewAs<ViewLevelSelection>(), "selectLevel");
  EXPECT_EQ(all[10]->buttonTextColor, 0xFFFE00FFu);
  EXPECT_TRUE(all[10]->active);
  EXPECT_FALSE(all[11]->active);  // its predecessor is in no list and has no score
}

// A selection screen that records which level its buttons start.
class RecordingSelection : public ViewLevelSelection {
 public:
  void startLevel(const TLevelEntry& entry) override { started.push_back(entry.id + ":" + entry.file); }
  std::vector<std::string> started;
};

void clickAt(GameRun& run, int x, int y, int button = platform::MOUSE_LEFT) {
  pt::PushMouseMove(x, y);
  run.frame();
  pt::PushMouseDown(button, x, y);
  run.frame();
  pt::PushMouseUp(button, x, y);
  run.frame();
}

TEST(LevelSelectionScreen, AnOpenLevelsButtonStartsItAndALockedOneDoesNothing) {
  GameFolder folder;
  folder.write(LEVELLIST_FILE, chainOf(3));
  folder.write("save/progress.xml", "<progress><levelscore id=\"l1\"/></progress>");
  auto view = std::make_shared<RecordingSelection>();
  GameRun run(view);
  run.frame();
  clickAt(run, 400, 210);  // level 1
  clickAt(run, 400, 300);  // level 3: locked
  clickAt(run, 400, 255, platform::MOUSE_RIGHT);  // level 2, any button
  EXPECT_EQ(view->started, (std::vector<std::string>{"l1:level/level1.xml", "l2:level/level2.xml"}));
  EXPECT_EQ(run.view(), view);
  // Only the press on the locked level went on to the polled input.
  EXPECT_EQ(platform::MouseHit(platform::MOUSE_LEFT), 1);
  EXPECT_EQ(platform::MouseHit(platform::MOUSE_RIGHT), 0);
}

// One entry the game cannot play no longer ends the program at the selection: it is shown
// locked, and every other level plays.
TEST(LevelSelectionScreen, AnEntryWithoutAUsableFileIsLockedAndTheOthersPlay) {
  GameFolder folder;
  folder.write(LEVELLIST_FILE,
               "<levels>\n<levelentry id=\"l1\" name=\"One\" file=\"level/level1.xml\"/>\n"
               "<levelentry id=\"bad\" name=\"Outside\" file=\"../level/x.xml\"/>\n"
               "<levelentry id=\"l3\" name=\"Three\" file=\"level/level3.xml\" pre=\"l1\"/>\n"
               "</levels>\n");
  folder.write("save/progress.xml",
               "<progress><levelscore id=\"l1\"/><levelscore id=\"bad\"/></progress>");
  auto view = std::make_shared<RecordingSelection>();
  ::testing::internal::CaptureStderr();
  GameRun run(view);
  run.frame();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("res/levelreihenfolge.xml: entry 2 (id \"bad\")"), std::string::npos) << said;
  const auto levels = buttons(*view, "selectLevel");
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ((std::vector<bool>{levels[0]->active, levels[1]->active, levels[2]->active}),
            (std::vector<bool>{true, false, true}));
  EXPECT_EQ(levels[1]->buttonTextColor, ViewLevelSelection::LOCKED_CAPTION_COLOR);
  EXPECT_FLOAT_EQ(levels[1]->imageLightMouseOver, 0);
  clickAt(run, 400, 255);  // the unplayable one
  clickAt(run, 400, 300);  // level 3
  EXPECT_EQ(view->started, (std::vector<std::string>{"l3:level/level3.xml"}));
}

TEST(LevelSelectionScreen, EscapeOrTheLeaveButtonOpenTheCreditsAndNoOtherKeyDoesAnything) {
  {
    GameFolder folder;
    GameRun run(std::make_shared<ViewLevelSelection>());
    run.frame();
    pt::PressKey(platform::KEY_A);
    pt::PressKey(platform::KEY_ENTER);
    run.frame();
    EXPECT_NE(run.viewAs<ViewLevelSelection>(), nullptr);
    EXPECT_EQ(platform::KeyHit(platform::KEY_A), 0);  // consumed by the screen
    pt::PressKey(platform::KEY_ESCAPE);
    run.frame();
    EXPECT_NE(run.viewAs<ViewCredits>(), nullptr);
    run.frames(3);  // the Escape that led here does not end the program
    EXPECT_FALSE(run.ending());
  }
  {
    GameFolder folder;
    GameRun run(std::make_shared<ViewLevelSelection>());
    run.frame();
    clickAt(run, 720, 570);
    EXPECT_NE(run.viewAs<ViewCredits>(), nullptr);
    run.frames(3);
    EXPECT_FALSE(run.ending());
  }
}

// The level selection switches screens while it handles the click or the key; what the player
// did in the same burst must not reach the next screen as a hit: a double-click on a level is no
// build click on the new map, and a double-click on "leave" or Escape with a click does not end
// the credits in their first frame.
TEST(ScreenSwitch, ABurstOfInputEndsWithTheSwitchItCaused) {
  struct Case {
    const char* what;
    std::function<void()> burst;  // all of it pending before one frame
    bool toGame;                  // else to the credits
  };
  const std::vector<Case> cases = {
      {"a double-click on a level",
       [] {
         for (int i = 0; i < 2; ++i) {
           pt::PushMouseDown(platform::MOUSE_LEFT, 400, 210);
           pt::PushMouseUp(platform::MOUSE_LEFT, 400, 210);
         }
       },
       true},
      {"a double-click on leave",
       [] {
         for (int i = 0; i < 2; ++i) {
           pt::PushMouseDown(platform::MOUSE_LEFT, 720, 570);
           pt::PushMouseUp(platform::MOUSE_LEFT, 720, 570);
         }
       },
       false},
      {"Escape and a click",
       [] {
         pt::PressKey(platform::KEY_ESCAPE);
         pt::Click(platform::MOUSE_LEFT, 400, 300);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder folder;
    folder.write(LEVELLIST_FILE, chainOf(1));
    // Maze fields everywhere: a click that reached the map in its first frame would be refused
    // (no building on them before the build phase has begun) and say so.
    testplay::WriteLevel(folder, "level1", std::vector<std::string>(5, "+++++"),
                         "startcredits=\"1000\" leftthroughtoleranceabsolute=\"5\"", "");
    GameRun run(std::make_shared<ViewLevelSelection>());
    run.frame();
    const int x = c.toGame ? 400 : 720, y = c.toGame ? 210 : 570;
    pt::PushMouseMove(x, y);
    run.frame();
    c.burst();
    run.frame();
    if (c.toGame) {
      const auto* game = run.viewAs<ViewGameMap>();
      ASSERT_NE(game, nullptr);
      EXPECT_EQ(game->infobox->Gettext(), "");
    } else {
      ASSERT_NE(run.viewAs<ViewCredits>(), nullptr);
      EXPECT_FALSE(run.ending());
    }
    EXPECT_EQ(platform::MouseHit(platform::MOUSE_LEFT), 0);
    EXPECT_EQ(platform::KeyHit(platform::KEY_ESCAPE), 0);
    run.frames(3);
    EXPECT_FALSE(run.ending());
  }
}

// A press (or release) with SDL's count of quick clicks.
void pushPress(int x, int y, int clicks) { pt::PushMouseDown(platform::MOUSE_LEFT, x, y, clicks); }
void pushRelease(int x, int y, int clicks) { pt::PushMouseUp(platform::MOUSE_LEFT, x, y, clicks); }

// A real double-click has its second press 16 to 250 ms after the first, frames after the screen
// changed; a key that changed it is still held for a moment. What belongs to the gesture that
// changed the screen does nothing on the new one: no tower bought or refused under a double-click
// on a level, no credits cut short by a double-click on "leave" or by a click while Escape is
// still down. A click of its own right after acts as always.
TEST(ScreenSwitch, TheRestOfTheGestureThatChangedTheScreenDoesNothingOnTheNewOne) {
  struct Case {
    const char* what;
    int x, y;                              // where the pointer rests
    std::function<void(GameRun&)> switchScreen;
    std::function<void(GameRun&)> rest;    // the rest of the gesture, frames later
    bool toGame;                           // else to the credits
  };
  const std::vector<Case> cases = {
      {"a double-click on a level, the second press 75 ms after the first release", 400, 210,
       [](GameRun& run) {
         pushPress(400, 210, 1);
         run.frame();
         pushRelease(400, 210, 1);
         run.frame();
       },
       [](GameRun& run) {
         run.frames(3);
         pushPress(400, 210, 2);
         run.frame();
         pushRelease(400, 210, 2);
         run.frame();
       },
       true},
      {"a double-click on a level, both releases in the frames of their presses", 400, 210,
       [](GameRun& run) {
         pushPress(400, 210, 1);
         pushRelease(400, 210, 1);
         run.frame(16);
       },
       [](GameRun& run) {
         run.frame(16);
         pushPress(400, 210, 2);
         pushRelease(400, 210, 2);
         run.frame(16);
       },
       true},
      {"a double-click on leave", 720, 570,
       [](GameRun& run) {
         pushPress(720, 570, 1);
         run.frame();
         pushRelease(720, 570, 1);
         run.frame();
       },
       [](GameRun& run) {
         run.frames(4);
         pushPress(720, 570, 2);
         run.frame();
         pushRelease(720, 570, 2);
         run.frame();
       },
       false},
      {"Escape, then a click 5 ms later that lands in the next frame", 400, 300,
       [](GameRun& run) {
         pt::PushKeyDown(platform::KEY_ESCAPE);
         run.frame(16);
       },
       [](GameRun& run) {
         pushPress(400, 300, 1);
         pushRelease(400, 300, 1);
         run.frame(5);
         run.frames(4);
         pt::PushKeyUp(platform::KEY_ESCAPE);
         run.frame();
       },
       false},
      {"Escape, then a click 5 ms later in the same frame", 400, 300,
       [](GameRun& run) {
         pt::PushKeyDown(platform::KEY_ESCAPE);
         pushPress(400, 300, 1);
         pushRelease(400, 300, 1);
         run.frame(16);
       },
       [](GameRun& run) {
         run.frames(4);
         pt::PushKeyUp(platform::KEY_ESCAPE);
         run.frame();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder folder;
    folder.write(LEVELLIST_FILE, chainOf(1));
    // Build slots everywhere: a click that reached the map would buy a basic tower.
    testplay::WriteLevel(folder, "level1", std::vector<std::string>(5, "ooooo"),
                         "startcredits=\"1000\" leftthroughtoleranceabsolute=\"5\"", "");
    GameRun run(std::make_shared<ViewLevelSelection>());
    run.frame();
    pt::PushMouseMove(c.x, c.y);
    run.frame();
    c.switchScreen(run);
    c.rest(run);
    if (c.toGame) {
      const auto* game = run.viewAs<ViewGameMap>();
      ASSERT_NE(game, nullptr);
      ASSERT_LT(game->fadeeffect->timecounter, 500);  // still fading in
      EXPECT_TRUE(TTower::list.IsEmpty());
      EXPECT_EQ(game->tilemap->credits, 1000);
      EXPECT_EQ(game->infobox->Gettext(), "");
      // A click of its own during the fade-in builds as always.
      pushPress(c.x, c.y, 1);
      pushRelease(c.x, c.y, 1);
      run.frame();
      EXPECT_EQ(TTower::list.Count(), 1u);
      EXPECT_LT(game->tilemap->credits, 1000);
    } else {
      ASSERT_NE(run.viewAs<ViewCredits>(), nullptr);
      EXPECT_FALSE(run.ending());
      // With the gesture over, a click ends them.
      pushPress(c.x, c.y, 1);
      pushRelease(c.x, c.y, 1);
      run.frame();
      EXPECT_TRUE(run.ending());
    }
  }
}

TEST(CreditsScreen, LinesRiseFromTheBottomColouredByTheirHeight) {
  struct Case {
    double offset;
    int line;
    double y;
  };
  const std::vector<Case> positions = {
      {0, 0, 600},   {1.25, 0, 598.75}, {0, 1, 616},   {16, 1, 600},   {316, 1, 300},
      {616, 0, 600}, {624, 0, 592},     {620, 19, 284}, {3000, 3, 600 - std::fmod(3000 - 48, 616)},
  };
  for (const Case& c : positions) {
    EXPECT_DOUBLE_EQ(ViewCredits::lineY(c.offset, c.line), c.y) << c.offset << " line " << c.line;
  }
  struct ColourCase {
    double y;
    int r, g, b;
    double veil;
  };
  const std::vector<ColourCase> colours = {
      {300, 127, 127, 255, 0}, {600, 255, 0, 0, 1},   {0, 0, 255, 0, 1},
      {150, 63, 191, 127, 0},  {75, 31, 223, 63, 0.5}, {616, 255, 0, 0, 1}, {-16, 0, 255, 0, 1},
  };
  for (const ColourCase& c : colours) {
    int r = -1, g = -1, b = -1;
    ViewCredits::lineColor(c.y, r, g, b);
    EXPECT_EQ(r, c.r) << c.y;
    EXPECT_EQ(g, c.g) << c.y;
    EXPECT_EQ(b, c.b) << c.y;
    EXPECT_NEAR(ViewCredits::veilAlpha(c.y), c.veil, 1e-12) << c.y;
  }
}

TEST(CreditsScreen, TwentyLinesOfWhichTheFirstFourAreFixed) {
  ViewCredits credits;
  credits.onCreate();
  ASSERT_EQ(credits.credits.size(), 20u);
  EXPECT_EQ(credits.credits[0], " #################");
  EXPECT_EQ(credits.credits[1], "Velmora");
  EXPECT_EQ(credits.credits[2], " #################");
  EXPECT_EQ(credits.credits[3], "Version 1.1.0");
  for (int empty : {5, 7, 9, 13, 14, 15, 17, 19, 20}) EXPECT_EQ(credits.credits[empty - 1], "") << empty;
  for (int text : {6, 8, 10, 11, 12, 16, 18}) EXPECT_NE(credits.credits[text - 1], "") << text;
  for (const auto& line : credits.credits) EXPECT_LE(line.size(), 100u);  // fits 800 pixels
}

TEST(CreditsScreen, EscapeOrALeftClickEndsTheProgramAndARightClickDoesNot) {
  struct Case {
    const char* what;
    std::function<void()> input;
    bool ends;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, false},
      {"right click", [] { pt::Click(platform::MOUSE_RIGHT, 400, 300); }, false},
      {"a key", [] { pt::PressKey(platform::KEY_SPACE); }, false},
      {"left click", [] { pt::Click(platform::MOUSE_LEFT, 400, 300); }, true},
      {"Escape", [] { pt::PressKey(platform::KEY_ESCAPE); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder folder;
    auto credits = std::make_shared<ViewCredits>();
    GameRun run(credits);
    run.frame(25);
    EXPECT_DOUBLE_EQ(credits->creditsOffsetY, 1.25);
    c.input();
    run.frame(20);
    EXPECT_EQ(run.ending(), c.ends);
    EXPECT_DOUBLE_EQ(credits->creditsOffsetY, 2.25);  // the last frame still runs to its end
  }
}

TEST(Program, FromTheIntroThroughTheLevelSelectionToTheCreditsAndOut) {
  GameFolder folder;
  folder.write("save/progress.xml", "<progress><levelscore id=\"l2\" score=\"5\"/></progress>");
  GameRun run(std::make_shared<ViewIntro>());
  run.frames(5);
  pt::PressKey(platform::KEY_SPACE);
  EXPECT_EQ(framesUntilTheIntroEnds(run), 27);
  const auto* selection = run.viewAs<ViewLevelSelection>();
  ASSERT_NE(selection, nullptr);
  const auto levels = buttons(*selection, "selectLevel");
  ASSERT_EQ(levels.size(), 5u);
  EXPECT_EQ((std::vector<bool>{levels[0]->active, levels[1]->active, levels[2]->active,
                               levels[3]->active, levels[4]->active}),
            (std::vector<bool>{true, false, true, false, false}));
  run.frames(25);  // the fade in is over
  EXPECT_EQ(selection->fadeeffect, nullptr);
  clickAt(run, 720, 570);
  ASSERT_NE(run.viewAs<ViewCredits>(), nullptr);
  run.frames(100);
  EXPECT_FALSE(run.ending());
  pt::Click(platform::MOUSE_LEFT, 100, 100);
  run.frame();
  EXPECT_TRUE(run.ending());
}

using ProgramDeathTest = ::testing::Test;

TEST_F(ProgramDeathTest, RunGameStartsWithTheIntroAndEndsWithStatusZero) {
  GameFolder folder;
  EXPECT_EXIT(
      {
        pt::ResetHooks();
        pt::ResetInput();
        // The End key ends the program after its first frame; by then the intro must be showing.
        platform::AddHook(
            [](int, platform::Event* e, void*) {
              const TProgramManager* m = TProgramManager::getInstance();
              if (e->id == platform::EVENT_KEYDOWN &&
                  (m == nullptr || dynamic_cast<ViewIntro*>(m->currentView().get()) == nullptr)) {
                std::_Exit(3);
              }
              return e;
            },
            nullptr, 1);
        pt::PressKey(platform::KEY_END);
        std::exit(RunGame());
      },
      ::testing::ExitedWithCode(0), "");
}

// The only level of the folder: its wave sends nobody, so it is won as soon as it starts.
void WriteALevelWonAtOnce(GameFolder& folder, const std::string& kinds) {
  folder.write(LEVELLIST_FILE, chainOf(1));
  testplay::WriteLevel(folder, "level1", {"###", "ooo"},
                       "startcredits=\"100\" leftthroughtoleranceabsolute=\"5\"",
                       kinds + "<path name=\"p\" startx=\"0\" starty=\"0\" endx=\"2\" endy=\"0\"/>\n" +
                           "<wave displayname=\"w\"><spawn enemy=\"res/enemy_grub.png\" path=\"p\" "
                           "amount=\"0\" msbetween=\"100\"/></wave>\n");
}

// From the intro into that level, then its wave started (a win) or given up (a loss), and a
// few frames of the end box.
void PlayTheOnlyLevelToItsEnd(bool giveUp) {
  GameRun run(std::make_shared<ViewIntro>());
  pt::PressKey(platform::KEY_SPACE);
  framesUntilTheIntroEnds(run);
  clickAt(run, 400, 210);
  testplay::Player player(run);
  if (giveUp) {
    player.key(platform::KEY_ESCAPE);
  } else {
    player.clickCentre(*player.game().nextWaveButton);
  }
  player.frames(5);
}

// A text as a death test's pattern that matches exactly it.
std::string Literally(const std::string& text) {
  std::string pattern;
  for (const char c : text) pattern += c == '.' ? std::string("\\.") : std::string(1, c);
  return pattern;
}

// The line of a picture that cannot be loaded, as a death test's pattern. An enemy kind's
// picture is named by the level and the kind that name it.
std::string MissingPictureLine(const std::string& picture) {
  if (picture.rfind("res/enemy_", 0) == 0) {
    return "^level \"level/level1\\.xml\": enemy kind \"" + Literally(picture) +
           "\": cannot load its picture \"" + Literally(picture) + "\": [^\n]+\n$";
  }
  return "^" + Literally(picture) + ": cannot load the picture: [^\n]+\n$";
}

// Every picture the game has, missing from a copy of the run folder, ends the program with the
// same one line led by the file, wherever it is loaded: the menus, the bar and its buttons, the
// tiles, the towers, their shots and beams, the gradients and the end boxes; for an enemy kind's
// picture the line names the level and the kind first.
TEST_F(ProgramDeathTest, EveryMissingPictureEndsTheProgramWithOneLineNamingIt) {
  std::vector<std::string> pictures;
  for (const auto& entry : std::filesystem::directory_iterator("res")) {
    if (entry.path().extension() == ".png") pictures.push_back("res/" + entry.path().filename().string());
  }
  std::sort(pictures.begin(), pictures.end());
  ASSERT_GT(pictures.size(), 50u);
  // One kind for each enemy picture.
  std::string kinds;
  for (const std::string& picture : pictures) {
    if (picture.rfind("res/enemy_", 0) != 0) continue;
    kinds += "<enemy name=\"" + picture + "\" image=\"" + picture + "\" hp=\"5\" speed=\"0.001\"/>\n";
  }
  for (const std::string& picture : pictures) {
    SCOPED_TRACE(picture);
    GameFolder folder;
    WriteALevelWonAtOnce(folder, kinds);
    std::filesystem::remove(folder.file(picture));
    // The loss box has the only other picture than the win box.
    const bool giveUp = picture == "res/continue2.png";
    EXPECT_EXIT(
        {
          PlayTheOnlyLevelToItsEnd(giveUp);
          std::exit(0);
        },
        ::testing::ExitedWithCode(1), MissingPictureLine(picture));
  }
}

// The win box's picture is loaded only on a win; without it the win is still saved before the
// program ends on the missing picture.
TEST_F(ProgramDeathTest, AWinIsSavedBeforeAMissingWinBoxPictureEndsTheProgram) {
  GameFolder folder;
  WriteALevelWonAtOnce(
      folder, "<enemy name=\"res/enemy_grub.png\" image=\"res/enemy_grub.png\" hp=\"5\" speed=\"0.001\"/>\n");
  std::filesystem::remove(folder.file("res/continue.png"));
  EXPECT_EXIT(
      {
        PlayTheOnlyLevelToItsEnd(false);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), MissingPictureLine("res/continue.png"));
  TLevelScore::levelscores.Clear();
  TProgressManager::Load();
  const auto score = TLevelScore::get("l1");
  ASSERT_NE(score, nullptr) << "save/progress.xml: " << folder.read("save/progress.xml");
  EXPECT_EQ(score->score, 0);
}

}  // namespace
}  // namespace velmora
