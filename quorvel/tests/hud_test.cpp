// The display bar: layout on the back buffer, the tower-box hover and the flashes.
#include "hud.h"

#include <gtest/gtest.h>

#include "enemies.h"
#include "globals.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "test_support.h"

using namespace quorvel;
namespace pt = platform::testing;

namespace {

class Hud : public qtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WWidth = 800;
    WHeight = 600;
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
      {99, 19, 0x191919, "level-name box corner"},
      {170, 78, 0x191919, "money box corner"},
      {470, 78, 0x191919, "wave box corner"},
      {572, 32, 0x191919, "tower box corner"},
      {490, 50, 0x4C4C4C, "bar between wave and tower box"},
      {600, 50, 0x4C4C4C, "bar right of the tower box"},
      {677, 78, 0x191919, "lives box corner"},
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
  Menueoffen = 1;
  Draw();
  EXPECT_EQ(qtest::PixelAt(572, 32), 0x191919u);
  Menueoffen = 0;
}

TEST_F(Hud, FlashesFadeByFivePerFrameAlsoWhilePaused) {
  LAbEffekt = 255;
  GAbEffekt = 255;
  pt::PressKey(platform::KEY_ESCAPE);
  Frames(1);
  ASSERT_EQ(Pause, 1);
  Frames(9);
  EXPECT_EQ(LAbEffekt, 255 - 10 * 5);
  pt::PressKey(platform::KEY_ESCAPE);
  Frames(1);
  ASSERT_EQ(Pause, 0);
  Frames(39);
  EXPECT_EQ(LAbEffekt, 5);
  EXPECT_EQ(GAbEffekt, 5);
  Frames(1);
  EXPECT_EQ(LAbEffekt, 0);
  Frames(5);
  EXPECT_EQ(LAbEffekt, 0);
}

}  // namespace
