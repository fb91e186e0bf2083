// Helpers for tests that play whole levels: an account of money and lives kept from what
// happens on the field, a route recorder and a builder that scrolls and clicks like a player.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "enemies.h"
#include "towers.h"

namespace qtest {

// Watches the field once per frame and keeps the money and lives the rules say there should be:
// kills pay 10 + 5 * level, cleared waves 50 * wave, towers cost their price (less the refund
// of a replaced one), and every enemy that leaves on the right costs a life.
class Ledger {
 public:
  // Starts from the current level state (right after it was loaded).
  void Start();
  // Compares after a frame; the first difference is kept in Mismatch().
  void Frame();

  int kills = 0, exits = 0, bonuses = 0, built = 0;
  int32_t money = 0, lives = 0;
  const std::string& Mismatch() const { return mismatch_; }

 private:
  std::vector<std::shared_ptr<quorvel::Gegner>> enemies_;
  std::vector<std::shared_ptr<quorvel::Turm>> towers_;
  uint16_t wave_ = 0;
  std::string mismatch_;
};

// The cells (column, row) of the body's centre that one level-0 enemy passes from the spawn to
// the right edge, in the order first reached; empty when it does not get out in `limit` frames.
// Runs the loaded level's world frame by frame (without drawing); the level must be reloaded
// afterwards.
std::vector<std::pair<int, int>> RecordRoute(int limit);

// Builds a tower of the selected type on a cell as a player would: holds the camera keys until
// the cell shows below the display bar, then clicks it. Step() does one frame's input and says
// whether the click has been made.
class CellBuilder {
 public:
  CellBuilder(int cx, int cy) : cx_(cx), cy_(cy) {}
  bool Step();

 private:
  void Hold(int key, bool down);
  int cx_, cy_;
  int frames_ = 0;
  int still_ = 0;  // frames in which the camera did not move
  int lastX_ = 0, lastY_ = 0;
  std::set<int> held_;
};

// Free air cells along a route, spaced apart, suitable for towers.
std::vector<std::pair<int, int>> TowerSpots(const std::vector<std::pair<int, int>>& route,
                                            size_t count);

// The turret spots (column, row) that the shipped level's source text lists, best first.
std::vector<std::pair<int, int>> LevelTextSpots(const std::string& levelName);

// A player who builds light turrets only, at the given cells in their order, each as soon as the
// money allows, with the camera keys and the mouse. Frame() does one frame's input; call it
// before each level frame.
class SensiblePlayer {
 public:
  explicit SensiblePlayer(std::vector<std::pair<int, int>> spots) : spots_(std::move(spots)) {}
  void Frame();
  size_t SpotsTaken() const { return next_; }

 private:
  std::vector<std::pair<int, int>> spots_;
  size_t next_ = 0;
  std::unique_ptr<CellBuilder> builder_;
};

}  // namespace qtest
