// Waves and spawners: the queue of waves and the timing of every release.
#include "enemies/wave.h"

#include <cmath>

#include "enemies/enemy.h"
#include "enemies/enemy_template.h"
#include "map/path.h"
#include "map/tile_map.h"
#include "platform/math.h"

namespace velmora {

platform::ObjectList<TWave> TWave::list;

std::shared_ptr<TSpawner> TSpawner::Create(const std::string& kindName, const std::string& pathId,
                                           int amount, double startms, double msbetween) {
  auto spawner = std::make_shared<TSpawner>();
  spawner->enemy = TEnemyTemplate::getByName(kindName);
  spawner->path = TPath::getById(pathId);
  spawner->amount = amount;
  spawner->startms = startms;
  spawner->msbetween = msbetween;
  return spawner;
}

bool TSpawner::process(double dt, TTileMap& map) {
  if (finished) return true;
  // The millisecond clock wraps after 24.8 days; a step back in time is no time at all.
  if (!(dt >= 0)) dt = 0;
  const double before = passedTime;
  passedTime += dt;
  const double end = startms + msbetween * amount;
  const double lastRelease = startms + msbetween * (amount - 1);

  if (passedTime > startms && passedTime < end) {
    // Release number k falls due at startms + k * msbetween.
    int due = platform::ToInt(1 + (passedTime - startms) / msbetween - amountSpawned);
    if (due + amountSpawned > amount) due = amount - amountSpawned;
    const double late = std::fmod(passedTime - startms, msbetween);
    amountSpawned += due;
    for (int i = 0; i < due; ++i) spawn(late + i * msbetween, map);
    return false;
  }

  // A step longer than msbetween (Space makes it up to 250 ms) may jump over the last release
  // past the end with releases still due: make them, each as late as it is, before the spawner
  // ends. Only such a step: a spawner whose window had passed before it began (a start before 0)
  // owes nothing.
  if (before <= lastRelease && passedTime >= end && passedTime > startms && msbetween > 0 &&
      amountSpawned < amount) {
    const int due = amount - amountSpawned;
    const double late = passedTime - startms - (amount - 1) * msbetween;
    amountSpawned = amount;
    for (int i = 0; i < due; ++i) spawn(late + i * msbetween, map);
  }
  if (passedTime > end) {
    finished = true;
    return true;
  }
  return false;
}

std::shared_ptr<TEnemy> TSpawner::spawn(double late, TTileMap& map) {
  // The level loader refuses a spawn naming an unknown kind or path.
  if (!enemy || !path) return nullptr;
  map.totalSpawnedEnemies += 1;
  auto released = enemy->spawn();
  // The path's current plan; the enemy keeps it when the path is planned again.
  released->way = path->path;
  released->process(0, map);
  map.getXYforLRNoOffset(released->l, released->r, released->x, released->y);
  released->centerX = released->x + 32;
  released->centerY = released->y + 16;
  released->process(late, map);
  return released;
}

void TWave::reset() { list.Clear(); }

std::shared_ptr<TWave> TWave::Create(const std::string& displayname, int credits) {
  auto wave = std::make_shared<TWave>();
  wave->displayname = displayname;
  wave->credits = credits;
  list.AddLast(wave);
  return wave;
}

std::shared_ptr<TWave> TWave::getNextWave() { return list.RemoveFirst(); }
std::shared_ptr<TWave> TWave::peekNextWave() { return list.First(); }
void TWave::addSpawner(std::shared_ptr<TSpawner> s) { spawner.AddLast(std::move(s)); }

bool TWave::process(double dt, TTileMap& map) {
  for (const auto& s : spawner) {
    if (s->process(dt, map)) spawner.Remove(s);
  }
  return spawner.IsEmpty();
}

}  // namespace velmora
