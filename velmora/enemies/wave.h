// Waves and spawners. A wave is a named set of spawners with a credit reward; waves wait in a
// queue and the game screen takes them one at a time. A spawner releases `amount` enemies of one
// kind onto one path, the first after `startms`, then one every `msbetween` ms; an enemy released
// late walks on by the time it is late.
#pragma once
#include <memory>
#include <string>

#include "platform/containers.h"

namespace velmora {

class TEnemy;
class TEnemyTemplate;
class TPath;
class TTileMap;

class TSpawner {
 public:
  std::shared_ptr<TEnemyTemplate> enemy;
  std::shared_ptr<TPath> path;
  int amount = 0;
  double startms = 0;
  double msbetween = 0;
  double passedTime = 0;
  bool finished = false;
  int amountSpawned = 0;

  // Looks the kind and the path up by name now; the level loader refuses unknown names.
  static std::shared_ptr<TSpawner> Create(const std::string& kindName, const std::string& pathId,
                                          int amount, double startms, double msbetween);
  // Releases the enemies that are due; true once finished.
  bool process(double dt, TTileMap& map);
  // Releases one enemy, advanced along its route by `late` ms.
  std::shared_ptr<TEnemy> spawn(double late, TTileMap& map);
};

class TWave {
 public:
  std::string displayname;
  int credits = 0;                         // reward once the wave is over
  platform::ObjectList<TSpawner> spawner;  // the spawners still running

  // The waves not yet started, in level order.
  static platform::ObjectList<TWave> list;

  static void reset();
  static std::shared_ptr<TWave> Create(const std::string& displayname, int credits);
  static std::shared_ptr<TWave> getNextWave();   // removes the first queued wave
  static std::shared_ptr<TWave> peekNextWave();  // the first queued wave, left queued

  void addSpawner(std::shared_ptr<TSpawner> spawner);
  // Runs the spawners; true when none is left.
  bool process(double dt, TTileMap& map);
};

}  // namespace velmora
