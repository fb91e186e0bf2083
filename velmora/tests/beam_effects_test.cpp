// Beams: the straight laser that fades out, the spinning chain that fades in and out, how both
// follow a live enemy, keep a dead one's last centre and let go of a removed one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tower_test_helpers.h"
#include "platform/math.h"
#include "platform/pixmap.h"
#include "towers/beam_effects.h"
#include "towers/effect_towers.h"
#include "world_fixture.h"

namespace velmora {
namespace {

using testworld::CountShots;

const std::vector<std::string> OPEN_GROUND(12, std::string(12, '.'));
constexpr uint32_t BLACK = 0xFF000000;

class BeamTest : public testworld::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    MakeMap(OPEN_GROUND);
    enemy = PlaceEnemy(MakeKind("grub", BLACK, 100), 5, 5);
  }

  // Sum of one channel (16 red, 8 green, 0 blue) over a rectangle of the back buffer.
  static long ChannelSum(int x, int y, int w, int h, int shift) {
    const platform::Pixmap grab = platform::GrabPixmap(x, y, w, h);
    long sum = 0;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) sum += (grab.Read(i, j) >> shift) & 0xFF;
    return sum;
  }

  static void ClearBlack() {
    platform::SetClsColor(0, 0, 0);
    platform::Cls();
  }

  std::shared_ptr<TEnemy> enemy;
};

TEST_F(BeamTest, ALaserStartsAtTheEnemysCentreAndFadesOutOverItsLifetime) {
  OpenDisplay();
  enemy->centerX = 400;
  enemy->centerY = 400;
  const auto beam = TLaserEffect::Create(400, 250, enemy, TFreezeTower::laserimage, 500);
  EXPECT_EQ(beam->tx, 400);
  EXPECT_EQ(beam->ty, 400);
  EXPECT_EQ(beam->duration, 500);
  EXPECT_EQ(beam->totalduration, 500);
  EXPECT_EQ(TShootEffect::list.Last(), beam);

  // Frames of 250 ms (Space held): drawn at opacity 0.5, then at 0, removed in the third frame.
  const std::vector<double> opacities = {0.5, 0.0};
  long full = 0;
  for (size_t frame = 0; frame < opacities.size(); ++frame) {
    TShootEffect::processAll(250, *map);
    ASSERT_TRUE(beam->_link.Linked()) << frame;
    ClearBlack();
    TShootEffect::drawAll(0, 0);
    const long blue = ChannelSum(396, 300, 9, 40, 0);
    if (frame == 0) {
      full = blue;
      EXPECT_GT(blue, 40 * 100);  // an icy core lights the middle of the line
    } else {
      EXPECT_EQ(blue, 0);
    }
    EXPECT_EQ(platform::GetBlend(), platform::ALPHABLEND);
    EXPECT_EQ(platform::GetAlpha(), 1);
    EXPECT_EQ(platform::GetRotation(), 0);
  }
  EXPECT_GT(full, 0);
  TShootEffect::processAll(250, *map);
  EXPECT_FALSE(beam->_link.Linked());
  EXPECT_EQ(beam->target, nullptr);
  EXPECT_EQ(CountShots<TLaserEffect>(), 0);
}

TEST_F(BeamTest, ABeamFollowsALiveEnemyKeepsADeadOnesLastCentreAndLetsGoWhenRemoved) {
  for (const bool poison : {false, true}) {
    SCOPED_TRACE(poison ? "chain" : "laser");
    SetUp();
    std::shared_ptr<TShootEffect> shot =
        poison ? std::static_pointer_cast<TShootEffect>(TPoisonEffect::Create(
                     100, 100, enemy, TPoisonTower::laserimage, 500))
               : TLaserEffect::Create(100, 100, enemy, TFreezeTower::laserimage, 500);
    auto* beam = dynamic_cast<TBeamEffect*>(shot.get());
    ASSERT_NE(beam, nullptr);
    const float startX = enemy->centerX, startY = enemy->centerY;
    EXPECT_EQ(beam->tx, startX);

    enemy->centerX += 10;
    enemy->centerY -= 4;
    TShootEffect::processAll(16, *map);
    EXPECT_EQ(beam->tx, startX + 10);
    EXPECT_EQ(beam->ty, startY - 4);

    enemy->receiveDamage(1000, 0xFFFFFFFF);  // killed: it still stands in the lists this frame
    ASSERT_TRUE(enemy->isDead);
    enemy->centerX += 50;
    TShootEffect::processAll(16, *map);
    EXPECT_EQ(beam->tx, startX + 10);

    // Paid for and gone; this test lets go of it too, only the beam still holds it.
    map->process(16);
    EXPECT_TRUE(TEnemy::list.IsEmpty());
    enemy.reset();
    int frames = 0;
    while (shot->_link.Linked() && frames < 100) {
      TShootEffect::processAll(16, *map);
      ++frames;
    }
    EXPECT_FALSE(shot->_link.Linked());
    EXPECT_EQ(beam->target, nullptr);
    EXPECT_EQ(beam->tx, startX + 10);
    TearDown();
  }
  SetUp();
}

TEST_F(BeamTest, AChainFadesInAndOutAlongASineOfItsAge) {
  OpenDisplay();
  const auto beam = TPoisonEffect::Create(300, 300, enemy, TPoisonTower::laserimage, 1000);
  beam->tx = 500;
  beam->ty = 300;
  beam->target = nullptr;  // keep the end where it is
  const auto greenAt = [&](double duration) {
    beam->duration = duration;
    ClearBlack();
    beam->draw(0, 0);
    return static_cast<double>(ChannelSum(300, 285, 200, 30, 8));
  };
  // Overlapping copies may saturate where they add up, so the quarter-way brightness lies
  // between the sine's 0.71 of the full one and the full one.
  const double half = greenAt(500);
  const double quarter = greenAt(250);
  EXPECT_GT(half, 1000);
  EXPECT_GT(quarter, 0.65 * half);
  EXPECT_LT(quarter, 0.95 * half);
  EXPECT_NEAR(greenAt(750), quarter, 0.01 * quarter);
  EXPECT_EQ(greenAt(1000), 0);
  EXPECT_EQ(greenAt(0), 0);
  EXPECT_EQ(platform::GetBlend(), platform::ALPHABLEND);
  EXPECT_EQ(platform::GetAlpha(), 1);
}

TEST_F(BeamTest, AChainDrawsCopiesEveryHalfImageHeightUpToButNotAtItsEnd) {
  OpenDisplay();
  const auto beam = TPoisonEffect::Create(0, 0, enemy, TPoisonTower::laserimage, 1000);
  const platform::Image& spark = TPoisonTower::laserimage;
  ASSERT_EQ(platform::ImageHeight(spark), 12);
  platform::SetColor(255, 255, 255);
  platform::SetAlpha(1);
  platform::SetBlend(platform::LIGHTBLEND);
  struct Case {
    std::string name;
    double length;
    bool drawn;
  };
  const std::vector<Case> cases = {
      {"zero length", 0, false},
      {"doubled length equal to the picture's height", 6, false},
      {"a little longer: one copy, half a height from the start", 6.5, true},
      {"long", 200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearBlack();
    platform::SetRotation(77);
    beam->drawSpecialImageLine(spark, 300, 300, 300 + c.length, 300);
    EXPECT_EQ(platform::GetRotation(), 0);
    const long lit = ChannelSum(280, 280, 240, 40, 8);
    if (!c.drawn) {
      EXPECT_EQ(lit, 0);
      continue;
    }
    EXPECT_GT(lit, 0);
    // Nothing lies before the first copy's reach or beyond the last copy's: copies stand at
    // 6, 12, ... pixels from the start and stop short of the end.
    EXPECT_EQ(ChannelSum(280, 280, 12, 40, 8), 0);
    EXPECT_EQ(ChannelSum(300 + static_cast<int>(c.length) + 10, 280, 10, 40, 8), 0);
  }
  platform::SetBlend(platform::ALPHABLEND);
}

TEST_F(BeamTest, TheShotResetEndsEveryBeam) {
  const auto laser = TLaserEffect::Create(0, 0, enemy, TFreezeTower::laserimage, 500);
  const auto chain = TPoisonEffect::Create(0, 0, enemy, TPoisonTower::laserimage, 500);
  TShootEffect::reset();
  EXPECT_TRUE(TShootEffect::list.IsEmpty());
  EXPECT_EQ(laser->target, nullptr);
  EXPECT_EQ(chain->target, nullptr);
  EXPECT_FALSE(laser->_link.Linked());
}

}  // namespace
}  // namespace velmora
