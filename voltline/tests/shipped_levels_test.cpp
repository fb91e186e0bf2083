// The three shipped levels played headless: without towers the units walk every way to its
// end and the level is lost; a simple scripted player who builds towers wins each of them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "fixture.h"
#include "game.h"
#include "game_map.h"
#include "globals.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "towers.h"
#include "units.h"

using namespace voltline;

namespace {

const char* const kLevels[] = {"map1", "map2", "map3"};

class ShippedLevel : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!vltest::ShippedDataPresent()) GTEST_SKIP() << "shipped data not built";
    vltest::StartHeadless();
    vltest::StartLevelFromMenu(GetParam());
  }
};

// The playing state's update without its drawing: the map, the panel and the map clicks, on
// the input sample of real events. Long runs use it where drawing would only cost time.
void UpdateOnly() {
  ReadInput();
  ASSERT_EQ(Globals.GameState, STATE_PLAYING);
  UpdateGame();
}

// Unit centres along every way, a sample every few pixels.
std::vector<std::pair<double, double>> WaySamples() {
  std::vector<std::pair<double, double>> samples;
  for (const auto& way : Globals.CurrentMap->Ways) {
    const auto points = way->Points.ToArray();
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const double x1 = TileToScreenX(points[i]->X, points[i]->Y) + 32;
      const double y1 = TileToScreenY(points[i]->Y) + 32;
      const double x2 = TileToScreenX(points[i + 1]->X, points[i + 1]->Y) + 32;
      const double y2 = TileToScreenY(points[i + 1]->Y) + 32;
      const int steps = std::max(1, int(std::hypot(x2 - x1, y2 - y1) / 6));
      for (int s = 0; s < steps; ++s) {
        samples.emplace_back(x1 + (x2 - x1) * s / steps, y1 + (y2 - y1) * s / steps);
      }
    }
  }
  return samples;
}

struct Site {
  int column, row;
  int x, y;  // a window point that picks the tile
};

// Buildable tiles that the player can click (left of the panel edge).
std::vector<Site> BuildSites() {
  const platform::Pixmap& picking = Globals.CurrentMap->CollPixmap;
  double sx[13][50] = {}, sy[13][50] = {}, n[13][50] = {};
  for (int y = 45; y < picking.Height(); ++y) {
    for (int x = 0; x < 800; ++x) {
      const uint32_t p = (*picking.pixels)[size_t(y) * picking.Width() + x];
      const int c = (p >> 16) & 0xFF, r = (p >> 8) & 0xFF;
      if (c >= kMapColumns || r >= kMapRows) continue;
      sx[c][r] += x;
      sy[c][r] += y;
      n[c][r] += 1;
    }
  }
  std::vector<Site> sites;
  for (int c = 0; c < kMapColumns; ++c) {
    for (int r = 0; r < kMapRows; ++r) {
      if (Globals.CurrentMap->Tiles[c][r].CanBuildTower != 1 || n[c][r] < 200) continue;
      const int x = int(sx[c][r] / n[c][r]), y = int(sy[c][r] / n[c][r]);
      const TGameMap& map = *Globals.CurrentMap;
      if (map.GetTileC(x, y, 1) == c && map.GetTileC(x, y, 2) == r) {
        sites.push_back({c, r, x, y});
      }
    }
  }
  return sites;
}

// A player who builds a gun tower, the cheapest, on the free tile that covers the most of the
// ways whenever the money allows it. (Shock and tesla towers cost more than they add here.)
class ScriptedPlayer {
 public:
  explicit ScriptedPlayer(std::function<void()> frame)
      : frame_(std::move(frame)), samples_(WaySamples()), sites_(BuildSites()) {}

  // Plays until the level is won or lost (or `limit` frames); returns the frames played.
  int Play(int limit) {
    int frames = 0;
    while (Globals.GameState == STATE_PLAYING && frames < limit) {
      if (Globals.Money >= Globals.TowerPrice[TOWER_GUN] && !sites_.empty()) {
        Build();
        frames += 2;
      } else {
        frame_();
        ++frames;
      }
      if (::testing::Test::HasFatalFailure()) break;
    }
    return frames;
  }

  int towers() const { return int(Globals.CurrentMap->Towers.Count()); }

 private:
  // Path samples within a gun's range of the tower that would stand on `site`.
  int Coverage(const Site& site) const {
    const double cx = TileToScreenX(uint8_t(site.column), uint8_t(site.row)) + 32;
    const double cy = TileToScreenY(uint8_t(site.row)) - 17 + 42;
    const double range = Globals.TowerRange[TOWER_GUN];
    int covered = 0;
    for (const auto& [x, y] : samples_) covered += std::hypot(x - cx, y - cy) < range;
    return covered;
  }

  void Build() {
    auto best = std::max_element(sites_.begin(), sites_.end(), [&](const Site& a, const Site& b) {
      return Coverage(a) < Coverage(b);
    });
    const Site site = *best;
    sites_.erase(best);
    const size_t before = Globals.CurrentMap->Towers.Count();
    platform::testing::PressKey(platform::KEY_Q);
    frame_();
    platform::testing::Click(1, site.x, site.y);
    frame_();
    ASSERT_EQ(Globals.CurrentMap->Towers.Count(), before + 1)
        << "no tower on tile " << site.column << ", " << site.row;
  }

  std::function<void()> frame_;
  std::vector<std::pair<double, double>> samples_;
  std::vector<Site> sites_;
};

}  // namespace

TEST_P(ShippedLevel, EveryWayLeadsItsUnitsToTheEnd) {
  Globals.Lives = 100000;  // nobody stops them, nothing ends the level
  std::set<int> waysDone;
  const size_t ways = Globals.CurrentMap->Ways.Count();
  ASSERT_GT(ways, 0u);
  int frames = 0;
  while (waysDone.size() < ways && frames < 30000) {
    UpdateOnly();
    ++frames;
    for (const auto& unit : Globals.CurrentMap->Units) {
      if (unit->Del == 1 && !unit->NextPoint) waysDone.insert(unit->Way->NR);
    }
  }
  EXPECT_EQ(waysDone.size(), ways) << "after " << frames << " frames";
}

TEST_P(ShippedLevel, WithoutTowersTheLevelIsLost) {
  int frames = 0;
  while (Globals.GameState == STATE_PLAYING && frames < 12000) {
    UpdateOnly();
    ++frames;
  }
  EXPECT_EQ(Globals.GameState, STATE_DEFEAT) << "after " << frames << " frames";
  EXPECT_EQ(Globals.Lives, 0);
  // The defeat screen is drawn by the main loop and stays until a key is pressed.
  vltest::RunFrames(3);
  EXPECT_EQ(Globals.GameState, STATE_DEFEAT);
  EXPECT_EQ(Globals.Lives, 0);
}

TEST_P(ShippedLevel, AScriptedPlayerWins) {
  ScriptedPlayer player(UpdateOnly);
  const int frames = player.Play(100000);
  EXPECT_EQ(Globals.GameState, STATE_VICTORY)
      << "after " << frames << " frames with " << player.towers() << " towers, " << Globals.Lives
      << " lives left";
  EXPECT_GT(Globals.Lives, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kLevels[info.param - 1]);
                         });
