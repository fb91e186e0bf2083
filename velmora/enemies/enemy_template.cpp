// Enemy kinds.
#include "enemies/enemy_template.h"

#include "enemies/enemy.h"

namespace velmora {

platform::OrderedMap<std::shared_ptr<TEnemyTemplate>> TEnemyTemplate::map;

void TEnemyTemplate::reset() { map.Clear(); }

std::shared_ptr<TEnemyTemplate> TEnemyTemplate::Create(const std::string& name, const std::string&,
                                                       uint32_t color, int credits, double hp,
                                                       double speed) {
  auto kind = std::make_shared<TEnemyTemplate>();
  kind->name = name;
  kind->color = color;
  kind->credits = credits;
  kind->hp = hp;
  kind->speed = speed;
  map.Insert(name, kind);
  return kind;
}

std::shared_ptr<TEnemyTemplate> TEnemyTemplate::getByName(const std::string& name) {
  return map.ValueForKey(name);
}

std::shared_ptr<TEnemy> TEnemyTemplate::spawn() { return TEnemy::Create(); }

}  // namespace velmora
