// The panel GUI driven by real input events: hotkeys and tabs, building and selecting by
// clicks on the map, the selection overlay, floating money texts and the menu buttons.
#include "fixture.h"
#include "game.h"
#include "game_map.h"
#include "globals.h"
#include "gui.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "platform/testing.h"
#include "towers.h"

using namespace voltline;
using vltest::FixtureKinds;
using vltest::GameFolder;

namespace {

void Press(int key) {
  platform::testing::PressKey(key);
  vltest::RunFrames(1);
}

void Click(int button, int x, int y) {
  platform::testing::Click(button, x, y);
  vltest::RunFrames(1);
}

// The playing screen as RenderGame draws it, read back from the back buffer.
platform::Pixmap DrawnGame() {
  platform::Cls();
  RenderGame();
  platform::Pixmap picture = platform::GrabPixmap(0, 0, kScreenWidth, kScreenHeight);
  platform::Cls();
  return picture;
}

}  // namespace

TEST(Hotkeys, EnterBuildModeOnlyWhenTheTowerIsAffordable) {
  GameFolder folder;
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  struct Case {
    int key, money, mode, type;
  };
  const Case cases[] = {
      {platform::KEY_Q, 150, SELECT_BUILD, TOWER_GUN},
      {platform::KEY_W, 150, SELECT_BUILD, TOWER_SHOCK},
      {platform::KEY_E, 150, SELECT_BUILD, TOWER_TESLA},
      {platform::KEY_Q, FixtureKinds::kGunPrice, SELECT_BUILD, TOWER_GUN},
      {platform::KEY_Q, FixtureKinds::kGunPrice - 1, SELECT_NONE, 0},
      {platform::KEY_E, FixtureKinds::kTeslaPrice - 1, SELECT_NONE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key) + " with " + std::to_string(c.money));
    Globals.SelectionMode = SELECT_NONE;
    Globals.BuildType = 0;
    Globals.Money = c.money;
    Press(c.key);
    EXPECT_EQ(Globals.SelectionMode, c.mode);
    EXPECT_EQ(Globals.BuildType, c.type);
  }
}

TEST(Hotkeys, AnyButtonUseFlushesPendingKeysAndCharacters) {
  GameFolder folder;
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  Globals.Money = 0;
  platform::testing::PushText("x");
  Press(platform::KEY_Q);  // too poor: nothing visible happens
  EXPECT_EQ(Globals.SelectionMode, SELECT_NONE);
  EXPECT_EQ(platform::GetChar(), 0);
  // Without a button in between, a typed character stays queued through its frame.
  platform::testing::PushText("y");
  vltest::RunFrames(1);
  EXPECT_EQ(platform::GetChar(), 'y');
}

TEST(Hotkeys, TabTwoHidesTheTowerButtonsUntilTabOne) {
  GameFolder folder;
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  Press(platform::KEY_2);
  for (const auto& button : Globals.TowerFrame->Buttons) EXPECT_EQ(button->visible, 0);
  for (const auto& label : Globals.TowerFrame->Labels) EXPECT_EQ(label->visible, 0);
  Press(platform::KEY_Q);
  Click(1, 820 + 32, 452);  // where the gun button was
  EXPECT_EQ(Globals.SelectionMode, SELECT_NONE);
  Press(platform::KEY_1);
  Press(platform::KEY_Q);
  EXPECT_EQ(Globals.SelectionMode, SELECT_BUILD);
  // The tabs are buttons too: clicking them works like their keys.
  Click(1, 768 + 160 + 24, 344);
  EXPECT_EQ(Globals.TowerFrame->Buttons.First()->visible, 0);
  Click(1, 768 + 112 + 24, 344);
  EXPECT_EQ(Globals.TowerFrame->Buttons.First()->visible, 1);
}

TEST(PanelButtons, AClickStrictlyInsideTheBoxUsesTheButton) {
  GameFolder folder;
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  // The gun button spans x 820..884 and y 420..484; its border is outside it.
  struct Case {
    int x, y;
    bool used;
  };
  const Case cases[] = {{820, 450, false}, {821, 450, true}, {883, 483, true},
                        {884, 450, false}, {850, 420, false}, {850, 484, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    Globals.SelectionMode = SELECT_NONE;
    Click(1, c.x, c.y);
    EXPECT_EQ(Globals.SelectionMode, c.used ? SELECT_BUILD : SELECT_NONE);
  }
}

TEST(MapClicks, OnlySingleLeftClicksLeftOfTheSidebarEdgeReachTheMap) {
  GameFolder folder;
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  Globals.Money = 1000;

  // x 800 and beyond never reach the map, although tiles are picked there.
  const int y = 300;
  ASSERT_NE(Globals.CurrentMap->GetTileC(810, y, 2), 0);
  Press(platform::KEY_Q);
  Click(1, 810, y);
  EXPECT_TRUE(Globals.CurrentMap->Towers.IsEmpty());
  EXPECT_EQ(Globals.SelectionMode, SELECT_BUILD);

  // Two clicks counted in one frame do not build either.
  const auto [x, y2] = vltest::PointOnTile(3, 20);
  platform::testing::Click(1, x, y2);
  platform::testing::Click(1, x, y2);
  vltest::RunFrames(1);
  EXPECT_TRUE(Globals.CurrentMap->Towers.IsEmpty());

  // The panel's left strip (x 768 to 799) is still map.
  const uint8_t column = Globals.CurrentMap->GetTileC(790, y, 1);
  const uint8_t row = Globals.CurrentMap->GetTileC(790, y, 2);
  Click(1, 790, y);
  ASSERT_EQ(Globals.CurrentMap->Towers.Count(), 1u);
  EXPECT_EQ(Globals.CurrentMap->Towers.First()->X, column);
  EXPECT_EQ(Globals.CurrentMap->Towers.First()->Y, row);
}

TEST(MapClicks, RightClickEndsBuildModeAndSelection) {
  GameFolder folder;
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  Press(platform::KEY_Q);
  ASSERT_EQ(Globals.SelectionMode, SELECT_BUILD);
  Click(2, 400, 400);
  EXPECT_EQ(Globals.SelectionMode, SELECT_NONE);

  vltest::BuildTower(TOWER_GUN, 3, 20);
  const auto tower = Globals.CurrentMap->Towers.First();
  Click(1, tower->SX + 32, tower->SY + 42);
  EXPECT_EQ(Globals.SelectionMode, SELECT_TOWER);
  Click(2, 10, 500);
  EXPECT_EQ(Globals.SelectionMode, SELECT_NONE);
}

TEST(MapClicks, ALeftClickSelectsTheTowerUnderTheCursorOrNothing) {
  GameFolder folder;
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  vltest::BuildTower(TOWER_GUN, 3, 20);
  vltest::BuildTower(TOWER_SHOCK, 2, 30);
  const auto gun = Globals.CurrentMap->Towers.First();
  const auto shock = Globals.CurrentMap->Towers.Last();
  struct Case {
    int dx, dy;  // from the gun's centre
    bool hits;
  };
  // The cursor must be less than 22 pixels from the centre.
  const Case cases[] = {{0, 0, true}, {21, 0, true}, {0, -21, true}, {22, 0, false},
                        {15, 15, true}, {16, 16, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
    Globals.SelectionMode = SELECT_TOWER;
    Globals.SelectedTower = shock;
    Click(1, gun->SX + 32 + c.dx, gun->SY + 42 + c.dy);
    EXPECT_EQ(Globals.SelectionMode, c.hits ? SELECT_TOWER : SELECT_NONE);
    if (c.hits) {
      EXPECT_EQ(Globals.SelectedTower, gun);
    }
  }
  // Between two neighbours, both within reach: the one built later wins.
  Globals.Money = 1000;
  vltest::BuildTower(TOWER_GUN, 3, 21);
  const auto later = Globals.CurrentMap->Towers.Last();
  Click(1, (gun->SX + later->SX) / 2 + 32, (gun->SY + later->SY) / 2 + 42);
  EXPECT_EQ(Globals.SelectionMode, SELECT_TOWER);
  EXPECT_EQ(Globals.SelectedTower, later);
}

TEST(SelectionOverlay, ShowsTheRangeAndAReloadPieThatShrinksClockwise) {
  GameFolder folder;
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  vltest::BuildTower(TOWER_GUN, 3, 20);
  const auto tower = Globals.CurrentMap->Towers.First();
  const int cx = tower->SX + 32, cy = tower->SY + 42;
  const platform::Pixmap plain = DrawnGame();
  Click(1, cx, cy);
  ASSERT_EQ(Globals.SelectionMode, SELECT_TOWER);

  // The range disc tints the map inside the range and nowhere outside it.
  const platform::Pixmap ready = DrawnGame();
  EXPECT_NE(ready.Read(cx + tower->Range - 5, cy), plain.Read(cx + tower->Range - 5, cy));
  EXPECT_NE(ready.Read(cx, cy - tower->Range + 5), plain.Read(cx, cy - tower->Range + 5));
  EXPECT_EQ(ready.Read(cx + tower->Range + 5, cy), plain.Read(cx + tower->Range + 5, cy));

  // Half reloaded: the pie covers the left half (from 6 o'clock clockwise to 12).
  tower->Cooldown = tower->Firerate / 2;
  const platform::Pixmap half = DrawnGame();
  EXPECT_NE(half.Read(cx - 10, cy), ready.Read(cx - 10, cy));
  EXPECT_NE(half.Read(cx, cy + 10), ready.Read(cx, cy + 10));
  EXPECT_EQ(half.Read(cx + 10, cy), ready.Read(cx + 10, cy));
  // Just fired: the whole disc of radius 15.
  tower->Cooldown = tower->Firerate;
  const platform::Pixmap full = DrawnGame();
  EXPECT_NE(full.Read(cx + 10, cy), ready.Read(cx + 10, cy));
  EXPECT_NE(full.Read(cx, cy - 10), ready.Read(cx, cy - 10));
  EXPECT_EQ(full.Read(cx + 20, cy), ready.Read(cx + 20, cy));
}

TEST(SelectionOverlay, AtTheLargestRangeTheDiscCoversTheWholeField) {
  GameFolder folder;
  folder.Write("data/guntower.txt", "gfx/tower.png\n8\n1\n2000\n30\n10\n50\n");
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  vltest::BuildTower(TOWER_GUN, 3, 20);
  const auto tower = Globals.CurrentMap->Towers.First();
  ASSERT_EQ(tower->Range, 2000);
  const platform::Pixmap plain = DrawnGame();
  Click(1, tower->SX + 32, tower->SY + 42);
  ASSERT_EQ(Globals.SelectionMode, SELECT_TOWER);
  const platform::Pixmap selected = DrawnGame();
  for (const auto& [x, y] :
       {std::pair{2, 2}, std::pair{765, 2}, std::pair{2, 765}, std::pair{765, 765}}) {
    EXPECT_NE(selected.Read(x, y), plain.Read(x, y)) << x << ", " << y;
  }
}

TEST(SelectionOverlay, TheBuildPreviewIsTintedRedOverTilesThatRefuseATower) {
  GameFolder folder;
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  Press(platform::KEY_Q);
  const auto previewColour = [](int column, int row) {
    const auto [x, y] = vltest::PointOnTile(column, row);
    platform::testing::PushMouseMove(x, y);
    vltest::RunFrames(1);
    // The middle of the fixture tower picture, drawn where the tower would stand.
    return DrawnGame().Read(TileToScreenX(uint8_t(column), uint8_t(row)) + 32,
                            TileToScreenY(uint8_t(row)) - 17 + 32);
  };
  const uint32_t onGrass = previewColour(3, 20);
  const uint32_t onRoad = previewColour(6, 4);
  // The fixture tower is blue; red tinting removes the blue.
  EXPECT_GT(onGrass & 0xFF, 0x80u);
  EXPECT_LT(onRoad & 0xFF, 0x40u);
}

TEST(InfoTexts, RiseAHundredAndOnePixelsWhileFadingOut) {
  GameFolder folder;
  vltest::StartHeadless();
  vltest::StartLevelFromMenu(1);
  AddMoney(7);
  EXPECT_EQ(Globals.Money, 157);
  const auto text = Globals.PanelFrame->InfoTexts.Last();
  EXPECT_EQ(text->Color, 1);
  EXPECT_EQ(text->X, 768 + 96);
  EXPECT_EQ(text->Y, 725);
  vltest::RunFrames(100);
  EXPECT_EQ(text->Y, 625);
  EXPECT_GT(text->Alpha, 0);
  EXPECT_EQ(text->Del, 0);
  EXPECT_TRUE(text->X == 768 + 95 || text->X == 768 + 96);
  vltest::RunFrames(1);
  EXPECT_EQ(text->Y, 624);
  EXPECT_EQ(text->Del, 1);
  vltest::RunFrames(1);
  EXPECT_FALSE(Globals.PanelFrame->InfoTexts.Contains(text));
}

TEST(MenuButtons, StartEachLevelAndVictoryCarriesMoneyLivesAndSelectionOver) {
  GameFolder folder;
  // Levels told apart by their number of ways; no waves, so each is won after 300 frames.
  for (int n = 1; n <= 3; ++n) {
    vltest::Level level;
    for (int w = 0; w < n; ++w) level.AddWay(w, vltest::MakeWay(2 + 4 * w, 4, {{3, 4}}));
    level.waves = "0\n";
    folder.WriteLevel("map" + std::to_string(n), level);
  }
  vltest::StartHeadless();
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    vltest::StartLevelFromMenu(n);
    EXPECT_EQ(Globals.CurrentMap->Ways.Count(), size_t(n));
    // Loaded fresh: no towers, nothing on the field, tiles buildable again.
    EXPECT_TRUE(Globals.CurrentMap->Towers.IsEmpty());
    EXPECT_EQ(Globals.CurrentMap->Tiles[3][20].CanBuildTower, 1);
    EXPECT_EQ(Globals.Money, 150 - (n - 1) * FixtureKinds::kGunPrice);
    EXPECT_EQ(Globals.Lives, 10);
    if (n > 1) {
      EXPECT_EQ(Globals.SelectionMode, SELECT_TOWER);  // still the old level's tower
    }
    vltest::BuildTower(TOWER_GUN, 3, 20);
    const auto tower = Globals.CurrentMap->Towers.First();
    Click(1, tower->SX + 32, tower->SY + 42);
    vltest::RunFramesUntil([] { return Globals.GameState == STATE_VICTORY; }, 400);
    ASSERT_EQ(Globals.GameState, STATE_VICTORY);
    vltest::RunFrames(3);
    platform::testing::PushText(" ");
    vltest::RunFrames(1);
    ASSERT_EQ(Globals.GameState, STATE_MENU);
  }
}

TEST(MenuButtons, AfterADefeatBuildModeLastsOnlyWhileTheFreshMoneyPaysForTheTower) {
  GameFolder folder;
  vltest::Level level;
  level.AddWay(0, vltest::MakeWay(8, 10, {{3, 4}}));
  level.waves = "1\n1\n1\n2\n";  // one robot, which gets through
  for (const char* name : {"map1", "map2"}) folder.WriteLevel(name, level);
  // A tesla tower dearer than the money a level after a defeat starts with.
  folder.Write("data/teslatower.txt", "gfx/tower.png\n1\n0\n120\n20\n5\n250\n");
  vltest::StartHeadless();
  struct Case {
    int key;
    uint8_t modeAfterDefeat;
    int32_t moneyAfterClick;
  };
  const Case cases[] = {
      {platform::KEY_E, SELECT_NONE, 150},
      {platform::KEY_Q, SELECT_BUILD, 150 - FixtureKinds::kGunPrice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    vltest::StartLevelFromMenu(1);
    Globals.Lives = 1;
    Globals.Money = 300;
    Press(c.key);
    ASSERT_EQ(Globals.SelectionMode, SELECT_BUILD);
    vltest::RunFramesUntil([] { return Globals.GameState != STATE_PLAYING; }, 1000);
    ASSERT_EQ(Globals.GameState, STATE_DEFEAT);
    platform::testing::PushText("k");
    vltest::RunFrames(1);
    vltest::StartLevelFromMenu(2);
    EXPECT_EQ(Globals.Money, 150);
    EXPECT_EQ(Globals.SelectionMode, c.modeAfterDefeat);
    const auto [x, y] = vltest::PointOnTile(3, 20);
    Click(1, x, y);
    EXPECT_EQ(Globals.Money, c.moneyAfterClick);
    EXPECT_GE(Globals.Money, 0);
  }
}
