// A circular area on the map that deals a one-off impact damage and then damage per second to
// every enemy inside it for a while, drawn as a growing, fading ellipse. It waits, inert and
// undrawn, until the shot that carries it starts it.
#pragma once
#include <cstdint>
#include <memory>

#include "map/draw_object.h"
#include "platform/containers.h"

namespace velmora {

class TTileMap;

class TAreaDamageEffect : public TTileMapDrawObject {
 public:
  platform::ObjectList<TAreaDamageEffect>::Link link;
  double lifetime = 0;  // ms left
  double lifetimemax = 0;
  float range = 0;      // radius in tiles
  float l = 0, r = 0;   // centre in tile coordinates
  uint32_t color = 0;
  int impact = 0;       // 1 once the impact damage was dealt
  double damage = 0;    // per second
  double impactDamage = 0;
  bool waiting = false;

  static platform::ObjectList<TAreaDamageEffect> list;

  // A new effect, already in list.
  static std::shared_ptr<TAreaDamageEffect> Create();
  static void reset();
  static void processAll(double dt, TTileMap& map);

  void draw(TTileMap& map) override;
  void go();
  void wait();
  void process(double dt, TTileMap& map);
  void dealAreaDamage(double amount, const TTileMap& map);
  void remove();
};

}  // namespace velmora
