// The whole-level play helpers: the ledger, the route scout, the builder and the sensible player.
#include "play_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "assetgen.h"
#include "building.h"
#include "game.h"
#include "globals.h"
#include "level.h"
#include "platform/input.h"
#include "platform/testing.h"

using namespace quorvel;

namespace qtest {

// Start() must run once, right after the level loads and before the first Frame(). It copies the
// values and lists that Frame() compares against.
void Ledger::Start() {
  money = Game.Geld;
  lives = Game.Leben;
  wave_ = Game.Welle;
  // The snapshot holds shared_ptr copies, so an enemy removed from the field can still be read by
  // the next Frame().
  enemies_ = Game.Gegnerlist.ToArray();
  towers_ = Game.Turmlist.ToArray();
}

void Ledger::Frame() {
  const auto nowEnemies = Game.Gegnerlist.ToArray();
  for (const auto& g : enemies_) {
    // Enemies are matched by pointer identity, and those still present are skipped.
    if (std::find(nowEnemies.begin(), nowEnemies.end(), g) != nowEnemies.end()) continue;
    if (g->LP < 1) {
      ++kills;
      // A departed enemy with g->LP below 1 pays 10 + 5 * Typ, so Typ 2 pays 20.
      money += int32_t(g->Typ) * 5 + 10;
    }
    // A departed enemy beyond (MapWidth + 1) * 32 costs a life; with MapWidth 4 that means x above
    // 160. One enemy can count as both a kill and an exit.
    if (g->x > (int32_t(Game.MapWidth) + 1) * 32) {
      ++exits;
      lives -= 1;
    }
  }
  enemies_ = nowEnemies;

  const auto nowTowers = Game.Turmlist.ToArray();
  for (const auto& t : nowTowers) {
    if (std::find(towers_.begin(), towers_.end(), t) == towers_.end()) {
      ++built;
      money -= TurmTabelle(t->Typ).price;
    }
  }
  for (const auto& t : towers_) {
    if (std::find(nowTowers.begin(), nowTowers.end(), t) == nowTowers.end()) {
      // A tower that is no longer listed returns its refund.
      money += TurmTabelle(t->Typ).refund;
    }
  }
  towers_ = nowTowers;

  // Each wave step pays for the wave being left, so going from wave 2 to wave 4 adds 2 * 50 + 3 *
  // 50 = 250.
  while (wave_ != Game.Welle) {
    money += int32_t(wave_) * 50;
    ++bonuses;
    wave_ = uint16_t(wave_ + 1);
  }
  // Only the first difference is kept, so later frames cannot overwrite it.
  if (mismatch_.empty() && (money != Game.Geld || lives != Game.Leben)) {
    std::ostringstream s;
    s << "wave " << Game.Welle << ": money " << Game.Geld << " (expected " << money << "), lives "
      << Game.Leben << " (expected " << lives << ")";
    mismatch_ = s.str();
  }
}

std::vector<std::pair<int, int>> RecordRoute(int limit) {
  Game.Zeit = 1000;  // no waves while the scout walks
  const auto scout = Gegner::Create(0, 192, 0);
  AddGegner(scout);
  std::vector<std::pair<int, int>> route;
  // The loop stops after `limit` frames or once the scout is gone from Game.Gegnerlist.
  for (int i = 0; i < limit && Game.Gegnerlist.Contains(scout); ++i) {
    UpdateLevel();
    WaitFrame();
    // The cell is taken at the point 16 pixels right of and 24 below (x, y), so x = 100, y = 200
    // gives cell (3, 7).
    const std::pair<int, int> cell(int((scout->x + 16) / 32), int((scout->y + 24) / 32));
    if (std::find(route.begin(), route.end(), cell) == route.end()) route.push_back(cell);
  }
  // A scout still on the field after `limit` frames yields an empty route.
  if (Game.Gegnerlist.Contains(scout)) route.clear();
  return route;
}

std::vector<std::pair<int, int>> TowerSpots(const std::vector<std::pair<int, int>>& route,
                                            size_t count) {
  std::vector<std::pair<int, int>> spots;
  // Skip the first few cells: the spawn corridor is too close to the left edge to matter.
  for (size_t i = 4; i < route.size() && spots.size() < count; i += 3) {
    const auto [cx, cy] = route[i];
    if (cx < 0 || cy < 0 || cx > Game.MapWidth || cy > Game.MapHeight) continue;
    if (Game.Map(cx, cy) != 0) continue;
    spots.push_back(route[i]);
  }
  return spots;
}

std::vector<std::pair<int, int>> LevelTextSpots(const std::string& levelName) {
  const std::string path = std::string(QUORVEL_DATA_DIR) + "/" + levelName + ".txt";
  quorvel_assets::Level level;
  std::string error;
  if (!quorvel_assets::ParseLevel(assetgen::ReadFile(path), level, error)) {
    ADD_FAILURE() << path << ": " << error;
    return {};
  }
  std::vector<std::pair<int, int>> spots;
  for (const auto& spot : level.spots) spots.emplace_back(spot.column, spot.row);
  return spots;
}

void SensiblePlayer::Frame() {
  // A new builder starts only when none is active, spots remain and Game.Geld covers the price of
  // type 1. next_ advances at that start, so SpotsTaken() counts the builds begun.
  if (!builder_ && next_ < spots_.size() && Game.Geld >= TurmTabelle(1).price) {
    builder_ = std::make_unique<CellBuilder>(spots_[next_].first, spots_[next_].second);
    ++next_;
  }
  // The builder is dropped in the frame its click is pushed.
  if (builder_ && builder_->Step()) builder_.reset();
}

void CellBuilder::Hold(int key, bool down) {
  // Events are pushed only when the wanted state differs from held_, so calling this every frame
  // sends one key down and one key up per hold.
  const bool isHeld = held_.count(key) != 0;
  if (down && !isHeld) {
    platform::testing::PushKeyDown(key);
    held_.insert(key);
  } else if (!down && isHeld) {
    platform::testing::PushKeyUp(key);
    held_.erase(key);
  }
}

bool CellBuilder::Step() {
  // This is the cell centre in display pixels: cell (10, 5) with ScrollX 100 and ScrollY 0 gives
  // (236, 176).
  const int sx = cx_ * 32 + 16 - Game.ScrollX;
  const int sy = cy_ * 32 + 16 - Game.ScrollY;
  const bool left = sx<40, right = sx> Game.WWidth - 40;
  const bool up = sy<kBarBottom + 30, down = sy> Game.WHeight - 40;
  ++frames_;
  // still_ counts consecutive frames with an unchanged scroll. After three of them the keys are
  // released and the click is made where the cell shows.
  still_ = (frames_ > 1 && Game.ScrollX == lastX_ && Game.ScrollY == lastY_) ? still_ + 1 : 0;
  lastX_ = Game.ScrollX;
  lastY_ = Game.ScrollY;
  if ((left || right || up || down) && still_ < 3) {
    Hold(platform::KEY_A, left);
    Hold(platform::KEY_D, right);
    Hold(platform::KEY_W, up);
    Hold(platform::KEY_S, down);
    return false;
  }
  // held_ is iterated through a copy, because Hold erases from held_ inside the loop.
  for (int key : std::set<int>(held_)) Hold(key, false);
  // This is a raw click at the cell centre, without ClickButton's 25-pixel lift.
  platform::testing::Click(platform::MOUSE_LEFT, sx, sy);
  return true;
}

}  // namespace qtest
