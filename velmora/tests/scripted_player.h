// A scripted player for whole levels. It looks at the screen (the map, the routes, the credits,
// the waves still to come) the way a player would and acts only through the game's own input:
// build buttons, left clicks on tiles, the next-wave button, Space for fast play.
//
// Its plan is a sensible maze: every tower goes where it makes the enemies' routes longest and
// covers most of them, never where it would block a route; the kind of each tower is chosen by
// how much harm it does to the colours of the enemies still to come, per credit, with cheap
// basic towers laying the maze first.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "enemies/enemy.h"
#include "enemies/enemy_template.h"
#include "enemies/wave.h"
#include "framework/color_helpers.h"
#include "game_screen_play.h"
#include "map/astar.h"
#include "map/path.h"
#include "towers/tower_type.h"

namespace velmora::testplay {

// What one tower kind brings, roughly, for the player's choice.
struct KindPlan {
  int kind;
  uint32_t color;     // whom it hurts: the colour distance scales its harm
  double harm;        // harm per second of one tower against an enemy it fully hurts
  int range;          // tiles
  bool poison;        // harm scaled by the enemy's distance from green instead
};

// The kinds the player uses. Numbers are a player's estimates from the tower texts and a few
// plays, not the game's formulas.
inline const std::vector<KindPlan>& PlayerKinds() {
  static const std::vector<KindPlan> kinds = {
      {TTowerType::TOWER_BASIC, 0xFFFFFFFF, 5, 5, false},
      {TTowerType::TOWER_FREEZE, 0xFF0088FF, 6, 4, false},  // slows: worth more than its hits
      {TTowerType::TOWER_POISON, 0xFF11FF11, 14, 4, true},
      {TTowerType::TOWER_SPLASH, 0xFFFF2200, 12, 3, false},
      {TTowerType::TOWER_FOCUS, 0xFFFFFF00, 30, 8, false},
      {TTowerType::TOWER_CARRIER, 0xFFFFFFFF, 60, 6, false},
      {TTowerType::TOWER_CHAMELEON, 0xFF808080, 50, 6, false},
  };
  return kinds;
}

struct LevelResult {
  bool won = false;
  bool lost = false;
  int wavesCleared = 0;
  int waves = 0;
  int leaks = 0;
  int credits = 0;
  int points = 0;
  int towers = 0;
  int frames = 0;
  std::vector<int> leaksByWave;    // leaks while each wave ran
  std::vector<int> creditsByWave;  // credits when each wave began
};

inline std::ostream& operator<<(std::ostream& out, const LevelResult& r) {
  out << (r.won ? "won" : r.lost ? "lost" : "unfinished") << ", waves " << r.wavesCleared
             << "/" << r.waves << ", leaks " << r.leaks << ", credits left " << r.credits
             << ", points " << r.points << ", towers " << r.towers << ", frames " << r.frames;
  out << " | leaks by wave";
  for (const int n : r.leaksByWave) out << " " << n;
  out << " | credits by wave";
  for (const int n : r.creditsByWave) out << " " << n;
  return out;
}

class ScriptedPlayer {
 public:
  // basicFirst: how many towers are basic ones before any other kind is bought.
  ScriptedPlayer(Player& player, bool buildTowers, bool fastPlay = true, int basicFirst = 0)
      : p_(player), buildTowers_(buildTowers), fastPlay_(fastPlay), basicFirst_(basicFirst) {}

  // Called at moments worth a picture: "build" (the first maze built), "fight" (the first time
  // many enemies are on the map), "end" (the end box shown).
  std::function<void(const std::string&)> moment;

  // Plays the level shown from its first build phase to its end box.
  LevelResult play(int frameLimit = 40000) {
    LevelResult result;
    ViewGameMap& g = p_.game();
    result.waves = static_cast<int>(TWave::list.Count());
    const int start = p_.run().framesRun();
    p_.rest();
    while (!g.finalMessageCreated && p_.run().framesRun() - start < frameLimit) {
      if (g.gameplaystate == ViewGameMap::GAMEPLAYSTATE_BUILDING) {
        if (buildTowers_) spend();
        if (moment && result.wavesCleared == 0) moment("build");
        p_.clickCentre(*g.nextWaveButton);
        p_.rest();
      } else if (g.gameplaystate == ViewGameMap::GAMEPLAYSTATE_SPAWNING) {
        const int leaks = g.tilemap->leftThrough;
        result.creditsByWave.push_back(g.tilemap->credits);
        if (fastPlay_) platform::testing::PushKeyDown(platform::KEY_SPACE);
        p_.frameUntil(
            [&] {
              if (moment && !fightShown_ && TEnemy::list.Count() >= 12) {
                fightShown_ = true;
                moment("fight");
              }
              return g.gameplaystate != ViewGameMap::GAMEPLAYSTATE_SPAWNING;
            },
            frameLimit);
        if (fastPlay_) platform::testing::PushKeyUp(platform::KEY_SPACE);
        if (g.gameplaystate != ViewGameMap::GAMEPLAYSTATE_GAMEOVER) ++result.wavesCleared;
        result.leaksByWave.push_back(g.tilemap->leftThrough - leaks);
      } else {
        p_.frame();
      }
    }
    p_.frames(2);  // the end box, shown once the game has gone on a step
    if (moment) moment("end");
    result.won = g.gameplaystate == ViewGameMap::GAMEPLAYSTATE_FINISHED;
    result.lost = g.gameplaystate == ViewGameMap::GAMEPLAYSTATE_GAMEOVER;
    result.leaks = g.tilemap->leftThrough;
    result.credits = g.tilemap->credits;
    result.points = g.tilemap->points;
    result.towers = towersBuilt_;
    result.frames = p_.run().framesRun() - start;
    return result;
  }

 private:
  // Builds until the next wave is well covered, the credits run out or no tile is worth it:
  // basic towers as maze walls while one still makes a route longer, then the kinds that hurt
  // the enemies the defence is weakest against where they cover most of the routes.
  void spend() {
    for (int guard = 0; guard < 80; ++guard) {
      const int credits = p_.map().credits;
      // Before the last wave nothing is worth saving for.
      const bool last = TWave::list.Count() <= 1;
      auto deficits = shortfall(last ? 1e6 : margin_);
      if (deficits.empty()) return;  // enough for the wave the preview shows: the rest is saved
      const KindPlan& basic = PlayerKinds()[0];
      Choice wall = bestTile(basic, true);
      const KindPlan* kind = nullptr;
      Choice where;
      if (wall.found && wall.gain > 0 && cost(basic.kind) <= credits) {
        kind = &basic;
        where = wall;
      } else {
        kind = chooseKind(deficits);
        if (kind == nullptr) {
          trace("saving, credits " + std::to_string(credits));
          return;
        }
        where = bestTile(*kind, false);
      }
      if (!where.found) {
        trace("no tile for kind " + std::to_string(kind->kind));
        return;
      }
      trace("build " + std::to_string(kind->kind) + " at " + std::to_string(where.l) + "," +
            std::to_string(where.r) + " gain " + std::to_string(where.gain) + " cover " +
            std::to_string(where.cover) + " credits " + std::to_string(credits));
      if (p_.build(kind->kind, where.l, where.r)) {
        ++towersBuilt_;
        built_.push_back({kind, where.l, where.r});
      } else {
        refused_.insert({where.l, where.r});
      }
      p_.rest();
    }
  }

  int cost(int kind) const { return TTowerType::getInfo(kind)->cost; }

  static void trace(const std::string& line) {
    if (std::getenv("VELMORA_TRACE")) std::cout << line << "\n";
  }

  static double hurts(const KindPlan& k, uint32_t colour) {
    return k.poison ? calcColorDistance(colour, 0xFF00FF00) : calcColorDistance(colour, k.color);
  }

  // For each colour of enemy in the wave the preview shows, how much harm per second the
  // towers lack to kill them all before they get through, with the player's margin; colours
  // already covered are left out.
  std::map<uint32_t, double> shortfall(double margin) const {
    std::map<uint32_t, double> out;
    const auto& next = p_.game().nextWave;
    if (!next) return out;
    TTileMap& map = p_.map();
    map.updatePathfindingCost();
    std::vector<TRoute> now;
    if (!routes(map.pathfindingCost, now) || now.empty()) return out;
    const double length = static_cast<double>(totalLength(now));
    const double walkCells = length / static_cast<double>(now.size());
    double span = 0;
    for (const auto& spawner : next->spawner) {
      span = std::max(span, spawner->startms + spawner->msbetween * (spawner->amount - 1));
    }
    std::map<uint32_t, std::pair<double, double>> groups;  // colour: hp, slowest speed
    for (const auto& spawner : next->spawner) {
      auto& g = groups[spawner->enemy->color];
      g.first += spawner->enemy->hp * spawner->amount;
      g.second = g.second == 0 ? spawner->enemy->speed : std::min(g.second, spawner->enemy->speed);
    }
    for (const auto& [colour, group] : groups) {
      const double needed = group.first / ((span + walkCells / group.second) / 1000);
      double harm = 0;
      for (const Built& b : built_) {
        if (!map.towerObject(b.l, b.r)) continue;
        const double share = std::min(1.0, covered(now, b.l, b.r, b.kind->range) / length * 2);
        harm += b.kind->harm * hurts(*b.kind, colour) * share;
      }
      const double lack = margin * needed - harm;
      if (lack > 0) out[colour] = lack;
    }
    return out;
  }

  // The kind that makes up most of the shortfall per credit. When the best one costs more than
  // the credits, the best one they pay for.
  const KindPlan* chooseKind(const std::map<uint32_t, double>& deficits) const {
    const int credits = p_.map().credits;
    const KindPlan* affordable = nullptr;
    double bestAffordable = 0;
    for (const KindPlan& k : PlayerKinds()) {
      if (towersBuilt_ < basicFirst_ && k.kind != TTowerType::TOWER_BASIC) continue;
      if (cost(k.kind) > credits) continue;
      double value = 0;
      for (const auto& [colour, lack] : deficits) value += std::min(lack, k.harm * hurts(k, colour));
      value /= cost(k.kind);
      if (!affordable || value > bestAffordable) {
        affordable = &k;
        bestAffordable = value;
      }
    }
    return bestAffordable > 0 ? affordable : nullptr;
  }

  // Routes of every path with the grid as the route search sees it; false when a path has none.
  bool routes(const TGrid<float>& cost, std::vector<TRoute>& out) const {
    const TTileMap& map = p_.map();
    out.clear();
    T2DAstar astar;
    astar.init(map.LSIZE, map.RSIZE);
    astar.setCost(cost);
    for (const auto& path : TPath::list) {
      auto route = astar.search(path->startR, path->startL, path->endR, path->endL);
      if (!route) return false;
      out.push_back(std::move(*route));
    }
    return true;
  }

  static int covered(const std::vector<TRoute>& routes, int l, int r, int range) {
    int n = 0;
    for (const TRoute& route : routes) {
      for (const TCell& c : route) {
        const int dl = c[0] - l, dr = c[1] - r;
        if (dl * dl + dr * dr < range * range) ++n;
      }
    }
    return n;
  }

  struct Choice {
    bool found = false;
    int l = 0, r = 0;
    long gain = 0;  // route cells added
    int cover = 0;  // route cells in range afterwards
  };

  // The best tile for a tower of the kind: for a maze wall the one that lengthens the routes
  // most (then covers most), looking one wall further ahead when no single wall lengthens them;
  // otherwise the one that covers most of the routes.
  Choice bestTile(const KindPlan& kind, bool wall) {
    TTileMap& map = p_.map();
    map.updatePathfindingCost();
    TGrid<float> cost = map.pathfindingCost;
    std::vector<TRoute> now;
    Choice best;
    if (!routes(cost, now)) return best;
    const long lengthNow = totalLength(now);
    std::vector<TRoute> after;
    std::vector<Choice> walls;  // open maze fields next to a route, for the look ahead
    for (int l = 0; l < map.LSIZE; ++l) {
      for (int r = 0; r < map.RSIZE; ++r) {
        if (!buildable(l, r)) continue;
        Choice c{true, l, r, 0, 0};
        if (passable(l, r)) {
          cost(l, r) = -1;
          const bool open = routes(cost, after);
          cost(l, r) = 1;
          if (!open) continue;
          c.gain = totalLength(after) - lengthNow;
          c.cover = covered(after, l, r, kind.range);
          if (covered(now, l, r, 2) > 0) walls.push_back(c);
        } else {
          if (wall) continue;
          c.cover = covered(now, l, r, kind.range);
        }
        const bool better = wall ? (c.gain > best.gain || (c.gain == best.gain && c.cover > best.cover))
                                 : c.cover > best.cover;
        if (!best.found || better) best = c;
      }
    }
    if (wall && best.found && best.gain <= 0) {
      // Two walls side by side may bend a route that one alone cannot: take the first of the
      // best pair.
      long bestPair = 0;
      for (const Choice& a : walls) {
        cost(a.l, a.r) = -1;
        for (const Choice& b : walls) {
          const int dl = b.l - a.l, dr = b.r - a.r;
          if ((dl == 0 && dr == 0) || dl * dl + dr * dr > 4) continue;
          cost(b.l, b.r) = -1;
          if (routes(cost, after)) {
            const long gain = totalLength(after) - lengthNow;
            if (gain > bestPair) {
              bestPair = gain;
              best = a;
              best.gain = gain;
            }
          }
          cost(b.l, b.r) = 1;
        }
        cost(a.l, a.r) = 1;
      }
    }
    if (!wall && best.cover == 0) best.found = false;
    return best;
  }

  bool buildable(int l, int r) const {
    const TTileMap& map = p_.map();
    return (map.fieldoptions(l, r) & TTileMap::FIELDOPTION_ALLOWBUILD) != 0 &&
           !map.towerObject(l, r) && refused_.count({l, r}) == 0 && p_.reachable(l, r);
  }
  bool passable(int l, int r) const {
    return (p_.map().fieldoptions(l, r) & TTileMap::FIELDOPTION_ISPASSABLE) != 0;
  }
  static long totalLength(const std::vector<TRoute>& routes) {
    long n = 0;
    for (const TRoute& route : routes) n += static_cast<long>(route.size());
    return n;
  }

  Player& p_;
  bool buildTowers_;
  bool fastPlay_;
  int basicFirst_;
  int towersBuilt_ = 0;
  double margin_ = 4.0;  // how much more harm than needed the player wants before saving
  struct Built {
    const KindPlan* kind;
    int l, r;
  };
  std::vector<Built> built_;
  bool fightShown_ = false;
  std::set<std::pair<int, int>> refused_;
};

}  // namespace velmora::testplay
