// The real program on the shipped data: through the menus into level 1, towers built with the
// mouse, waves played; money, waves and lives must move exactly as the rules say.
#include <gtest/gtest.h>

#include <filesystem>

#include "game.h"
#include "globals.h"
#include "level_loading.h"
#include "platform/display.h"
#include "platform/testing.h"
#include "play_helpers.h"
#include "script.h"
#include "test_support.h"

namespace fs = std::filesystem;
namespace pt = platform::testing;
using namespace quorvel;
using qtest::ClickButton;

namespace {

TEST(WholeGame, MenusBuildingAndWavesOnTheShippedLevel) {
  fs::current_path(qtest::StartFolder());
  if (!fs::exists("Maps/Level/Level1.png") || !fs::exists("Config.cfg")) {
    GTEST_SKIP() << "the shipped data is not in " << qtest::StartFolder();
  }
  qtest::ResetSession();
  qtest::Ledger ledger;
  std::unique_ptr<qtest::SensiblePlayer> player;
  bool playing = false;
  qtest::Script script(
      {
          {"main menu", [] { return Game.Menu == 0 && Game.WWidth > 0; },
           [] { ClickButton(Game.WWidth / 2, Game.WHeight / 2 - 50); }},
          {"single player", [] { return Game.Menu == 1; },
           [] { ClickButton(Game.WWidth / 2, Game.WHeight / 2 - 50); }},
          {"level choice", [] { return Game.Menu == 3; },
           [] { ClickButton(Game.WWidth / 2 - 200, Game.WHeight / 2 - 50); }},
          {"level 1 runs", [] { return Game.Auswahl == 1; },
           [&] {
             EXPECT_EQ(Game.Msg, "Ready for Level1?");
             // The turret spots the level's own text names, as its comments tell a player.
             player = std::make_unique<qtest::SensiblePlayer>(qtest::LevelTextSpots("Level1"));
             ledger.Start();
             playing = true;
           }},
          {"two waves cleared", [] { return Game.Welle >= 3 || Game.Leben <= 0; },
           [] { pt::PushWindowClose(); }},
      },
      60 * 600);
  script.everyFrame = [&] {
    if (!playing || Game.Ende == 1) return;
    ledger.Frame();
    if (Game.Zeit > 3) Game.Zeit = 3;  // countdowns are tested elsewhere; keep this run short
    player->Frame();
  };
  EXPECT_EQ(script.Run(), 0);
  EXPECT_TRUE(script.Done()) << "still waiting for: " << script.Waiting();
  EXPECT_FALSE(script.TimedOut());
  EXPECT_EQ(ledger.Mismatch(), "");
  EXPECT_GE(ledger.built, 2);
  EXPECT_EQ(ledger.bonuses, 2);
  EXPECT_GT(ledger.kills, 0);
  EXPECT_EQ(Game.Leben, 15 - ledger.exits);
  EXPECT_EQ(Game.Welle, 3);
}

}  // namespace
