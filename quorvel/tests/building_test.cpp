// Building with real mouse events: prices, replacing weaker towers, refusals, the drop-down and
// the camera keys.
#include "building.h"

#include <gtest/gtest.h>

#include "globals.h"
#include "hud.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "test_support.h"
#include "towers.h"

using namespace quorvel;
namespace pt = platform::testing;

namespace {

class Building : public qtest::GameTest {
 protected:
  // 30 x 12 cells: air with a solid, a green and a red cell on row 6, a floor on rows 10-11.
  void Level(int32_t money) {
    std::vector<std::string> rows(12, std::string(30, '.'));
    rows[10] = rows[11] = std::string(30, '#');
    rows[6][2] = '#';
    rows[6][3] = 'g';
    rows[6][4] = 'r';
    EnterLevel(qtest::WriteLevel("Build", rows, money, 999, 5, {{0, 0, 0, 0, 0}}), "Build");
    Game.Msg.clear();
  }
  // A left click on the middle of cell (cx, cy) as seen on screen, then one frame.
  void ClickCell(int cx, int cy) {
    pt::Click(platform::MOUSE_LEFT, cx * 32 + 16 - Game.ScrollX, cy * 32 + 16 - Game.ScrollY);
    Frames(1);
  }
  std::shared_ptr<Turm> TowerAt(int cx, int cy) {
    for (const auto& t : Game.Turmlist) {
      if (t->x == cx * 32 && t->y == cy * 32) return t;
    }
    return nullptr;
  }
};

TEST_F(Building, ABuildTakesThePriceAndFlashesTheMoney) {
  Level(300);
  ClickCell(7, 5);
  const auto t = TowerAt(7, 5);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Typ, 1);
  EXPECT_EQ(t->Range, 100);
  EXPECT_EQ(Game.Geld, 200);
  EXPECT_EQ(Game.GAbEffekt, 255 - 5);  // set, then lowered once by this frame's display
  Frames(50);
  EXPECT_EQ(Game.GAbEffekt, 0);
}

TEST_F(Building, AStrongerTypeReplacesAWeakerOneWithHalfItsPriceBack) {
  Level(400);
  ClickCell(7, 5);
  ASSERT_EQ(Game.Geld, 300);
  Game.BauWahl = 3;
  ClickCell(7, 5);
  EXPECT_EQ(Game.Geld, 300 - 300 + 50);
  ASSERT_EQ(Game.Turmlist.Count(), 1u);
  EXPECT_EQ(TowerAt(7, 5)->Typ, 3);
}

TEST_F(Building, AnEqualOrStrongerTowerBlocksTheCell) {
  Level(10000);
  Game.BauWahl = 3;
  ClickCell(7, 5);
  const int32_t money = Game.Geld;
  for (uint8_t typ : {uint8_t(3), uint8_t(2), uint8_t(1)}) {
    Game.BauWahl = typ;
    ClickCell(7, 5);
    EXPECT_EQ(Game.Geld, money) << int(typ);
    EXPECT_EQ(TowerAt(7, 5)->Typ, 3);
  }
  EXPECT_EQ(Game.Turmlist.Count(), 1u);
}

TEST_F(Building, TheCursorIsRedOverABlockingTowerAndGreenElsewhere) {
  Level(1000);
  ClickCell(7, 5);
  pt::PushMouseMove(7 * 32 + 16, 5 * 32 + 16);
  platform::Cls();
  ControlBauen();
  EXPECT_EQ(qtest::PixelAt(7 * 32 + 1, 5 * 32 + 1), 0xFF0000u);
  pt::PushMouseMove(9 * 32 + 16, 5 * 32 + 16);
  platform::Cls();
  ControlBauen();
  EXPECT_EQ(qtest::PixelAt(9 * 32 + 1, 5 * 32 + 1), 0x00FF00u);
  EXPECT_EQ(qtest::PixelAt(7 * 32 + 1, 5 * 32 + 1), 0xC8C8C8u);  // the clear colour
}

TEST_F(Building, RefusedWithoutEnoughMoney) {
  Level(99);
  ClickCell(7, 5);
  EXPECT_TRUE(Game.Turmlist.IsEmpty());
  EXPECT_EQ(Game.Geld, 99);
  EXPECT_EQ(Game.Msg, "Nicht genug Geld");
}

TEST_F(Building, ANegativeStartRefusesEveryBuild) {
  Level(-20);
  ClickCell(7, 5);
  EXPECT_TRUE(Game.Turmlist.IsEmpty());
  EXPECT_EQ(Game.Geld, -20);
}

TEST_F(Building, RefusedOnSolidGreenRedAndOutsideTheGrid) {
  Level(1000);
  const struct {
    int cx, cy;
    const char* what;
  } cells[] = {{2, 6, "solid"}, {3, 6, "green"}, {4, 6, "red"}};
  for (const auto& c : cells) {
    ClickCell(c.cx, c.cy);
    EXPECT_TRUE(Game.Turmlist.IsEmpty()) << c.what;
  }
  // Scrolled past the bottom of the world: the cell below the grid builds nothing.
  Game.ScrollY = 200;
  pt::Click(platform::MOUSE_LEFT, 100, 290);
  Frames(1);
  EXPECT_TRUE(Game.Turmlist.IsEmpty());
  EXPECT_EQ(Game.Geld, 1000);
}

TEST_F(Building, NothingIsBuiltUnderTheDisplayBar) {
  Level(1000);
  Game.ScrollY = -100;  // cells of rows 0 and 1 show under the bar
  pt::Click(platform::MOUSE_LEFT, 100, 110);
  Frames(1);
  EXPECT_TRUE(Game.Turmlist.IsEmpty());
  // At y 125 neither the building nor the drop-down reads the press: it is gone with its frame,
  // so the pointer moving below the bar builds nothing; a click there does.
  pt::Click(platform::MOUSE_LEFT, 100, 125);
  Frames(1);
  EXPECT_TRUE(Game.Turmlist.IsEmpty());
  pt::PushMouseMove(100, 140);
  Frames(2);
  EXPECT_TRUE(Game.Turmlist.IsEmpty());
  pt::Click(platform::MOUSE_LEFT, 100, 140);
  Frames(1);
  EXPECT_EQ(Game.Turmlist.Count(), 1u);
  EXPECT_NE(TowerAt(3, 1), nullptr);
}

TEST_F(Building, APressDuringThePauseBuildsNothingAfterIt) {
  Level(1000);
  pt::PressKey(platform::KEY_ESCAPE);
  Frames(1);
  ASSERT_EQ(Game.Pause, 1);
  pt::Click(platform::MOUSE_LEFT, 20, 290);  // on no pause button
  Frames(3);
  EXPECT_TRUE(Game.Turmlist.IsEmpty());
  pt::PressKey(platform::KEY_ESCAPE);
  Frames(1);
  ASSERT_EQ(Game.Pause, 0);
  Frames(2);
  EXPECT_TRUE(Game.Turmlist.IsEmpty());
  EXPECT_EQ(Game.Geld, 1000);
}

TEST_F(Building, TheDropDownOffersOnlyUnlockedTypesAndHoverSelects) {
  Game.WWidth = 800;
  Game.WHeight = 600;
  platform::OpenDisplay(800, 600);
  platform::SetBlend(platform::ALPHABLEND);
  platform::SetImageFont(Game.Font);
  Level(1000);

  pt::Click(platform::MOUSE_LEFT, 540, 50);  // the tower box
  Frames(1);
  ASSERT_EQ(Game.Menueoffen, 1);
  pt::PushMouseMove(600, 140);  // row 2, not unlocked: outside the drop-down
  Frames(1);
  EXPECT_EQ(Game.Menueoffen, 0);
  EXPECT_EQ(Game.BauWahl, 1);

  Game.BauFreiSchalt = 3;
  pt::Click(platform::MOUSE_LEFT, 540, 50);
  Frames(1);
  pt::PushMouseMove(600, 190);  // (190 - 30) div 50 = 3
  Frames(1);
  EXPECT_EQ(Game.Menueoffen, 1);
  EXPECT_EQ(Game.BauWahl, 3);
  // The drawn list: three rows, nothing below them.
  platform::Cls();
  BauMenue();
  EXPECT_EQ(qtest::PixelAt(760, 40 + 45 * 1 + 2), 0x1E1E1Eu);
  EXPECT_EQ(qtest::PixelAt(760, 80 + 3 * 50 + 5), 0xC8C8C8u);

  pt::PushMouseMove(600, 60);  // back over the tower box: the choice stays
  Frames(1);
  EXPECT_EQ(Game.BauWahl, 3);
  pt::Click(platform::MOUSE_LEFT, 600, 140);  // a press closes it, still choosing by hover
  Frames(1);
  EXPECT_EQ(Game.Menueoffen, 0);
  EXPECT_EQ(Game.BauWahl, 2);
  EXPECT_TRUE(Game.Turmlist.IsEmpty());
}

TEST_F(Building, TheCameraStopsAtItsLimits) {
  Level(0);  // 30 x 12 cells = 960 x 384 pixels on a 400 x 300 screen
  struct Case {
    int key;
    int32_t ScrollX, ScrollY;
  };
  // Right limit 960 - 400 - 2 = 558, reached at 560; bottom limit 384 - 300 - 2 = 82, at 85.
  const Case cases[] = {
      {platform::KEY_D, 560, 0},  {platform::KEY_RIGHT, 560, 0}, {platform::KEY_A, 0, 0},
      {platform::KEY_LEFT, 0, 0}, {platform::KEY_S, 0, 85},      {platform::KEY_DOWN, 0, 85},
      {platform::KEY_W, 0, -100}, {platform::KEY_UP, 0, -100},
  };
  for (const auto& c : cases) {
    Game.ScrollX = c.ScrollX == 0 ? 300 : 0;
    Game.ScrollY = c.ScrollY == 0 ? 0 : 20;
    pt::PushKeyDown(c.key);
    Frames(120);  // enough for the longest way, 560 pixels
    pt::PushKeyUp(c.key);
    Frames(1);
    if (c.ScrollX || c.key == platform::KEY_A || c.key == platform::KEY_LEFT) {
      EXPECT_EQ(Game.ScrollX, c.ScrollX) << c.key;
    }
    if (c.ScrollY) {
      EXPECT_EQ(Game.ScrollY, c.ScrollY) << c.key;
    }
  }
  // A and D together: left then right in the same frame.
  Game.ScrollX = 100;
  pt::PushKeyDown(platform::KEY_A);
  pt::PushKeyDown(platform::KEY_D);
  Frames(10);
  EXPECT_EQ(Game.ScrollX, 100);
  pt::PushKeyUp(platform::KEY_A);
  pt::PushKeyUp(platform::KEY_D);
}

TEST_F(Building, ANarrowWorldCannotBeScrolledRight) {
  std::vector<std::string> rows(5, std::string(8, '.'));
  EnterLevel(qtest::WriteLevel("Narrow", rows, 0, 999, 5, {{0, 0, 0, 0, 0}}), "Narrow");
  pt::PushKeyDown(platform::KEY_D);
  pt::PushKeyDown(platform::KEY_S);
  Frames(30);
  EXPECT_EQ(Game.ScrollX, 0);
  EXPECT_EQ(Game.ScrollY, 0);  // the downward limit lies above
  pt::PushKeyUp(platform::KEY_S);
  pt::PushKeyDown(platform::KEY_W);
  Frames(30);
  EXPECT_EQ(Game.ScrollY, -100);
}

}  // namespace
