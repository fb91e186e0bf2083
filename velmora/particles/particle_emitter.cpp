// Particle emitters, the shared particle pool and colour gradients.
#include "particles/particle_emitter.h"

#include <cmath>

#include "framework/listed.h"
#include "framework/pictures.h"
#include "platform/draw.h"
#include "platform/error.h"
#include "platform/image.h"
#include "platform/math.h"
#include "platform/pixmap.h"
#include "platform/random.h"

namespace velmora {

// Entries 0 to particlePoolPointer hold recycled particles, and -1 means the pool is empty. The
// 100 starting slots are empty and only save early growth.
std::vector<std::unique_ptr<TParticle>> TParticleEmitter::particlePool(100);
int TParticleEmitter::particlePoolPointer = -1;
platform::ObjectList<TParticleEmitter> TParticleEmitter::list;
double TParticleEmitter::drawOffsetX = 0;
double TParticleEmitter::drawOffsetY = 0;

void TParticleEmitter::init() {
  particlePool.clear();
  particlePool.resize(100);
  particlePoolPointer = -1;
  // Each emitter drops its live particles without pooling them and unlinks itself; Clear then
  // empties the list.
  for (const auto& emitter : list) emitter->remove();
  list.Clear();
}

TColorGradient TParticleEmitter::LoadColorGradient(const std::string& path) {
  const platform::Pixmap pixmap = platform::LoadPixmap(path);
  if (!pixmap || pixmap.Width() < 1 || pixmap.Height() < 1) {
    platform::Fatal(pictureError(path, pixmap ? "the picture is empty" : pixmap.Error()));
  }
  TColorGradient gradient(static_cast<size_t>(pixmap.Width()));
  for (int i = 0; i < pixmap.Width(); ++i) {
    // The 32-bit pixel is split as opacity in the top byte, then red, green and blue. Only row 0
    // is read, so a taller picture adds nothing.
    const uint32_t c = pixmap.Read(i, 0);
    gradient[static_cast<size_t>(i)] = {static_cast<int>(c >> 24), static_cast<int>((c >> 16) & 0xFF),
                                        static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF)};
  }
  return gradient;
}

void TParticleEmitter::ApplyColorGradient(const TColorGradient& gradient, double f) {
  if (gradient.empty()) return;
  // With 5 entries and f = 0.3, pos = 1.2: entry 1 is weighted 0.8 and entry 2 is weighted 0.2. At
  // f = 1, pos = 4, floor and ceil meet, and t = 0.
  const double pos = f * static_cast<double>(gradient.size() - 1);
  const auto& a = gradient[static_cast<size_t>(platform::ToInt(std::floor(pos)))];
  const auto& b = gradient[static_cast<size_t>(platform::ToInt(std::ceil(pos)))];
  const double t = std::fmod(pos, 1.0);
  const double u = 1 - t;
  // NOTE: divided by 256, so a stored 255 gives 0.99609375, never quite opaque.
  platform::SetAlpha((u * a[0] + t * b[0]) / 256);
  platform::SetColor(platform::ToInt(u * a[1] + t * b[1]), platform::ToInt(u * a[2] + t * b[2]),
                     platform::ToInt(u * a[3] + t * b[3]));
}

std::unique_ptr<TParticle> TParticleEmitter::getNewParticle() {
  std::unique_ptr<TParticle> particle;
  if (particlePoolPointer >= 0) {
    // The top particle is popped; the move leaves its pool slot empty for the next push.
    particle = std::move(particlePool[static_cast<size_t>(particlePoolPointer)]);
    --particlePoolPointer;
  }
  if (!particle) particle = std::make_unique<TParticle>();
  *particle = TParticle{};
  return particle;
}

void TParticleEmitter::recycleParticle(std::unique_ptr<TParticle> particle) {
  // Pushes onto the top of the pool, growing it by 100 slots when it is full.
  ++particlePoolPointer;
  if (static_cast<size_t>(particlePoolPointer) >= particlePool.size()) {
    particlePool.resize(particlePool.size() + 100);
  }
  particlePool[static_cast<size_t>(particlePoolPointer)] = std::move(particle);
}

void TParticleEmitter::processAll(double dt) {
  for (const auto& emitter : list) {
    if (emitter->waiting) continue;
    // Time gathers in dt until drawParticles spends it, so several updates between two draws age
    // the particles by their sum.
    emitter->dt += dt;
    emitter->processSpawn(dt);
  }
}

void TParticleEmitter::drawAll(double ox, double oy) {
  drawOffsetX = ox;
  drawOffsetY = oy;
  for (const auto& emitter : list) {
    if (!emitter->waiting) emitter->drawParticles();
  }
  // Drawing state is reset so whatever is drawn next is not rotated, tinted or blended by the last
  // particle.
  platform::SetRotation(0);
  platform::SetColor(255, 255, 255);
  platform::SetBlend(platform::ALPHABLEND);
}

void TParticleEmitter::go() { waiting = false; }
void TParticleEmitter::wait() { waiting = true; }

void TParticleEmitter::drawParticles() {
  const double T = dt;
  // free is the first empty slot seen so far. For slots [A, empty, B, C], B and C move to slots 1
  // and 2, and activeParticlesPointer ends at 2, the last live index.
  int free = -1;
  activeParticlesPointer = -1;
  platform::SetBlend(blendmode);
  platform::SetAlpha(1);
  platform::SetColor(255, 255, 255);
  for (size_t i = 0; i < activeParticles.size(); ++i) {
    std::unique_ptr<TParticle>& slot = activeParticles[i];
    if (slot) {
      slot->lifetime -= T;
      // A particle at exactly 0 lives on for this pass.
      if (slot->lifetime < 0) recycleParticle(std::move(slot));
    }
    if (!slot) {
      if (free < 0) free = static_cast<int>(i);
      continue;
    }
    // The raw pointer stays valid after the slot move below, because only the owning pointer
    // moves, not the particle.
    TParticle* p = slot.get();
    if (free >= 0) {
      // Live particles move to the front, keeping their order.
      activeParticles[static_cast<size_t>(free)] = std::move(slot);
      ++free;
    }
    ++activeParticlesPointer;
    // This is the position after T ms under constant acceleration, using the speed from before
    // this pass; the speed is then advanced and damped once.
    p->x += T * (p->speedx + 0.5 * p->accelerationx * T);
    p->y += T * (p->speedy + 0.5 * p->accelerationy * T);
    p->r += T * (p->speedr + 0.5 * p->accelerationr * T);
    p->speedx = (p->speedx + p->accelerationx * T) * p->dampeningx;
    p->speedy = (p->speedy + p->accelerationy * T) * p->dampeningy;
    p->speedr = (p->speedr + p->accelerationr * T) * p->dampeningr;
    // f is the fraction of life spent: 250 of 1000 ms left gives f = 0.75.
    ApplyColorGradient(colorgradient, 1 - p->lifetime / p->totallifetime);
    platform::SetRotation(p->r);
    platform::SetScale(p->sizex, p->sizey);
    platform::DrawImage(particleimage, p->x + drawOffsetX, p->y + drawOffsetY, 0);
  }
  platform::SetColor(255, 255, 255);
  platform::SetBlend(platform::ALPHABLEND);
  platform::SetRotation(0);
  platform::SetScale(1, 1);
  // Clearing dt keeps the same time from aging the particles twice.
  dt = 0;
}

// Moves live particles to the front, keeping their order, like the pass in drawParticles.
void TParticleEmitter::compressArray() {
  activeParticlesPointer = -1;
  for (size_t i = 0; i < activeParticles.size(); ++i) {
    if (!activeParticles[i]) {
      if (activeParticlesPointer < 0) activeParticlesPointer = static_cast<int>(i);
    } else if (activeParticlesPointer >= 0) {
      activeParticles[static_cast<size_t>(activeParticlesPointer)] = std::move(activeParticles[i]);
      ++activeParticlesPointer;
    }
  }
}

void TParticleEmitter::addParticle(std::unique_ptr<TParticle> particle) {
  // A new particle goes right after the last live one, which holds while activeParticlesPointer is
  // the last live index, as drawParticles leaves it.
  ++activeParticlesPointer;
  if (static_cast<size_t>(activeParticlesPointer) >= activeParticles.size()) {
    activeParticles.resize(activeParticles.size() + 100);
  }
  activeParticles[static_cast<size_t>(activeParticlesPointer)] = std::move(particle);
}

void TParticleEmitter::remove() {
  // The live particles are freed here, not returned to the pool.
  activeParticles.clear();
  _link.Remove();
}

std::shared_ptr<TParticleExplosionEmitter> TParticleExplosionEmitter::Create(
    const platform::Image& image, const TColorGradient& gradient, double x, double y,
    double maxSpeed, int minLifeTime, int maxLifeTime, int blendmode) {
  auto emitter = makeListed<TParticleExplosionEmitter>(list, &TParticleEmitter::_link);
  emitter->particleimage = image;
  emitter->colorgradient = gradient;
  emitter->x = x;
  emitter->y = y;
  emitter->maxSpeed = maxSpeed;
  emitter->minLifeTime = minLifeTime;
  emitter->maxLifeTime = maxLifeTime;
  // Only the low byte of the blend mode is kept.
  emitter->blendmode = blendmode & 0xFF;
  return emitter;
}

void TParticleExplosionEmitter::processSpawn(double) {
  // The burst happens on the first update that is not waiting, whatever its dt.
  if (!spawned) {
    for (int i = 0; i < 10; ++i) {
      auto p = getNewParticle();
      p->x = x;
      p->y = y;
      // Each axis on its own: the burst spreads within a square.
      p->speedx = maxSpeed * platform::Rnd(-1, 1);
      p->speedy = maxSpeed * platform::Rnd(-1, 1);
      p->totallifetime = platform::Rand(minLifeTime, maxLifeTime);
      p->lifetime = p->totallifetime;
      addParticle(std::move(p));
    }
    spawned = true;
  } else if (activeParticlesPointer < 0) {
    // Nothing was alive at the last drawing pass.
    remove();
  }
}

}  // namespace velmora
