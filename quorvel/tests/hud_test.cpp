// The display bar: layout on the back buffer, the widest texts inside their boxes, the tower
// list, the tower-box hover and the flashes.
#include "hud.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "building.h"
#include "enemies.h"
#include "globals.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "platform/testing.h"
#include "test_support.h"
#include "waves.h"

using namespace quorvel;
namespace pt = platform::testing;

namespace {

class Hud : public qtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Game.WWidth = 800;
    Game.WHeight = 600;
    platform::OpenDisplay(800, 600);
    platform::SetBlend(platform::ALPHABLEND);
    EnterLevel("Maps\\Level\\Level1", "Level1");
  }
  void Draw() {
    platform::Cls();
    DrawAnzeige();
  }
};

TEST_F(Hud, BoxesSitWhereTheLayoutPutsThem) {
  pt::PushMouseMove(300, 400);
  Draw();
  const struct {
    int x, y;
    uint32_t rgb;
    const char* what;
  } pixels[] = {
      {300, 5, 0x4C4C4C, "bar"},
      {300, 110, 0x191919, "strip under the bar"},
      {99, 27, 0x191919, "level-name box corner"},
      {170, 91, 0x191919, "money box corner"},
      {470, 91, 0x191919, "wave box corner"},
      {572, 32, 0x191919, "tower box corner"},
      {490, 50, 0x4C4C4C, "bar between wave and tower box"},
      {600, 50, 0x4C4C4C, "bar right of the tower box"},
      {677, 91, 0x191919, "lives box corner"},
      {790, 50, 0x4C4C4C, "bar right of the lives box"},
      {300, 130, 0xC8C8C8, "below the strip"},
  };
  for (const auto& p : pixels) EXPECT_EQ(qtest::PixelAt(p.x, p.y), p.rgb) << p.what;
}

TEST_F(Hud, TheTowerBoxLightsUpUnderThePointerWhileTheDropDownIsClosed) {
  pt::PushMouseMove(570, 35);
  Draw();
  const uint32_t lit = qtest::PixelAt(572, 32);
  // A quarter of green over the dark box.
  EXPECT_GT((lit >> 8) & 0xFF, 0x40u);
  EXPECT_LT((lit >> 16) & 0xFF, 0x20u);
  Game.Menueoffen = 1;
  Draw();
  EXPECT_EQ(qtest::PixelAt(572, 32), 0x191919u);
  Game.Menueoffen = 0;
}

// Pixels of the rectangle [x0, x1) x [y0, y1) of a grabbed picture that differ from `rgb`.
int Differing(const platform::Pixmap& p, int x0, int y0, int x1, int y1, uint32_t rgb) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += (p.Read(x, y) & 0xFFFFFF) != rgb;
  }
  return n;
}

// Light pixels (white text, also under the green highlight) in [x0, x1) x [y0, y1).
int Light(const platform::Pixmap& p, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint32_t c = p.Read(x, y);
      n += ((c >> 16) & 0xFF) > 150 && (c & 0xFF) > 150;
    }
  }
  return n;
}

TEST_F(Hud, TheWidestTextsStayInsideTheirBoxesAtEveryOfferedWidth) {
  constexpr uint32_t kBar = 0x4C4C4C, kBox = 0x191919;
  for (const int width : {800, 1024, 1280, 1366}) {
    SCOPED_TRACE(width);
    Game.WWidth = uint16_t(width);
    Game.WHeight = 600;
    platform::OpenDisplay(Game.WWidth, Game.WHeight);
    platform::SetBlend(platform::ALPHABLEND);
    // Wave 20's countdown, money beyond any level's reach, full lives, the dearest turret, and
    // the unlock banner with the largest bonus that unlocks anything.
    Game.Welle = 20;
    Game.Zeit = 27;
    Game.QuorvelWave = 100;
    Game.Geld = 999999;
    Game.Leben = 15;
    Game.BauWahl = 5;
    Message("Neues Geschuetz freigeschaltet und 1000 Geldbonus erhalten", 5000);
    platform::Cls();
    DrawAnzeige();
    UpdateMessage();
    const platform::Pixmap bar = platform::GrabPixmap(0, 0, width, 100);
    // Nothing between the boxes or right of the last one but the bar itself.
    EXPECT_EQ(Differing(bar, 100, 0, 200, 30, kBar), 0) << "right of the level name";
    EXPECT_EQ(Differing(bar, 175, 30, 200, 100, kBar), 0) << "right of the money box";
    EXPECT_EQ(Differing(bar, 475, 30, 500, 100, kBar), 0) << "right of the wave box";
    EXPECT_EQ(Differing(bar, 575, 30, width - 125, 100, kBar), 0) << "right of the tower box";
    EXPECT_EQ(Differing(bar, width - 25, 30, width, 100, kBar), 0) << "right of the lives box";
    // ... nor below them: the lower lines' letters end inside their boxes.
    EXPECT_EQ(Differing(bar, 0, 28, 100, 30, kBar), 0) << "below the level name";
    EXPECT_EQ(Differing(bar, 0, 92, width, 100, kBar), 0) << "below the boxes";
    // And the texts are there: ink reaches the right part of each box.
    EXPECT_GT(Differing(bar, 120, 60, 175, 80, kBox), 0) << "money";
    EXPECT_GT(Differing(bar, 420, 35, 475, 55, kBox), 0) << "countdown";
    EXPECT_GT(Differing(bar, 550, 60, 575, 80, kBox), 0) << "price";
    EXPECT_GT(Differing(bar, width - 60, 35, width - 25, 55, kBox), 0) << "lives";

    // The banner's band keeps a margin free at both screen edges, and its text is that wide.
    const platform::Pixmap band = platform::GrabPixmap(0, Game.WHeight / 2 - 50, width, 100);
    EXPECT_EQ(Differing(band, 0, 0, 4, 100, kBox), 0) << "banner, left edge";
    EXPECT_EQ(Differing(band, width - 4, 0, width, 100, kBox), 0) << "banner, right edge";
    const int textLeft = (width - int(platform::TextWidth(Game.Msg))) / 2;
    EXPECT_GT(Differing(band, textLeft, 0, textLeft + 20, 100, kBox), 0) << "banner text";
  }
}

// A level file may give any 32-bit start money and countdowns up to 65535 seconds (plus 15 after
// an unlock): their texts stay inside the money and wave boxes.
TEST_F(Hud, TheLevelFilesWidestNumbersStayInsideTheirBoxes) {
  constexpr uint32_t kBar = 0x4C4C4C, kBox = 0x191919;
  for (const int32_t money : {INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(money);
    Game.Geld = money;
    Game.Welle = 20;
    Game.Zeit = 65535 + 15;
    Draw();
    const platform::Pixmap bar = platform::GrabPixmap(0, 0, 800, 100);
    EXPECT_EQ(Differing(bar, 175, 30, 200, 100, kBar), 0) << "right of the money box";
    EXPECT_EQ(Differing(bar, 475, 30, 500, 100, kBar), 0) << "right of the wave box";
    EXPECT_GT(Differing(bar, 140, 60, 175, 80, kBox), 0) << "money";
    EXPECT_GT(Differing(bar, 440, 35, 475, 55, kBox), 0) << "countdown";
  }
}

TEST_F(Hud, NoRowOfTheTowerListCoversThePriceAbove) {
  Game.BauFreiSchalt = 5;
  Game.Menueoffen = 1;
  pt::PushMouseMove(700, 100);
  platform::Cls();
  BauMenue();
  ASSERT_EQ(Game.Menueoffen, 1);
  const platform::Pixmap list = platform::GrabPixmap(0, 0, 800, 400);
  for (int k = 1; k <= 4; ++k) {
    // The lower part of row k's price lies where row k + 1 begins.
    const int next = 40 + 45 * (k + 1);
    EXPECT_GT(Light(list, 540, next, 620, next + 4), 0) << "price of type " << k;
  }
}

TEST_F(Hud, FlashesFadeByFivePerFrameAlsoWhilePaused) {
  Game.LAbEffekt = 255;
  Game.GAbEffekt = 255;
  pt::PressKey(platform::KEY_ESCAPE);
  Frames(1);
  ASSERT_EQ(Game.Pause, 1);
  Frames(9);
  EXPECT_EQ(Game.LAbEffekt, 255 - 10 * 5);
  pt::PressKey(platform::KEY_ESCAPE);
  Frames(1);
  ASSERT_EQ(Game.Pause, 0);
  Frames(39);
  EXPECT_EQ(Game.LAbEffekt, 5);
  EXPECT_EQ(Game.GAbEffekt, 5);
  Frames(1);
  EXPECT_EQ(Game.LAbEffekt, 0);
  Frames(5);
  EXPECT_EQ(Game.LAbEffekt, 0);
}

}  // namespace
