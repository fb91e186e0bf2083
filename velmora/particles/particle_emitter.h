// The particle system of the explosions. An emitter owns its live particles, one picture, one
// blend mode and a colour gradient; each particle moves with its own speed, acceleration and
// dampening and takes colour and opacity from the gradient by its age. Dead particles go back to
// one shared pool. Particles age only when drawn.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/containers.h"
#include "platform/image.h"

namespace velmora {

// Colour gradient: entry i = {opacity, red, green, blue}, each 0..255; entry 0 at birth, the last
// at death. Read from row 0 of a picture, one entry per pixel.
using TColorGradient = std::vector<std::array<int, 4>>;

struct TParticle {
  double x = 0, y = 0, r = 0;  // map pixels; rotation in degrees
  double speedx = 0, speedy = 0, speedr = 0;  // per millisecond
  double accelerationx = 0, accelerationy = 0, accelerationr = 0;
  double dampeningx = 1, dampeningy = 1, dampeningr = 1;  // applied once per drawing pass
  double sizex = 1, sizey = 1;
  double lifetime = 1000;
  double totallifetime = 1000;
};

class TParticleEmitter {
 public:
  virtual ~TParticleEmitter() = default;

  double x = 0, y = 0;  // where new particles start, map pixels
  platform::ObjectList<TParticleEmitter>::Link _link;
  double dt = 0;  // ms gathered since its particles were last aged
  std::vector<std::unique_ptr<TParticle>> activeParticles;  // slots may be empty
  int activeParticlesPointer = -1;
  platform::Image particleimage;
  TColorGradient colorgradient;
  int blendmode = 3;     // platform blend mode number
  bool waiting = false;  // neither updated nor drawn

  static std::vector<std::unique_ptr<TParticle>> particlePool;
  static int particlePoolPointer;
  static platform::ObjectList<TParticleEmitter> list;
  static double drawOffsetX, drawOffsetY;

  // A new pool of 100 empty slots; removes every emitter.
  static void init();
  static TColorGradient LoadColorGradient(const std::string& path);
  // Drawing colour and opacity from the gradient at f in 0..1.
  static void ApplyColorGradient(const TColorGradient& gradient, double f);
  static std::unique_ptr<TParticle> getNewParticle();
  static void recycleParticle(std::unique_ptr<TParticle> particle);
  static void processAll(double dt);
  static void drawAll(double ox, double oy);

  virtual void go();
  virtual void wait();
  virtual void processSpawn(double dt) = 0;
  virtual void drawParticles();
  virtual void compressArray();
  virtual void addParticle(std::unique_ptr<TParticle> particle);
  virtual void remove();
};

// One burst of 10 particles at its first update; removes itself once they are all gone.
class TParticleExplosionEmitter : public TParticleEmitter {
 public:
  bool spawned = false;
  double maxSpeed = 0;  // per axis, pixels per ms
  int minLifeTime = 0, maxLifeTime = 0;

  // A new emitter in list, not waiting.
  static std::shared_ptr<TParticleExplosionEmitter> Create(const platform::Image& image,
                                                           const TColorGradient& gradient,
                                                           double x, double y, double maxSpeed,
                                                           int minLifeTime, int maxLifeTime,
                                                           int blendmode);
  void processSpawn(double dt) override;
};

}  // namespace velmora
