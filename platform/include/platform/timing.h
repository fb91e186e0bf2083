// Millisecond clock and the 60 Hz frame timer.
// Tests may switch to a manual clock (testing.h); then FrameTimer::Wait and Delay advance that
// clock instead of sleeping.
#pragma once
#include <cstdint>

namespace platform {

// Milliseconds since the platform started, as a 32-bit count that wraps.
int32_t MilliSecs();

// Sleep for ms milliseconds (advances the manual clock instead when it is on).
void Delay(int ms);

// Periodic timer; Wait returns once at least one tick has passed since the previous Wait and
// does not make up missed ticks. Returns the number of ticks that passed.
class FrameTimer {
 public:
  explicit FrameTimer(double hz = 60.0);
  int Wait();
  double Hz() const { return hz_; }

 private:
  double hz_;
  double start_ = 0;      // clock time (ms, not wrapped) of tick 0
  int64_t lastTick_ = 0;  // ticks counted at the previous Wait
  int clockEpoch_ = 0;    // the clock this timer was started on (tests switch clocks)
};

}  // namespace platform
