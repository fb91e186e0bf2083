// Enemy kinds: their pictures, their tinted explosion gradient, and making enemies of a kind.
#include "enemies/enemy_template.h"

#include "enemies/enemy.h"
#include "framework/pictures.h"

namespace velmora {

platform::OrderedMap<std::shared_ptr<TEnemyTemplate>> TEnemyTemplate::map;

void TEnemyTemplate::reset() { map.Clear(); }

std::shared_ptr<TEnemyTemplate> TEnemyTemplate::Create(const std::string& name,
                                                       const std::string& imagePath,
                                                       uint32_t color, int credits, double hp,
                                                       double speed) {
  return Create(name, loadPicture(imagePath), color, credits, hp, speed);
}

std::shared_ptr<TEnemyTemplate> TEnemyTemplate::Create(const std::string& name,
                                                       platform::Image image, uint32_t color,
                                                       int credits, double hp, double speed) {
  auto kind = std::make_shared<TEnemyTemplate>();
  kind->name = name;
  kind->color = color;
  kind->credits = credits;
  kind->hp = hp;
  kind->speed = speed;

  kind->image = std::move(image);
  // The enemy stands on this point: centred, three quarters down.
  const float width = static_cast<float>(kind->image.Width());
  const float height = static_cast<float>(kind->image.Height());
  platform::SetImageHandle(kind->image, width * 0.5f, height * 0.5f + height * 0.25f);

  // Loaded per kind, and like every picture the game needs: missing, it ends the program.
  kind->explosionImage = loadCentredPicture("res/expl1.png");

  // The grey gradient gives the opacity ramp; the colour is the kind's.
  kind->explosionColorGradient =
      TParticleEmitter::LoadColorGradient("res/explosionFarbverlaufGrey.png");
  for (auto& entry : kind->explosionColorGradient) {
    entry[1] = static_cast<int>((color >> 16) & 0xFF);
    entry[2] = static_cast<int>((color >> 8) & 0xFF);
    entry[3] = static_cast<int>(color & 0xFF);
  }

  map.Insert(name, kind);
  return kind;
}

std::shared_ptr<TEnemyTemplate> TEnemyTemplate::getByName(const std::string& name) {
  return map.ValueForKey(name);
}

std::shared_ptr<TEnemy> TEnemyTemplate::spawn() {
  auto enemy = TEnemy::Create();
  enemy->image = image;
  // Replaced by the spawner as soon as it places the enemy.
  enemy->centerX = static_cast<float>(image.Width() / 2 - platform::ImageHandleX(image));
  enemy->centerY = static_cast<float>(image.Height() / 2 - platform::ImageHandleY(image));
  enemy->hp = hp;
  enemy->maxhp = hp;
  enemy->color = color;
  enemy->credits = credits;
  enemy->speed = speed;
  enemy->enemyTemplate = shared_from_this();
  return enemy;
}

}  // namespace velmora
