// Waves and spawners.
#include "enemies/wave.h"

#include "enemies/enemy.h"

namespace velmora {

platform::ObjectList<TWave> TWave::list;

std::shared_ptr<TSpawner> TSpawner::Create(const std::string&, const std::string&, int, double,
                                           double) {
  return std::make_shared<TSpawner>();
}
bool TSpawner::process(double, TTileMap&) { return true; }
std::shared_ptr<TEnemy> TSpawner::spawn(double, TTileMap&) { return nullptr; }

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
bool TWave::process(double, TTileMap&) { return true; }

}  // namespace velmora
