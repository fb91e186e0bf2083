// The game screen played headless on tiny levels, every action a real SDL event and every frame
// the program's own: the wave cycle from the build phase to the win or the loss, refusals shown
// as their texts, building and selling, giving up and leaving, pause, fast play and scrolling.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "enemies/wave.h"
#include "game_screen_play.h"
#include "platform/display.h"
#include "platform/input.h"
#include "towers/tower.h"
#include "towers/tower_type.h"
#include "xml/progress.h"

namespace velmora {
namespace {

namespace pt = platform::testing;
using testplay::LevelOnScreen;
using testplay::Player;
using testplay::WriteLevel;
using testsupport::GameFolder;
using testsupport::GameRun;

constexpr int BUILDING = ViewGameMap::GAMEPLAYSTATE_BUILDING;
constexpr int SPAWNING = ViewGameMap::GAMEPLAYSTATE_SPAWNING;
constexpr int GAMEOVER = ViewGameMap::GAMEPLAYSTATE_GAMEOVER;
constexpr int FINISHED = ViewGameMap::GAMEPLAYSTATE_FINISHED;

const char* const KINDS =
    "\t<enemy name=\"Blob\" image=\"res/enemy_grub.png\" color=\"$FF000000\" credits=\"5\" "
    "hp=\"8\" speed=\"0.001\"/>\n"
    "\t<enemy name=\"Imp\" image=\"res/enemy_grub.png\" color=\"$FFFF0000\" credits=\"7\" "
    "hp=\"8\" speed=\"0.001\"/>\n";

// A way across a one-tile corridor of maze fields, build slots on both sides, ground at the end.
// Two waves: one Blob, then two Blobs and an Imp. A leak of half the spawned enemies loses.
std::string TinyLevel(GameFolder& folder) {
  return WriteLevel(folder, "tiny", {"oooooooo.", "##++++##.", "ooooooooo"},
                    "startcredits=\"120\" leftthroughtoleranceabsolute=\"2\" "
                    "leftthroughtolerancerelative=\"0.5\"",
                    std::string(KINDS) +
                        "\t<path name=\"way\" startx=\"0\" starty=\"1\" endx=\"7\" endy=\"1\"/>\n"
                        "\t<wave displayname=\"First\" credits=\"20\">\n"
                        "\t\t<spawn enemy=\"Blob\" path=\"way\" amount=\"1\" startms=\"0\" "
                        "msbetween=\"500\"/>\n"
                        "\t</wave>\n"
                        "\t<wave displayname=\"Second\" credits=\"30\">\n"
                        "\t\t<spawn enemy=\"Blob\" path=\"way\" amount=\"2\" startms=\"0\" "
                        "msbetween=\"500\"/>\n"
                        "\t\t<spawn enemy=\"Imp\" path=\"way\" amount=\"1\" startms=\"250\" "
                        "msbetween=\"500\"/>\n"
                        "\t</wave>\n");
}

// A 30 x 30 map of ground with a way down its first column: room to scroll in every direction.
std::string WideLevel(GameFolder& folder) {
  std::vector<std::string> rows(30, "#" + std::string(29, '.'));
  return WriteLevel(folder, "wide", rows, "startcredits=\"100\" leftthroughtoleranceabsolute=\"5\"",
                    std::string(KINDS) +
                        "\t<path name=\"way\" startx=\"0\" starty=\"0\" endx=\"0\" endy=\"29\"/>\n"
                        "\t<wave displayname=\"Only\" credits=\"5\">\n"
                        "\t\t<spawn enemy=\"Blob\" path=\"way\" amount=\"1\" startms=\"0\" "
                        "msbetween=\"500\"/>\n"
                        "\t</wave>\n");
}

TEST(GameScreenWaves, BuildSpawnBuildAgainThenWinAndSaveTheScore) {
  LevelOnScreen game(TinyLevel, "tiny");
  auto& [folder, run, p, g] = game;
  EXPECT_EQ(g.gameplaystate, BUILDING);
  EXPECT_DOUBLE_EQ(g.nextWaveCounter, ViewGameMap::FIRSTBUILDTIME);
  ASSERT_NE(g.nextWave, nullptr);
  EXPECT_EQ(g.nextWave->displayname, "First");
  EXPECT_EQ(g.tilemap->BUILDINGALLOWED, 0);

  p.rest();
  EXPECT_EQ(g.tilemap->BUILDINGALLOWED, 1);
  EXPECT_DOUBLE_EQ(g.nextWaveCounter, 60000 - 25);
  ASSERT_TRUE(p.build(TTowerType::TOWER_BASIC, 0, 3));
  ASSERT_TRUE(p.build(TTowerType::TOWER_BASIC, 2, 4));
  EXPECT_EQ(g.tilemap->credits, 20);

  // The next-wave button ends the build phase at once.
  p.clickCentre(*g.nextWaveButton);
  p.rest();
  EXPECT_EQ(g.gameplaystate, SPAWNING);
  EXPECT_EQ(g.tilemap->BUILDINGALLOWED, 0);
  EXPECT_DOUBLE_EQ(g.nextWaveCounter, ViewGameMap::BUILDTIME);  // stands still during the wave
  EXPECT_EQ(g.nextWave, nullptr);
  ASSERT_NE(g.currentWave, nullptr);
  EXPECT_EQ(g.currentWave->displayname, "First");
  EXPECT_FALSE(g.nextWaveButton->visible);
  EXPECT_FALSE(g.nextWaveButton->active);

  // The wave is over once its spawner has finished and no enemy is left: its reward is paid.
  ASSERT_TRUE(p.frameUntil([&] { return g.gameplaystate != SPAWNING; }, 400));
  EXPECT_EQ(g.gameplaystate, BUILDING);
  EXPECT_EQ(g.tilemap->kills, 1);
  EXPECT_EQ(g.tilemap->credits, 20 + 5 + 20);
  EXPECT_EQ(g.currentWave, nullptr);
  ASSERT_NE(g.nextWave, nullptr);
  EXPECT_EQ(g.nextWave->displayname, "Second");
  EXPECT_TRUE(g.nextWaveButton->visible);
  EXPECT_TRUE(g.nextWaveButton->active);
  EXPECT_DOUBLE_EQ(g.nextWaveCounter, ViewGameMap::BUILDTIME);

  // This time the countdown runs out, ten times as fast with Space held: 240 frames of 250 ms.
  pt::PushKeyDown(platform::KEY_SPACE);
  p.frames(239);
  EXPECT_EQ(g.gameplaystate, BUILDING);
  EXPECT_DOUBLE_EQ(g.nextWaveCounter, 250);
  p.frame();
  EXPECT_EQ(g.gameplaystate, SPAWNING);
  pt::PushKeyUp(platform::KEY_SPACE);

  // The last wave cleared: won, the box shown and the score saved in that very frame.
  ASSERT_TRUE(p.frameUntil([&] { return g.gameplaystate != SPAWNING; }, 400));
  EXPECT_EQ(g.gameplaystate, FINISHED);
  EXPECT_TRUE(g.finalMessageCreated);
  EXPECT_EQ(g.tilemap->leftThrough, 0);
  EXPECT_EQ(g.tilemap->points, 5 + 5 + 5 + 7);
  EXPECT_EQ(g.tilemap->credits, 45 + 5 + 5 + 7 + 30);
  ASSERT_NE(g.finalMessage, nullptr);
  EXPECT_EQ(g.finalMessage->Gettext(), "\n*PERFECT*\nYou won this Map\n Final score: 22");
  EXPECT_DOUBLE_EQ(g.finalMessage->width, 200);
  EXPECT_DOUBLE_EQ(g.finalMessage->height, 120);
  EXPECT_EQ(g.finalMessage->textcolor, 0xFFFF8800u);
  EXPECT_EQ(g.finalMessage->rectboxcolor, 0xAA004488u);
  const auto saved = TLevelScore::get("tiny");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->score, 22);
  EXPECT_EQ(saved->playername, "Player");
  EXPECT_NE(folder.read("save/progress.xml").find("<levelscore id=\"tiny\" playername=\"Player\" score=\"22\"/>"),
            std::string::npos);

  // "continue" leaves through a 500 ms fade to the level selection.
  const TGuiObject& box = *g.finalMessage;
  const TGuiObject& next = *box.children()->First();
  EXPECT_EQ(next.name, "continue");
  EXPECT_DOUBLE_EQ(next.Y + next.height, box.Y + box.height - 5);
  p.clickCentre(next);
  EXPECT_TRUE(g.shutdown);
  EXPECT_FALSE(g.gui->active);
  ASSERT_TRUE(p.backOnTheLevelSelection(30));
  EXPECT_EQ(TTower::list.Count(), 0u);  // the world went with the screen
  EXPECT_EQ(TWave::list.Count(), 0u);
}

// A cleared wave's reward on top of a fortune stops at the top of the money range; the next
// build still costs what it costs.
TEST(GameScreenWaves, AWaveRewardAtTheTopOfTheMoneyRangeStopsThere) {
  LevelOnScreen game(TinyLevel, "tiny");
  auto& [folder, run, p, g] = game;
  p.rest();
  ASSERT_TRUE(p.build(TTowerType::TOWER_BASIC, 0, 3));
  ASSERT_TRUE(p.build(TTowerType::TOWER_BASIC, 2, 4));
  g.tilemap->credits = INT_MAX - 10;  // the kill pays 5, the wave 20
  p.clickCentre(*g.nextWaveButton);
  ASSERT_TRUE(p.frameUntil([&] { return g.gameplaystate != SPAWNING; }, 400));
  EXPECT_EQ(g.gameplaystate, BUILDING);
  EXPECT_EQ(g.tilemap->kills, 1);
  EXPECT_EQ(g.tilemap->credits, INT_MAX);
  ASSERT_TRUE(p.build(TTowerType::TOWER_BASIC, 0, 4));
  EXPECT_EQ(g.tilemap->credits, INT_MAX - 50);
}

TEST(GameScreenWaves, LeaksEndTheLevelInTheLossBoxAndSaveNothing) {
  LevelOnScreen game(TinyLevel, "tiny");
  auto& [folder, run, p, g] = game;
  p.rest();
  p.clickCentre(*g.nextWaveButton);
  p.rest();
  // The Blob walks through: one leak of one spawned reaches the half the level allows.
  ASSERT_TRUE(p.frameUntil([&] { return g.tilemap->gameover; }, 400));
  EXPECT_EQ(g.tilemap->leftThrough, 1);
  EXPECT_EQ(g.gameplaystate, SPAWNING);
  p.frame();
  EXPECT_EQ(g.gameplaystate, GAMEOVER);
  EXPECT_FALSE(g.finalMessageCreated);
  p.frame();
  EXPECT_TRUE(g.finalMessageCreated);
  ASSERT_NE(g.finalMessage, nullptr);
  EXPECT_EQ(g.finalMessage->Gettext(), "\nGame Over\n Final score: 0");
  EXPECT_DOUBLE_EQ(g.finalMessage->height, 100);
  EXPECT_EQ(g.finalMessage->textcolor, 0xFFEE0000u);
  EXPECT_EQ(g.finalMessage->rectboxcolor, 0xAA884400u);
  EXPECT_FALSE(g.nextWaveButton->visible);
  EXPECT_EQ(TLevelScore::get("tiny"), nullptr);
  EXPECT_EQ(folder.read("save/progress.xml"), "");
  // No further wave starts: the next one is never taken from the queue.
  p.frames(100);
  EXPECT_EQ(TWave::list.Count(), 1u);
  p.key(platform::KEY_ESCAPE);
  EXPECT_TRUE(g.shutdown);
  ASSERT_TRUE(p.backOnTheLevelSelection(30));
  EXPECT_EQ(TLevelScore::get("tiny"), nullptr);
}

// A way whose end lies beside the map: it has no route, so every enemy leaks as it is placed. One
// wave of one Blob, released in the wave's first step; one leak loses.
std::string CutLevel(GameFolder& folder) {
  return WriteLevel(folder, "cut", {"##+##"},
                    "startcredits=\"50\" leftthroughtoleranceabsolute=\"1\"",
                    std::string(KINDS) +
                        "\t<path name=\"way\" startx=\"0\" starty=\"0\" endx=\"9\" endy=\"0\"/>\n"
                        "\t<wave displayname=\"Only\" credits=\"5\">\n"
                        "\t\t<spawn enemy=\"Blob\" path=\"way\" amount=\"1\" startms=\"0\" "
                        "msbetween=\"10\"/>\n"
                        "\t</wave>\n");
}

// The last release of the last wave reaches the leak limit in the step that ends the wave: the
// level is lost, never won and saved.
TEST(GameScreenWaves, ALeakAtTheLastReleaseLosesTheLevel) {
  LevelOnScreen game(CutLevel, "cut");
  auto& [folder, run, p, g] = game;
  p.rest();
  p.clickCentre(*g.nextWaveButton);
  p.rest();
  ASSERT_TRUE(p.frameUntil([&] { return g.finalMessageCreated; }, 100));
  EXPECT_EQ(g.tilemap->leftThrough, 1);
  EXPECT_EQ(g.gameplaystate, GAMEOVER);
  EXPECT_EQ(g.finalMessage->Gettext(), "\nGame Over\n Final score: 0");
  EXPECT_EQ(TLevelScore::get("cut"), nullptr);
  EXPECT_EQ(folder.read("save/progress.xml"), "");
}

// The refusals of a build, each shown in dark red until the cursor next enters a build button,
// which shows that tower's text in light cyan.
TEST(GameScreenBuilding, RefusalsShowTheirTexts) {
  LevelOnScreen game(TinyLevel, "tiny");
  auto& [folder, run, p, g] = game;
  const TGuiTextbox& info = *g.infobox;

  // In the very first frame the build phase has not begun: a maze field is refused.
  {
    const auto [x, y] = p.tilePoint(1, 3);
    pt::PushMouseMove(x, y);
    pt::PushMouseDown(platform::MOUSE_LEFT, x, y);
    pt::PushMouseUp(platform::MOUSE_LEFT, x, y);
    p.frame();
    EXPECT_EQ(info.Gettext(), ViewGameMap::refusalText(-1));
    EXPECT_EQ(info.textcolor, ViewGameMap::REFUSAL_COLOR);
  }
  struct Case {
    const char* what;
    int kind, l, r;
    int code;  // 1: built
  };
  const std::vector<Case> cases = {
      {"a way", TTowerType::TOWER_BASIC, 1, 0, -3},
      {"ground", TTowerType::TOWER_BASIC, 1, 8, -3},
      {"a slot", TTowerType::TOWER_BASIC, 0, 3, 1},
      {"the same slot", TTowerType::TOWER_BASIC, 0, 3, -2},
      {"more than the credits", TTowerType::TOWER_BLACKHOLE, 2, 5, -4},
      {"the corridor's only maze field", TTowerType::TOWER_BASIC, 1, 3, -5},
  };
  std::string shown = info.Gettext();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p.chooseTower(c.kind);
    p.clickTile(c.l, c.r);
    if (c.code == 1) {
      EXPECT_NE(g.tilemap->towerObject(c.l, c.r), nullptr);
      EXPECT_EQ(info.Gettext(), shown);  // a build that worked leaves the text as it was
    } else {
      EXPECT_EQ(info.Gettext(), ViewGameMap::refusalText(c.code));
      EXPECT_EQ(info.textcolor, ViewGameMap::REFUSAL_COLOR);
    }
    shown = info.Gettext();
  }
  EXPECT_EQ(g.tilemap->credits, 70);
  EXPECT_EQ(g.tilemap->towerObject(1, 3), nullptr);

  // Hovering a build button shows its tower.
  const TGuiImageButton& freeze = p.buildButton(TTowerType::TOWER_FREEZE);
  p.moveTo(static_cast<int>(freeze.X + 20), static_cast<int>(freeze.Y + 20));
  EXPECT_EQ(info.Gettext(), "Freeze Tower Cost:100\nfreezes enemies so they move slower\n"
                            "single shot damage: 5 and 6 sec +2 slow");
  EXPECT_EQ(info.textcolor, ViewGameMap::INFO_COLOR);
  EXPECT_EQ(info.textlines.size(), 3u);
}

TEST(GameScreenBuilding, ALeftAndARightClickInOneFrameBuildNowAndSellInTheNext) {
  LevelOnScreen game(TinyLevel, "tiny");
  auto& [folder, run, p, g] = game;
  p.rest();
  ASSERT_TRUE(p.bringIntoView(2, 2));
  const auto [x, y] = p.tilePoint(2, 2);
  p.moveTo(x, y);
  pt::PushMouseDown(platform::MOUSE_LEFT, x, y);
  pt::PushMouseUp(platform::MOUSE_LEFT, x, y);
  pt::PushMouseDown(platform::MOUSE_RIGHT, x, y);
  pt::PushMouseUp(platform::MOUSE_RIGHT, x, y);
  p.frame();
  EXPECT_NE(g.tilemap->towerObject(2, 2), nullptr);
  EXPECT_EQ(g.tilemap->credits, 70);
  p.frame();
  EXPECT_EQ(g.tilemap->towerObject(2, 2), nullptr);
  EXPECT_EQ(g.tilemap->credits, 70 + 37);  // 75 % of 50, truncated
  EXPECT_EQ(TTower::list.Count(), 0u);
  // Selling works during a wave too; an empty tile sells nothing.
  ASSERT_TRUE(p.build(TTowerType::TOWER_BASIC, 2, 2));
  p.clickCentre(*g.nextWaveButton);
  p.rest();
  ASSERT_EQ(g.gameplaystate, SPAWNING);
  ASSERT_TRUE(p.bringIntoView(2, 2));
  const int before = g.tilemap->credits;
  p.clickTile(2, 2, platform::MOUSE_RIGHT);
  EXPECT_EQ(g.tilemap->towerObject(2, 2), nullptr);
  EXPECT_EQ(g.tilemap->credits, before + 37);
  p.key(platform::KEY_P);  // paused: no kill pays in between
  const int after = g.tilemap->credits;
  p.clickTile(2, 3, platform::MOUSE_RIGHT);
  EXPECT_EQ(g.tilemap->credits, after);
}

// The first point on the bar whose clamped tile is an empty build slot.
bool barPointOverASlot(const TTileMap& map, int& x, int& y) {
  for (y = 590; y >= 505; y -= 5) {
    for (x = 400; x <= 790; x += 5) {
      int l = 0, r = 0;
      map.getLRforXY(static_cast<float>(x), static_cast<float>(y), l, r);
      if (map.fieldoptions(l, r) == TTileMap::FIELDOPTION_ALLOWBUILD && !map.towerObject(l, r)) {
        return true;
      }
    }
  }
  return false;
}

TEST(GameScreenBuilding, ClicksOnTheBarOrTheEndBoxNeverReachTheTileUnderThem) {
  LevelOnScreen game(TinyLevel, "tiny");
  auto& [folder, run, p, g] = game;
  p.rest();
  TTileMap& map = *g.tilemap;

  // The bar: the tile under it would take a tower, and would be sold, but neither happens.
  int bx = 0, by = 0;
  ASSERT_TRUE(barPointOverASlot(map, bx, by));
  int bl = 0, br = 0;
  map.getLRforXY(static_cast<float>(bx), static_cast<float>(by), bl, br);
  p.click(bx, by);
  p.rest();
  EXPECT_EQ(map.towerObject(bl, br), nullptr);
  EXPECT_EQ(map.credits, 120);
  ASSERT_TRUE(p.build(TTowerType::TOWER_BASIC, bl, br));
  p.click(bx, by, platform::MOUSE_RIGHT);
  p.rest();
  EXPECT_NE(map.towerObject(bl, br), nullptr);
  EXPECT_EQ(map.credits, 70);

  // The end box: give up, then click slots that lie under the box (away from its button).
  p.key(platform::KEY_ESCAPE);
  p.frame();
  ASSERT_TRUE(g.finalMessageCreated);
  const TGuiObject& box = *g.finalMessage;
  const TGuiObject& next = *box.children()->First();
  auto underBox = [&](int l, int r) {
    const auto [x, y] = p.tilePoint(l, r);
    const bool inBox = x > box.X + 2 && x < box.X + box.width - 2 && y > box.Y + 2 &&
                       y < box.Y + box.height - 2;
    const bool onButton = x > next.X - 2 && x < next.X + next.width + 2 && y > next.Y - 2 &&
                          y < next.Y + next.height + 2;
    return inBox && !onButton && map.fieldoptions(l, r) == TTileMap::FIELDOPTION_ALLOWBUILD;
  };
  std::vector<std::pair<int, int>> slots;
  for (int l = 0; l < map.LSIZE; ++l) {
    for (int r = 0; r < map.RSIZE; ++r) {
      if (underBox(l, r) && !(l == bl && r == br)) slots.push_back({l, r});
    }
  }
  ASSERT_GE(slots.size(), 1u) << "no build slot under the end box";
  const auto [l, r] = slots.front();
  const auto [x, y] = p.tilePoint(l, r);
  p.click(x, y);
  p.rest();
  EXPECT_EQ(map.towerObject(l, r), nullptr);
  EXPECT_EQ(map.credits, 70);
  // A tower that stands under the box is not sold by a right click on the box either.
  const int credits = map.credits;
  map.setTower(TTowerType::TOWER_BASIC, l, r);  // placed straight, the box is in the way
  map.credits = credits;
  p.click(x, y, platform::MOUSE_RIGHT);
  p.rest();
  EXPECT_NE(map.towerObject(l, r), nullptr);
  EXPECT_EQ(map.credits, credits);
}

TEST(GameScreenLeaving, GiveUpThenLeave) {
  struct Case {
    const char* what;
    bool duringWave;
  };
  for (const Case c : {Case{"in the build phase", false}, Case{"during a wave", true}}) {
    SCOPED_TRACE(c.what);
    LevelOnScreen game(TinyLevel, "tiny");
    auto& [folder, run, p, g] = game;
    p.rest();
    if (c.duringWave) {
      p.clickCentre(*g.nextWaveButton);
      p.rest();
      ASSERT_EQ(g.gameplaystate, SPAWNING);
    }
    p.key(platform::KEY_ESCAPE);
    EXPECT_EQ(g.gameplaystate, GAMEOVER);
    EXPECT_FALSE(g.shutdown);
    p.frame();
    ASSERT_TRUE(g.finalMessageCreated);
    EXPECT_EQ(g.finalMessage->Gettext(), "\nGame Over\n Final score: 0");
    // Giving up in the build phase keeps the next wave's preview and lets maze fields be built.
    EXPECT_EQ(g.nextWave != nullptr, !c.duringWave);
    EXPECT_EQ(g.tilemap->BUILDINGALLOWED, c.duringWave ? 0 : 1);
    p.key(platform::KEY_ESCAPE);
    EXPECT_TRUE(g.shutdown);
    EXPECT_FALSE(g.gui->active);
    p.frames(20);
    EXPECT_EQ(run.viewAs<ViewLevelSelection>(), nullptr);  // 20 frames: the fade is still on
    ASSERT_TRUE(p.backOnTheLevelSelection(3));
    EXPECT_EQ(TLevelScore::get("tiny"), nullptr);
  }
}

TEST(GameScreenPause, NextWaveAndEscapeWhilePausedTakeEffectWhenTheGameGoesOn) {
  LevelOnScreen game(TinyLevel, "tiny");
  auto& [folder, run, p, g] = game;
  p.rest();
  p.key(platform::KEY_P);
  EXPECT_TRUE(g.pause);
  const double counter = g.nextWaveCounter;
  p.clickCentre(*g.nextWaveButton);
  p.rest();
  p.frames(10);
  EXPECT_EQ(g.gameplaystate, BUILDING);
  EXPECT_DOUBLE_EQ(g.nextWaveCounter, -1);
  EXPECT_LT(g.nextWaveCounter, counter);
  // Building works while paused.
  EXPECT_TRUE(p.build(TTowerType::TOWER_BASIC, 0, 1));
  p.key(platform::KEY_P);
  EXPECT_FALSE(g.pause);
  EXPECT_EQ(g.gameplaystate, SPAWNING);

  // Escape while paused gives up at once; the loss box waits for the game to go on.
  p.key(platform::KEY_P);
  p.key(platform::KEY_ESCAPE);
  EXPECT_EQ(g.gameplaystate, GAMEOVER);
  p.frames(5);
  EXPECT_FALSE(g.finalMessageCreated);
  p.key(platform::KEY_P);
  EXPECT_TRUE(g.finalMessageCreated);
}

// Pausing in the very frame after the last wave was cleared, then leaving with Escape, used to
// leave without saving: the win box and the save waited for the next unpaused step.
TEST(GameScreenPause, AWinCannotBeLostByPauseAndEscape) {
  LevelOnScreen game(TinyLevel, "tiny");
  auto& [folder, run, p, g] = game;
  p.rest();
  ASSERT_TRUE(p.build(TTowerType::TOWER_BASIC, 0, 3));
  ASSERT_TRUE(p.build(TTowerType::TOWER_BASIC, 2, 4));
  for (int wave = 0; wave < 2; ++wave) {
    ASSERT_TRUE(p.frameUntil([&] { return g.nextWaveButton->visible; }, 400));
    p.clickCentre(*g.nextWaveButton);
    p.rest();
  }
  ASSERT_TRUE(p.frameUntil([&] { return g.gameplaystate == FINISHED; }, 400));
  p.key(platform::KEY_P);
  ASSERT_TRUE(g.pause);
  p.key(platform::KEY_ESCAPE);
  EXPECT_TRUE(g.shutdown);
  ASSERT_TRUE(p.backOnTheLevelSelection(30));
  ASSERT_NE(TLevelScore::get("tiny"), nullptr);
  EXPECT_NE(folder.read("save/progress.xml").find("id=\"tiny\""), std::string::npos);
}

TEST(GameScreenTime, SpaceSpeedsTheGameTenfoldButNotTheScrolling) {
  LevelOnScreen game(WideLevel, "wide");
  auto& [folder, run, p, g] = game;
  p.rest();
  const float x0 = g.tilemap->offset_x;
  const double counter = g.nextWaveCounter;
  pt::PushKeyDown(platform::KEY_SPACE);
  pt::PushKeyDown(platform::KEY_LEFT);
  p.frames(4);
  pt::PushKeyUp(platform::KEY_LEFT);
  pt::PushKeyUp(platform::KEY_SPACE);
  EXPECT_FLOAT_EQ(g.tilemap->offset_x - x0, 4 * 25);
  EXPECT_DOUBLE_EQ(counter - g.nextWaveCounter, 4 * 250);
  // The fade ran ten times as fast too: 250 ms frames finish the 500 ms fade in three.
  EXPECT_EQ(g.fadeeffect, nullptr);
}

TEST(GameScreenTime, ANegativeFrameTimeCountsAsNone) {
  LevelOnScreen game(TinyLevel, "tiny");
  auto& [folder, run, p, g] = game;
  p.rest();
  const double counter = g.nextWaveCounter;
  const double fade = g.fadeeffect->timecounter;
  run.frame(-100000);  // the millisecond clock wrapped
  EXPECT_DOUBLE_EQ(g.nextWaveCounter, counter);
  EXPECT_DOUBLE_EQ(g.fadeeffect->timecounter, fade);
  run.frame(25);
  EXPECT_DOUBLE_EQ(g.nextWaveCounter, counter - 25);
}

TEST(GameScreenScrolling, TheScreenEdgesScrollFasterTheCloserTheCursor) {
  LevelOnScreen game(WideLevel, "wide");
  auto& [folder, run, p, g] = game;
  p.moveTo(400, 300);
  struct Case {
    int x, y;
    double dx, dy;  // per 25 ms frame
  };
  const std::vector<Case> cases = {
      {0, 300, 25, 0},     {5, 300, 12.5, 0},   {9, 300, 2.5, 0},    {10, 300, 0, 0},
      {800, 300, -25, 0},  {795, 300, -12.5, 0}, {790, 300, 0, 0},   {400, 0, 0, 25},
      {400, 2, 0, 20},     {400, 600, 0, -25},  {400, 595, 0, -12.5}, {0, 0, 25, 25},
      {-40, 300, 25, 0},  // the window's edge is clamped to the screen's
  };
  for (const bool fast : {false, true}) {
    if (fast) pt::PushKeyDown(platform::KEY_SPACE);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + (fast ? " with Space" : ""));
      const float x0 = g.tilemap->offset_x, y0 = g.tilemap->offset_y;
      pt::PushMouseMove(c.x, c.y);
      p.frame();
      EXPECT_NEAR(g.tilemap->offset_x - x0, c.dx, 1e-3);
      EXPECT_NEAR(g.tilemap->offset_y - y0, c.dy, 1e-3);
      pt::PushMouseMove(400, 300);
      p.frame();
    }
    if (fast) pt::PushKeyUp(platform::KEY_SPACE);
  }
  // While paused the offset is not clamped: it can run past the limits and snaps back after.
  p.key(platform::KEY_P);
  pt::PushKeyDown(platform::KEY_UP);
  p.frames(80);
  pt::PushKeyUp(platform::KEY_UP);
  EXPECT_GT(g.tilemap->offset_y, g.tilemap->maxOffset_y);
  p.key(platform::KEY_P);
  EXPECT_FLOAT_EQ(g.tilemap->offset_y, g.tilemap->maxOffset_y);
}

}  // namespace
}  // namespace velmora
