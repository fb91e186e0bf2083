// The walker simulation must move exactly like the game's enemies, or the level proofs built
// on it prove nothing: standing, acceleration, the jump, walls and the command-field rules.
#include <gtest/gtest.h>

#include "test_levels.h"
#include "walker.h"

namespace quorvel_assets {
namespace {

int NeverCalled(int, int) {
  ADD_FAILURE() << "no random field here";
  return 1;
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
  void Steps(Walker& w, int n) {
    for (int i = 0; i < n; ++i) StepWalker(level, w, NeverCalled);
  }
};

TEST_F(WalkerInTunnel, StandsOnTheFloorAndReachesFullSpeedAfterSevenFrames) {
  Walker w = standing();
  Steps(w, 6);
  EXPECT_EQ(w.xs, 3.0f);
  Steps(w, 1);
  EXPECT_EQ(w.xs, 3.5f);
  EXPECT_EQ(w.ys, 0.0f);
  EXPECT_EQ(w.y, 208.0f);
  Steps(w, 10);
  EXPECT_EQ(w.xs, 3.5f);  // no further acceleration
}

TEST_F(WalkerInTunnel, SpawnFallsOntoTheFloorBelowTheSpawnPoint) {
  Walker w;  // spawn point: feet 16 pixels above the floor
  Steps(w, 20);
  EXPECT_EQ(w.y, 208.0f);
  EXPECT_EQ(w.ys, 0.0f);
}

TEST_F(WalkerInTunnel, AJumpRisesFiftyTwoAndAHalfPixelsInFourteenFrames) {
  level.fields.push_back({2, 6, 1, 2, 3});
  Walker w = standing();
  float top = w.y;
  int framesUp = 0;
  for (int frame = 1; frame <= 40; ++frame) {
    StepWalker(level, w, NeverCalled);
    if (w.y < top) {
      top = w.y;
      framesUp = frame;
    }
  }
  EXPECT_EQ(top, 208.0f - 52.5f);
  EXPECT_EQ(framesUp, 14);
  EXPECT_EQ(w.y, 208.0f);  // back on the floor
  EXPECT_EQ(w.ys, 0.0f);
}

TEST_F(WalkerInTunnel, AWallWithoutAFieldStopsTheWalkerForGood) {
  for (int r = 3; r <= 7; ++r) SetCell(level, 10, r, Cell::Solid);
  Walker last;
  const WalkResult result = Walk(level, NeverCalled, 2000, [&](const Walker& w) { last = w; });
  EXPECT_EQ(result.end, WalkEnd::TimedOut);
  EXPECT_EQ(last.x + 32, 320.0f);  // flush against the wall
  EXPECT_EQ(last.xs, 0.0f);
}

TEST_F(WalkerInTunnel, TheTunnelLeadsOffTheRightEdgeAtALittleOverFullSpeed) {
  float speed = 0;
  const WalkResult result = Walk(level, NeverCalled, 2000, [&](const Walker& w) { speed = w.xs; });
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
  EXPECT_EQ(Walk(level, NeverCalled, 3000).end, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkerAtAStep,
                         ::testing::Values(StepCase{"OneCellTwoBefore", 1, 10, WalkEnd::OffRight},
                                           StepCase{"OneCellOneBefore", 1, 11, WalkEnd::OffRight},
                                           StepCase{"OneCellTooEarly", 1, 7, WalkEnd::TimedOut},
                                           StepCase{"TwoCells", 2, 10, WalkEnd::TimedOut}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; });

TEST_F(WalkerInTunnel, AFieldActsOncePerEntry) {
  level.fields.push_back({4, 3, 6, 5, 6});  // left or right, wide enough to walk through
  int draws = 0;
  const WalkResult result = Walk(level, [&](int, int) { return ++draws, 1; }, 2000);  // 1: turn right
  EXPECT_EQ(result.end, WalkEnd::OffRight);
  EXPECT_EQ(draws, 1);
}

TEST_F(WalkerInTunnel, TwoOverlappingFieldsActInEveryStandingFrame) {
  level.fields.push_back({4, 3, 3, 5, 6});
  level.fields.push_back({5, 3, 3, 5, 6});
  int draws = 0;
  Walk(level, [&](int, int) { return ++draws, 1; }, 2000);
  // Both fields are touched for about (32 * 3 + 32) / 3.5 frames while standing; each frame
  // both act, as each differs from the field obeyed last.
  EXPECT_GT(draws, 40);
}

TEST_F(WalkerInTunnel, RandomFieldsDrawFromOneToHundred) {
  level.fields.push_back({4, 3, 1, 5, 5});
  int lo = 0, hi = 0;
  Walk(level, [&](int a, int b) { return lo = a, hi = b, 61; }, 2000);  // 61: jump
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 100);
}

TEST_F(WalkerInTunnel, WalkersLostLeftOrDownAreReported) {
  Level left = level;
  left.fields = {{3, 6, 1, 2, 1}};  // turn left, no turn-right field at the spawn
  EXPECT_EQ(Walk(left, NeverCalled, 2000).end, WalkEnd::OffLeft);

  Level pit = level;
  for (int r = 8; r < pit.rows; ++r)
    for (int c = 6; c <= 8; ++c) SetCell(pit, c, r, Cell::Air);
  EXPECT_EQ(Walk(pit, NeverCalled, 2000).end, WalkEnd::OffBottom);
}

}  // namespace
}  // namespace quorvel_assets
