// Particles: colour gradients, the shared pool, the emitters' ageing and compaction, and the
// explosion burst's life.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/pixmap.h"
#include "world_fixture.h"

namespace velmora {
namespace {

using testworld::WorldTest;

struct Drawn {
  double alpha;
  int r, g, b;
};

Drawn Applied(const TColorGradient& gradient, double f) {
  TParticleEmitter::ApplyColorGradient(gradient, f);
  Drawn d{platform::GetAlpha(), 0, 0, 0};
  platform::GetColor(d.r, d.g, d.b);
  return d;
}

TEST(ParticleGradient, ColourAndOpacityAreMixedBetweenNeighbouringEntries) {
  const TColorGradient redToBlue = {{255, 255, 0, 0}, {0, 0, 0, 255}};
  const TColorGradient single = {{200, 10, 20, 30}};
  const TColorGradient three = {{255, 255, 255, 255}, {128, 100, 50, 0}, {0, 0, 0, 0}};
  struct Case {
    const TColorGradient* gradient;
    double f;
    double alpha;
    int r, g, b;
  };
  const std::vector<Case> cases = {
      {&redToBlue, 0, 255.0 / 256, 255, 0, 0},  // never quite opaque
      {&redToBlue, 0.5, 127.5 / 256, 127, 0, 127},
      {&redToBlue, 1, 0, 0, 0, 255},
      {&single, 0, 200.0 / 256, 10, 20, 30},
      {&single, 0.7, 200.0 / 256, 10, 20, 30},
      {&single, 1, 200.0 / 256, 10, 20, 30},
      {&three, 0.5, 128.0 / 256, 100, 50, 0},
      {&three, 0.75, 64.0 / 256, 50, 25, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    const Drawn d = Applied(*c.gradient, c.f);
    EXPECT_NEAR(d.alpha, c.alpha, 1e-6);
    EXPECT_EQ(d.r, c.r);
    EXPECT_EQ(d.g, c.g);
    EXPECT_EQ(d.b, c.b);
  }
  platform::SetAlpha(1);
  platform::SetColor(255, 255, 255);
}

class ParticleTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    MakeMap({"#"});
    OpenDisplay();
    image_ = platform::LoadImage("res/expl1.png");
    platform::MidHandleImage(image_);
    gradient_ = TParticleEmitter::LoadColorGradient("res/explosionFarbverlauf.png");
  }

  std::shared_ptr<TParticleExplosionEmitter> Burst(int minLife = 500, int maxLife = 1500) {
    return TParticleExplosionEmitter::Create(image_, gradient_, 100, 200, 0.04, minLife, maxLife,
                                             3);
  }
  static int Live(const TParticleEmitter& emitter) {
    int live = 0;
    for (const auto& p : emitter.activeParticles) live += p ? 1 : 0;
    return live;
  }

  platform::Image image_;
  TColorGradient gradient_;
};

TEST_F(ParticleTest, GradientPicturesHaveTheirOpacityRamp) {
  ASSERT_EQ(gradient_.size(), 32u);
  EXPECT_EQ(gradient_.front(), (std::array<int, 4>{255, 255, 255, 200}));
  EXPECT_EQ(gradient_.back()[0], 0);
  for (size_t i = 1; i < gradient_.size(); ++i) EXPECT_LE(gradient_[i][0], gradient_[i - 1][0]);
}

TEST_F(ParticleTest, ThePoolHandsOutRecycledParticlesResetAndGrowsByHundreds) {
  ASSERT_EQ(TParticleEmitter::particlePool.size(), 100u);
  ASSERT_EQ(TParticleEmitter::particlePoolPointer, -1);
  auto p = TParticleEmitter::getNewParticle();
  p->x = 5;
  p->speedx = 3;
  p->dampeningy = 0.5;
  p->lifetime = 12;
  TParticle* const address = p.get();
  TParticleEmitter::recycleParticle(std::move(p));
  EXPECT_EQ(TParticleEmitter::particlePoolPointer, 0);
  auto again = TParticleEmitter::getNewParticle();
  EXPECT_EQ(again.get(), address);  // reused, not made anew
  EXPECT_EQ(TParticleEmitter::particlePoolPointer, -1);
  EXPECT_DOUBLE_EQ(again->x, 0);
  EXPECT_DOUBLE_EQ(again->speedx, 0);
  EXPECT_DOUBLE_EQ(again->dampeningy, 1);
  EXPECT_DOUBLE_EQ(again->sizex, 1);
  EXPECT_DOUBLE_EQ(again->lifetime, 1000);
  EXPECT_DOUBLE_EQ(again->totallifetime, 1000);

  // The 101st recycled particle grows the pool to 200 slots.
  for (int i = 0; i < 101; ++i) TParticleEmitter::recycleParticle(TParticleEmitter::getNewParticle());
  EXPECT_EQ(TParticleEmitter::particlePool.size(), 100u);  // each one was reused at once
  std::vector<std::unique_ptr<TParticle>> many;
  for (int i = 0; i < 101; ++i) many.push_back(TParticleEmitter::getNewParticle());
  for (auto& particle : many) TParticleEmitter::recycleParticle(std::move(particle));
  EXPECT_EQ(TParticleEmitter::particlePool.size(), 200u);
  EXPECT_EQ(TParticleEmitter::particlePoolPointer, 100);

  // The 101st particle added to an emitter grows its array to 200 slots.
  const auto emitter = Burst();
  for (int i = 0; i < 101; ++i) emitter->addParticle(TParticleEmitter::getNewParticle());
  EXPECT_EQ(emitter->activeParticles.size(), 200u);
  EXPECT_EQ(emitter->activeParticlesPointer, 100);

  // init gives a new pool and drops every emitter.
  TParticleEmitter::init();
  EXPECT_EQ(TParticleEmitter::particlePool.size(), 100u);
  EXPECT_EQ(TParticleEmitter::particlePoolPointer, -1);
  EXPECT_TRUE(TParticleEmitter::list.IsEmpty());
  EXPECT_FALSE(emitter->_link.Linked());
}

TEST_F(ParticleTest, DrawingAgesMovesAndCompactsTheParticles) {
  const auto emitter = Burst();
  emitter->spawned = true;  // filled by hand
  const double lifetimes[4] = {100, 50, 300, 50};
  for (const double life : lifetimes) {
    auto p = TParticleEmitter::getNewParticle();
    p->totallifetime = p->lifetime = life;
    p->speedx = 0.1;
    p->accelerationx = 0.001;
    p->dampeningx = 0.5;
    emitter->addParticle(std::move(p));
  }
  TParticle* const third = emitter->activeParticles[2].get();
  TParticleEmitter::processAll(50);
  TParticleEmitter::drawAll(0, 0);
  // All lived through 50 ms (two of them to exactly 0: drawn once more).
  EXPECT_EQ(emitter->activeParticlesPointer, 3);
  EXPECT_DOUBLE_EQ(third->x, 50 * (0.1 + 0.5 * 0.001 * 50));
  EXPECT_DOUBLE_EQ(third->speedx, (0.1 + 0.001 * 50) * 0.5);
  EXPECT_DOUBLE_EQ(emitter->dt, 0);

  TParticleEmitter::processAll(1);
  TParticleEmitter::drawAll(0, 0);
  // Slots 1 and 3 expired: the live ones moved to the front in their order.
  EXPECT_EQ(emitter->activeParticlesPointer, 1);
  EXPECT_EQ(Live(*emitter), 2);
  EXPECT_EQ(emitter->activeParticles[1].get(), third);
  EXPECT_DOUBLE_EQ(emitter->activeParticles[0]->lifetime, 49);
  EXPECT_EQ(TParticleEmitter::particlePoolPointer, 1);  // the two expired went to the pool

  // A waiting emitter neither ages nor draws; after go it goes on from where it was.
  emitter->wait();
  TParticleEmitter::processAll(500);
  TParticleEmitter::drawAll(0, 0);
  EXPECT_DOUBLE_EQ(third->lifetime, 249);
  emitter->go();
  TParticleEmitter::processAll(10);
  TParticleEmitter::drawAll(0, 0);
  EXPECT_DOUBLE_EQ(third->lifetime, 239);

  // compressArray packs the live ones and points at the first free slot.
  emitter->activeParticles[0].swap(emitter->activeParticles[5]);
  emitter->compressArray();
  EXPECT_EQ(emitter->activeParticlesPointer, 2);
  EXPECT_EQ(emitter->activeParticles[0].get(), third);
  EXPECT_TRUE(emitter->activeParticles[1]);
  EXPECT_FALSE(emitter->activeParticles[5]);
}

TEST_F(ParticleTest, AnExplosionBurstsOnceAndLeavesAfterItsLastParticle) {
  const auto emitter = Burst(500, 1500);
  EXPECT_TRUE(emitter->activeParticles.empty());
  TParticleEmitter::processAll(16);
  ASSERT_EQ(Live(*emitter), 10);
  for (const auto& p : emitter->activeParticles) {
    if (!p) continue;
    EXPECT_DOUBLE_EQ(p->x, 100);
    EXPECT_DOUBLE_EQ(p->y, 200);
    EXPECT_LE(std::abs(p->speedx), 0.04);
    EXPECT_LE(std::abs(p->speedy), 0.04);
    EXPECT_GE(p->totallifetime, 500);
    EXPECT_LE(p->totallifetime, 1500);
    EXPECT_EQ(p->totallifetime, std::floor(p->totallifetime));
    EXPECT_EQ(p->lifetime, p->totallifetime);
  }
  // It lasts until the update after the drawing pass in which the last particle expired.
  int frames = 0;
  while (emitter->_link.Linked() && frames < 200) {
    TParticleEmitter::drawAll(0, 0);
    TParticleEmitter::processAll(16);
    ++frames;
  }
  EXPECT_FALSE(emitter->_link.Linked());
  EXPECT_GE(frames * 16, 500);
  EXPECT_LE(frames * 16, 1500 + 32);
  EXPECT_EQ(TParticleEmitter::particlePoolPointer, 9);  // all ten back in the pool
}

TEST_F(ParticleTest, HundredsOfExplosionsLeaveNothingBehind) {
  // An explosion every 10 ms for 5 s: the emitters come and go, the pool stops growing.
  size_t largestPool = 0;
  for (int frame = 0; frame < 500; ++frame) {
    Burst();
    TParticleEmitter::processAll(10);
    TParticleEmitter::drawAll(0, 0);
    largestPool = std::max(largestPool, TParticleEmitter::particlePool.size());
  }
  for (int frame = 0; frame < 200; ++frame) {
    TParticleEmitter::processAll(10);
    TParticleEmitter::drawAll(0, 0);
  }
  EXPECT_TRUE(TParticleEmitter::list.IsEmpty());
  // At most 1500 ms of bursts alive at once: 150 emitters of 10 particles.
  EXPECT_LE(largestPool, 1600u);
}

TEST_F(ParticleTest, ParticlesAreDrawnInTheGradientsColourAtTheScrollOffset) {
  platform::SetClsColor(0, 0, 0);
  platform::Cls();
  const auto emitter = Burst(1000, 1000);
  emitter->maxSpeed = 0;  // all ten stay on their spot
  TParticleEmitter::processAll(16);
  TParticleEmitter::drawAll(300, 100);
  // 10 fire particles stacked at (400, 300), drawn additively-looking hot white-yellow.
  const uint32_t centre = platform::GrabPixmap(400, 300, 1, 1).Read(0, 0);
  EXPECT_GT((centre >> 16) & 0xFF, 200u);
  EXPECT_GT((centre >> 8) & 0xFF, 150u);
  EXPECT_EQ(platform::GrabPixmap(430, 300, 1, 1).Read(0, 0) & 0xFFFFFF, 0u);
  double rotation = platform::GetRotation();
  EXPECT_EQ(rotation, 0);
  EXPECT_EQ(platform::GetBlend(), platform::ALPHABLEND);
}

}  // namespace
}  // namespace velmora
