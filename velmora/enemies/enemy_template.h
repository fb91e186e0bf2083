// An enemy kind: the values every enemy of the kind starts with, its picture and its tinted
// explosion. Kinds are found by name.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "particles/particle_emitter.h"
#include "platform/containers.h"
#include "platform/image.h"

namespace velmora {

class TEnemy;

// Always made through Create (shared), so that its enemies can hold it.
class TEnemyTemplate : public std::enable_shared_from_this<TEnemyTemplate> {
 public:
  std::string name;
  uint32_t color = 0;
  int credits = 0;
  double hp = 0;
  double speed = 0;  // path cells per millisecond
  platform::Image image;           // handle at the foot: (w / 2, 3 h / 4)
  platform::Image explosionImage;  // "res/expl1.png", centred
  TColorGradient explosionColorGradient;  // the grey gradient's opacity, the kind's colour

  // Kinds by name; a repeated name replaces the earlier kind.
  static platform::OrderedMap<std::shared_ptr<TEnemyTemplate>> map;

  static void reset();
  static std::shared_ptr<TEnemyTemplate> Create(const std::string& name,
                                                const std::string& imagePath, uint32_t color,
                                                int credits, double hp, double speed);
  // The same with its picture already loaded, for a loader that names its own file when the
  // picture cannot be loaded.
  static std::shared_ptr<TEnemyTemplate> Create(const std::string& name, platform::Image image,
                                                uint32_t color, int credits, double hp,
                                                double speed);
  static std::shared_ptr<TEnemyTemplate> getByName(const std::string& name);

  // A new enemy with the kind's values, in TEnemy::list but not yet on a route. The enemy holds
  // its kind, which so outlives a reset of the map of kinds.
  std::shared_ptr<TEnemy> spawn();
};

}  // namespace velmora
