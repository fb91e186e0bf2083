// The walker runs the game's enemy on a level as the tests build it: the floor, walls and fields
// of the level must reach the game as its cells and pixels, or the level proofs built on the
// walker prove nothing; and the ends of a walk are told apart. The random fields choose with
// their odds, each field acting once per entry.
#include <gtest/gtest.h>

#include <vector>

#include "test_levels.h"
#include "walker.h"

namespace quorvel_assets {
namespace {

// The walker after each of `frames` frames from `start`.
std::vector<Walker> Frames(const Level& level, int frames, const Walker& start = Walker()) {
  std::vector<Walker> states;
  Walk(level, 0, frames, [&](const Walker& w) { states.push_back(w); }, start);
  return states;
}

class WalkerInTunnel : public ::testing::Test {
 protected:
  Level level = TunnelLevel();
  // Feet exactly on the floor at row 8.
  Walker standing() const {
    Walker w;
    w.x = 64;
    w.y = 8 * 32 - 48;
    return w;
  }
};

TEST_F(WalkerInTunnel, StandsOnTheFloorAndReachesFullSpeedAfterSevenFrames) {
  const std::vector<Walker> w = Frames(level, 17, standing());
  ASSERT_EQ(w.size(), 17u);
  EXPECT_EQ(w[5].xs, 3.0f);
  EXPECT_EQ(w[6].xs, 3.5f);
  EXPECT_EQ(w[6].ys, 0.0f);
  EXPECT_EQ(w[6].y, 208.0f);
  EXPECT_EQ(w[16].xs, 3.5f);  // no further acceleration
}

TEST_F(WalkerInTunnel, SpawnFallsOntoTheFloorBelowTheSpawnPoint) {
  const Walker w = Frames(level, 20).back();  // spawn point: feet 16 pixels above the floor
  EXPECT_EQ(w.y, 208.0f);
  EXPECT_EQ(w.ys, 0.0f);
}

TEST_F(WalkerInTunnel, AJumpRisesFiftyTwoAndAHalfPixelsInFourteenFrames) {
  level.fields.push_back({2, 6, 1, 2, 3});
  float top = standing().y;
  int framesUp = 0, frame = 0;
  const std::vector<Walker> states = Frames(level, 40, standing());
  for (const Walker& w : states) {
    ++frame;
    if (w.y < top) {
      top = w.y;
      framesUp = frame;
    }
  }
  EXPECT_EQ(top, 208.0f - 52.5f);
  EXPECT_EQ(framesUp, 14);
  EXPECT_EQ(states.back().y, 208.0f);  // back on the floor
  EXPECT_EQ(states.back().ys, 0.0f);
}

TEST_F(WalkerInTunnel, AWallWithoutAFieldStopsTheWalkerForGood) {
  for (int r = 3; r <= 7; ++r) SetCell(level, 10, r, Cell::Solid);
  Walker last;
  const WalkResult result = Walk(level, 0, 2000, [&](const Walker& w) { last = w; });
  EXPECT_EQ(result.end, WalkEnd::TimedOut);
  EXPECT_EQ(last.x + 32, 320.0f);  // flush against the wall
  EXPECT_EQ(last.xs, 0.0f);
}

TEST_F(WalkerInTunnel, TheTunnelLeadsOffTheRightEdgeAtALittleOverFullSpeed) {
  float speed = 0;
  const WalkResult result = Walk(level, 0, 2000, [&](const Walker& w) { speed = w.xs; });
  EXPECT_EQ(result.end, WalkEnd::OffRight);
  // Air drag during the spawn fall leaves the speed off the 0.5 grid, so the last step of
  // acceleration overshoots 3.5, and a speed beyond 3.5 is kept.
  EXPECT_GT(speed, 3.5f);
  EXPECT_LT(speed, 4.0f);
  EXPECT_NEAR(result.frames, level.columns * 32 / speed, 20);  // plus the fall and the start
}

struct StepCase {
  const char* name;
  int stepHeight;     // cells
  int fieldColumn;    // jump field, step at column 12
  WalkEnd expected;
};

class WalkerAtAStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(WalkerAtAStep, JumpsOneCellButNotTwo) {
  Level level = TunnelLevel();
  for (int c = 12; c < level.columns; ++c)
    for (int r = 8 - GetParam().stepHeight; r < 8; ++r) SetCell(level, c, r, Cell::Solid);
  level.fields.push_back({GetParam().fieldColumn, 6, 1, 2, 3});
  EXPECT_EQ(Walk(level, 0, 3000).end, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkerAtAStep,
                         ::testing::Values(StepCase{"OneCellTwoBefore", 1, 10, WalkEnd::OffRight},
                                           StepCase{"OneCellOneBefore", 1, 11, WalkEnd::OffRight},
                                           StepCase{"OneCellTooEarly", 1, 7, WalkEnd::TimedOut},
                                           StepCase{"TwoCells", 2, 10, WalkEnd::TimedOut}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; });

// Turns of a walker while `field` is the one it obeyed last, and its entries into that field.
struct FieldActs {
  int entries = 0, turns = 0;
};

FieldActs ActsOf(const Level& level, int field, int seed) {
  FieldActs acts;
  int obeyed = -1;
  uint8_t facing = 1;
  Walk(level, seed, 2000, [&](const Walker& w) {
    if (w.lastField == field && obeyed != field) ++acts.entries;
    if (w.lastField == field && w.r != facing) ++acts.turns;
    obeyed = w.lastField;
    facing = w.r;
  });
  return acts;
}

TEST_F(WalkerInTunnel, AFieldActsOncePerEntry) {
  level.fields.push_back({4, 3, 6, 5, 6});  // left or right, wide enough to walk through
  for (int seed = 0; seed < 20; ++seed) {
    const FieldActs acts = ActsOf(level, 1, seed);
    EXPECT_GE(acts.entries, 1) << "seed " << seed;
    EXPECT_LE(acts.turns, acts.entries) << "seed " << seed;
  }
}

TEST_F(WalkerInTunnel, TwoOverlappingFieldsActInEveryStandingFrame) {
  level.fields.push_back({4, 3, 3, 5, 6});
  level.fields.push_back({5, 3, 3, 5, 6});
  // Each frame both act, as each differs from the field obeyed last: the walker turns to and fro.
  int turns = 0;
  uint8_t facing = 1;
  Walk(level, 0, 2000, [&](const Walker& w) {
    turns += w.r != facing;
    facing = w.r;
  });
  EXPECT_GT(turns, 10);
}

struct RandomField {
  const char* name;
  int command;
  int jumps, lefts, rights;  // per 100 walks
};

class RandomFieldInTunnel : public ::testing::TestWithParam<RandomField> {};

TEST_P(RandomFieldInTunnel, ChoosesWithItsOdds) {
  Level level = TunnelLevel();
  level.fields.push_back({4, 3, 1, 5, GetParam().command});
  constexpr int kWalks = 400;
  int jumps = 0, lefts = 0, rights = 0;
  for (int seed = 0; seed < kWalks; ++seed) {
    bool decided = false;
    Walk(level, seed, 200, [&](const Walker& w) {
      if (decided || w.lastField != 1) return;
      decided = true;
      if (w.ys < 0) ++jumps;
      else if (w.r == 0) ++lefts;
      else ++rights;
    });
    ASSERT_TRUE(decided) << "seed " << seed;
  }
  // Within a tenth of the walks of the odds.
  EXPECT_NEAR(jumps, GetParam().jumps * kWalks / 100, kWalks / 10);
  EXPECT_NEAR(lefts, GetParam().lefts * kWalks / 100, kWalks / 10);
  EXPECT_NEAR(rights, GetParam().rights * kWalks / 100, kWalks / 10);
}

INSTANTIATE_TEST_SUITE_P(Commands, RandomFieldInTunnel,
                         ::testing::Values(RandomField{"JumpOrTurnLeft", 4, 40, 60, 0},
                                           RandomField{"JumpOrTurnRight", 5, 40, 0, 60},
                                           RandomField{"TurnEitherWay", 6, 0, 50, 50}),
                         [](const ::testing::TestParamInfo<RandomField>& info) { return info.param.name; });

TEST_F(WalkerInTunnel, WalkersLostLeftOrDownAreReported) {
  Level left = level;
  left.fields = {{3, 6, 1, 2, 1}};  // turn left, no turn-right field at the spawn
  EXPECT_EQ(Walk(left, 0, 2000).end, WalkEnd::OffLeft);

  Level pit = level;
  for (int r = 8; r < pit.rows; ++r)
    for (int c = 6; c <= 8; ++c) SetCell(pit, c, r, Cell::Air);
  EXPECT_EQ(Walk(pit, 0, 2000).end, WalkEnd::OffBottom);
}

}  // namespace
}  // namespace quorvel_assets
