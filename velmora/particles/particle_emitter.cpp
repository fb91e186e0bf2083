// Particle emitters, the shared particle pool and colour gradients.
#include "particles/particle_emitter.h"

#include "framework/listed.h"

namespace velmora {

std::vector<std::unique_ptr<TParticle>> TParticleEmitter::particlePool(100);
int TParticleEmitter::particlePoolPointer = -1;
platform::ObjectList<TParticleEmitter> TParticleEmitter::list;
double TParticleEmitter::drawOffsetX = 0;
double TParticleEmitter::drawOffsetY = 0;

void TParticleEmitter::init() {
  particlePool.clear();
  particlePool.resize(100);
  particlePoolPointer = -1;
  for (const auto& emitter : list) emitter->remove();
  list.Clear();
}

TColorGradient TParticleEmitter::LoadColorGradient(const std::string&) { return {}; }
void TParticleEmitter::ApplyColorGradient(const TColorGradient&, double) {}
std::unique_ptr<TParticle> TParticleEmitter::getNewParticle() { return std::make_unique<TParticle>(); }
void TParticleEmitter::recycleParticle(std::unique_ptr<TParticle>) {}

void TParticleEmitter::processAll(double dt) {
  for (const auto& emitter : list) {
    if (emitter->waiting) continue;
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
}

void TParticleEmitter::go() { waiting = false; }
void TParticleEmitter::wait() { waiting = true; }
void TParticleEmitter::drawParticles() {}
void TParticleEmitter::compressArray() {}
void TParticleEmitter::addParticle(std::unique_ptr<TParticle>) {}

void TParticleEmitter::remove() {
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
  emitter->blendmode = blendmode & 0xFF;
  return emitter;
}

void TParticleExplosionEmitter::processSpawn(double) {}

}  // namespace velmora
