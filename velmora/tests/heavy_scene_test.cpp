// The heaviest scene a player can make, played through one wave: nothing that the towers send out
// outlives the wave by more than ten seconds. The stress scene keeps its copies of pictures within
// the budget the platform gives them.
#include <gtest/gtest.h>

#include <array>

#include "game_display.h"
#include "heavy_scene.h"
#include "particles/particle_emitter.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/random.h"
#include "platform/testing.h"
#include "towers/area_damage_effect.h"
#include "towers/carrier_tower.h"
#include "towers/shoot_effect.h"

namespace velmora {
namespace {

constexpr double FRAME = 16;
constexpr int DRAW_EVERY = 4;  // particles age when drawn, by all the time gathered since

using Sizes = std::array<size_t, 3>;  // shots, area effects, emitters

Sizes ListSizes() {
  return {TShootEffect::list.Count(), TAreaDamageEffect::list.Count(),
          TParticleEmitter::list.Count()};
}

class HeavySceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::UseManualClock(true, 1000);
    platform::SeedRnd(2024);
    platform::OpenDisplay(800, 600);
    platform::SetBlend(platform::ALPHABLEND);
  }
  void TearDown() override {
    if (map) map->remove();
    map.reset();
    TParticleEmitter::init();
    TShootEffect::reset();
    platform::CloseDisplay();
    platform::testing::UseManualClock(false);
  }

  void Step(int frame) {
    map->process(FRAME);
    if (frame % DRAW_EVERY == 0) {
      platform::Cls();
      map->draw();
    }
  }

  std::unique_ptr<TTileMap> map;
};

TEST_F(HeavySceneTest, AfterAWaveTheShotAreaAndEmitterListsShrinkBackWithinTenSeconds) {
  map = heavyscene::BuildMap();
  heavyscene::BuildTowers(*map);
  int frame = 0;
  for (; frame < 10; ++frame) Step(frame);  // the carriers launch their fighters
  const Sizes before = ListSizes();
  EXPECT_EQ(before, (Sizes{12, 0, 0}));

  // A quick, frail wave: most die under fire, the rest leak within half a minute.
  for (const auto& enemy : heavyscene::SpawnEnemies(*map, heavyscene::ENEMIES, 150)) {
    enemy->speed = 0.01;
  }
  int waveFrames = 0;
  Sizes busiest{};
  while (!TEnemy::list.IsEmpty() && waveFrames < 4000) {
    Step(frame++);
    ++waveFrames;
    const Sizes now = ListSizes();
    for (size_t i = 0; i < now.size(); ++i) busiest[i] = std::max(busiest[i], now[i]);
  }
  ASSERT_TRUE(TEnemy::list.IsEmpty());
  EXPECT_GT(map->kills, 0);
  EXPECT_GT(busiest[0], before[0]);
  EXPECT_GT(busiest[1], 0u);
  EXPECT_GT(busiest[2], 0u);

  int settled = -1;
  for (int after = 0; after <= 625; ++after) {  // ten seconds
    if (ListSizes() == before) {
      settled = after;
      break;
    }
    Step(frame++);
  }
  EXPECT_GE(settled, 0) << "still " << ListSizes()[0] << " shots, " << ListSizes()[1]
                        << " areas, " << ListSizes()[2] << " emitters";
  // And they stay there: the fighters patrol, nothing else is made.
  for (int after = 0; after < 100; ++after) Step(frame++);
  EXPECT_EQ(ListSizes(), before);
}

TEST_F(HeavySceneTest, TheStressSceneKeepsItsCopiesOfPicturesWithinTheirBudget) {
  // On 1024 x 768 every picture is drawn scaled, and turned and tinted in ever new ways as the
  // crowd moves: new copies are made all the time.
  platform::CloseDisplay();
  OpenGameDisplay(1024, 768);
  map = heavyscene::BuildMap();
  heavyscene::BuildManyTowers(*map, heavyscene::STRESS_TOWERS);
  heavyscene::SpawnEnemies(*map, heavyscene::STRESS_ENEMIES, 20000);
  map->offset_x = (map->minOffset_x + map->maxOffset_x) / 2;
  map->offset_y = (map->minOffset_y + map->maxOffset_y) / 2;
  const int64_t budget = platform::testing::KeptCopyBudget();
  for (int frame = 0; frame < 2000; ++frame) {
    Step(frame);
    ASSERT_LE(platform::testing::KeptCopyBytes(), budget) << "frame " << frame;
  }
  EXPECT_GT(platform::testing::KeptCopies(), 0u);
}

}  // namespace
}  // namespace velmora
