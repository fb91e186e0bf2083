// Millisecond clock and frame timer, on the manual clock and (briefly) on the real one.
#include <gtest/gtest.h>

#include <climits>

#include "platform/testing.h"
#include "platform/timing.h"

namespace platform {
namespace {

class ManualClockTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::UseManualClock(true, 0); }
  void TearDown() override { testing::UseManualClock(false); }
};

TEST_F(ManualClockTest, MovesOnlyWhenAdvanced) {
  EXPECT_TRUE(testing::ManualClock());
  EXPECT_EQ(MilliSecs(), 0);
  EXPECT_EQ(MilliSecs(), 0);
  testing::AdvanceClock(40);
  Delay(10);
  EXPECT_EQ(MilliSecs(), 50);
}

TEST_F(ManualClockTest, WrapsAsA32BitCount) {
  testing::UseManualClock(true, INT32_MAX - 5);
  testing::AdvanceClock(10);
  EXPECT_EQ(MilliSecs(), INT32_MIN + 4);
  // Differences taken in 32-bit arithmetic stay right across the wrap.
  EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(MilliSecs()) -
                                 static_cast<uint32_t>(INT32_MAX - 5)), 10);
}

TEST_F(ManualClockTest, FrameTimerAdvancesToEachTickWithoutDrift) {
  testing::UseManualClock(true, 1000);
  FrameTimer timer(60);
  for (int frame = 1; frame <= 600; ++frame) {
    ASSERT_EQ(timer.Wait(), 1);
    // Tick k lies at 1000 + k * 16.67 ms, rounded up to the next whole millisecond.
    const int64_t expected = 1000 + (static_cast<int64_t>(frame) * 1000 + 59) / 60;
    ASSERT_EQ(MilliSecs(), expected) << "frame " << frame;
  }
  EXPECT_EQ(MilliSecs(), 11000);  // 600 ticks are exactly ten seconds
}

TEST_F(ManualClockTest, FrameTimerReportsMissedTicksButDoesNotMakeThemUp) {
  FrameTimer timer(60);
  testing::AdvanceClock(100);  // a slow frame: six ticks have passed (16.7 ... 100)
  EXPECT_EQ(timer.Wait(), 6);
  EXPECT_EQ(MilliSecs(), 100);  // no waiting: the ticks had already passed
  EXPECT_EQ(timer.Wait(), 1);   // the next one waits for the next tick again
  EXPECT_EQ(MilliSecs(), 117);
}

TEST_F(ManualClockTest, FrameTimerMadeBeforeTheClockChangedStartsAgainOnTheNewClock) {
  FrameTimer timer(60);
  testing::UseManualClock(true, 5000000);
  EXPECT_EQ(timer.Wait(), 1);
  EXPECT_EQ(MilliSecs(), 5000017);
  testing::UseManualClock(true, 0);
  EXPECT_EQ(timer.Wait(), 1);
  EXPECT_EQ(MilliSecs(), 17);
}

TEST(RealClockTest, FrameTimerSleepsToTheNextTick) {
  testing::UseManualClock(false);
  FrameTimer timer(200);  // 5 ms ticks keep this short
  const int32_t start = MilliSecs();
  int ticks = 0;
  for (int i = 0; i < 4; ++i) {
    const int passed = timer.Wait();
    EXPECT_GE(passed, 1);
    ticks += passed;
  }
  const int32_t elapsed = MilliSecs() - start;
  EXPECT_GE(elapsed, 4 * 5 - 1);      // it waited for at least four ticks
  EXPECT_GE(elapsed, (ticks - 1) * 5);  // and reported no tick that had not come
  Delay(3);
  EXPECT_GE(MilliSecs() - start, elapsed + 3);
}

}  // namespace
}  // namespace platform
