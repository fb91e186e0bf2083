// A button that appears under a pointer the player no longer moves must still hear a click there:
// the screens and boxes come up on a 1024 x 768 display while the pointer rests on one of their
// buttons, having moved only before they appeared (on another screen, or on this one while its
// buttons did not listen), and a press and release at that spot must act.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game_screen_play.h"
#include "gui/gui_object.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "screens/view_credits.h"
#include "screens/view_intro.h"
#include "screens/view_level_selection.h"
#include "xml/level_list.h"

namespace velmora {
namespace {

namespace pt = platform::testing;
using testplay::GameScreen;
using testplay::Player;
using testplay::WriteLevel;
using testsupport::GameFolder;
using testsupport::GameRun;

struct Spot {
  int x, y;  // virtual units
};
constexpr Spot LEVEL_ONE{400, 210};
constexpr Spot LEAVE{720, 570};
constexpr Spot NEXT_WAVE{400, 70};
constexpr Spot CONTINUE{400, 335};  // on the win box's button and on the loss box's

// The one level of the list: two waves that release nobody, so each ends as soon as it starts.
std::string QuietLevel(GameFolder& folder) {
  const std::string file = WriteLevel(
      folder, "quiet", {"o#o", "o#o", "o#o"}, "startcredits=\"100\" leftthroughtoleranceabsolute=\"5\"",
      "\t<enemy name=\"Blob\" image=\"res/enemy_grub.png\" color=\"$FF000000\" credits=\"5\" "
      "hp=\"8\" speed=\"0.001\"/>\n"
      "\t<path name=\"way\" startx=\"1\" starty=\"0\" endx=\"1\" endy=\"2\"/>\n"
      "\t<wave displayname=\"First\" credits=\"5\">\n"
      "\t\t<spawn enemy=\"Blob\" path=\"way\" amount=\"0\" startms=\"0\" msbetween=\"500\"/>\n"
      "\t</wave>\n"
      "\t<wave displayname=\"Second\" credits=\"5\">\n"
      "\t\t<spawn enemy=\"Blob\" path=\"way\" amount=\"0\" startms=\"0\" msbetween=\"500\"/>\n"
      "\t</wave>\n");
  folder.write(LEVELLIST_FILE, "<levels>\n\t<levelentry id=\"quiet\" name=\"Quiet\" file=\"" +
                                   file + "\"/>\n</levels>\n");
  return file;
}

void pressAndRelease(Spot at) {
  const auto [x, y] = Player::toWindow(at.x, at.y);
  pt::PushMouseDown(platform::MOUSE_LEFT, x, y);
  pt::PushMouseUp(platform::MOUSE_LEFT, x, y);
}

bool runUntil(GameRun& run, const std::function<bool()>& shown, int limit = 400) {
  for (int i = 0; i < limit && !shown(); ++i) run.frame();
  return shown();
}

ViewGameMap& game(GameRun& run) {
  auto* g = run.viewAs<ViewGameMap>();
  if (g == nullptr) throw std::runtime_error("the game screen is not shown");
  return *g;
}

bool onTheLevelSelection(GameRun& run) { return run.viewAs<ViewLevelSelection>() != nullptr; }

TEST(RestingPointer, AButtonThatAppearsUnderItHearsAClickWithoutAMove) {
  struct Case {
    const char* what;
    bool startsWithTheGame;  // else with the intro
    Spot spot;
    // Brings the screen or box up, the pointer reaching `spot` on the way and resting there;
    // false when it did not come up.
    std::function<bool(GameRun&, Spot)> bringUp;
    std::function<bool(GameRun&)> acted;
  };
  const auto startsTheLevel = [](GameRun& run) { return run.viewAs<ViewGameMap>() != nullptr; };
  const auto leavesTheGame = [](GameRun& run) { return game(run).shutdown; };
  const std::vector<Case> cases = {
      {"a level on the selection after the intro ended by itself", false, LEVEL_ONE,
       [](GameRun& run, Spot spot) -> bool {
         run.frames(10);
         Player::pushMove(spot.x, spot.y);
         return runUntil(run, [&] { return onTheLevelSelection(run); });
       },
       startsTheLevel},
      {"a level on the selection after a click there cut the intro short", false, LEVEL_ONE,
       [](GameRun& run, Spot spot) -> bool {
         run.frames(10);
         Player::pushMove(spot.x, spot.y);
         pressAndRelease(spot);
         return runUntil(run, [&] { return onTheLevelSelection(run); }, 30);
       },
       startsTheLevel},
      {"leave on the selection after the intro", false, LEAVE,
       [](GameRun& run, Spot spot) -> bool {
         Player::pushMove(spot.x, spot.y);
         return runUntil(run, [&] { return onTheLevelSelection(run); });
       },
       [](GameRun& run) { return run.viewAs<ViewCredits>() != nullptr; }},
      {"a level on the selection after leaving a level, moved during its fade-out", true,
       LEVEL_ONE,
       [](GameRun& run, Spot spot) -> bool {
         run.frame();
         pt::PressKey(platform::KEY_ESCAPE);  // gives up
         run.frames(2);
         pt::PressKey(platform::KEY_ESCAPE);  // leaves
         run.frames(3);
         if (!game(run).shutdown) return false;
         Player::pushMove(spot.x, spot.y);
         return runUntil(run, [&] { return onTheLevelSelection(run); }, 30);
       },
       startsTheLevel},
      {"continue on the loss box", true, CONTINUE,
       [](GameRun& run, Spot spot) -> bool {
         run.frame();
         Player::pushMove(spot.x, spot.y);
         run.frame();
         pt::PressKey(platform::KEY_ESCAPE);  // gives up: the box comes next frame
         return runUntil(run, [&] { return game(run).finalMessageCreated; }, 3);
       },
       leavesTheGame},
      {"continue on the win box", true, CONTINUE,
       [](GameRun& run, Spot spot) -> bool {
         run.frame();
         ViewGameMap& g = game(run);
         Player(run).clickCentre(*g.nextWaveButton);
         if (!runUntil(run, [&] { return g.gameplaystate == g.GAMEPLAYSTATE_BUILDING; }, 3)) {
           return false;
         }
         Player(run).clickCentre(*g.nextWaveButton);  // the last wave: won in the next frame
         if (g.gameplaystate != g.GAMEPLAYSTATE_SPAWNING) return false;
         Player::pushMove(spot.x, spot.y);
         return runUntil(run, [&] { return g.finalMessageCreated; }, 3);
       },
       leavesTheGame},
      {"next wave, shown again after a wave", true, NEXT_WAVE,
       [](GameRun& run, Spot spot) -> bool {
         run.frame();
         ViewGameMap& g = game(run);
         Player(run).click(spot.x, spot.y);
         if (g.nextWaveButton->visible) return false;
         return runUntil(run, [&] { return g.nextWaveButton->visible; }, 3);
       },
       [](GameRun& run) { return game(run).nextWave == nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameFolder folder;
    folder.write("res/settings.ini",
                 "<program gfxwidth=\"1024\" gfxheight=\"768\" fullscreen=\"0\" playername=\"P\"/>");
    const std::string level = QuietLevel(folder);
    TGuiObject::MouseX = TGuiObject::MouseY = 0;  // where a fresh program starts
    GameRun run(c.startsWithTheGame ? std::shared_ptr<TView>(GameScreen(level, "quiet"))
                                    : std::make_shared<ViewIntro>());
    if (!c.bringUp(run, c.spot)) {
      ADD_FAILURE() << "it did not come up";
      continue;
    }
    run.frame();  // drawn once more under the resting pointer
    pressAndRelease(c.spot);
    run.frame();
    EXPECT_TRUE(c.acted(run));
  }
}

}  // namespace
}  // namespace velmora
