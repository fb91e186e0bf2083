// Millisecond clock, delays and the frame timer, with the hand-driven clock for tests.
#include "platform/timing.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/testing.h"

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

const SteadyClock::time_point& StartTime() {
  static const SteadyClock::time_point start = SteadyClock::now();
  return start;
}

bool manualOn = false;
int64_t manualMs = 0;
// Changes whenever tests switch or restart the clock, so frame timers start again on it.
int clockEpoch = 1;

// Milliseconds on the current clock, not wrapped, with the real clock's fraction.
double NowMs() {
  if (manualOn) return static_cast<double>(manualMs);
  const auto elapsed = SteadyClock::now() - StartTime();
  return std::chrono::duration<double, std::milli>(elapsed).count();
}

void SleepUntil(double ms) {
  for (double now = NowMs(); now < ms; now = NowMs()) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms - now));
  }
}

}  // namespace

int32_t MilliSecs() {
  const auto ms = static_cast<int64_t>(std::floor(NowMs()));
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}

void Delay(int ms) {
  if (ms <= 0) return;
  if (manualOn) {
    manualMs += ms;
    return;
  }
  SleepUntil(NowMs() + ms);
}

FrameTimer::FrameTimer(double hz) : hz_(hz > 0 ? hz : 60.0) {
  start_ = NowMs();
  clockEpoch_ = clockEpoch;
}

int FrameTimer::Wait() {
  if (clockEpoch_ != clockEpoch) {  // the clock was switched: count from now on the new one
    start_ = NowMs();
    lastTick_ = 0;
    clockEpoch_ = clockEpoch;
  }
  const double period = 1000.0 / hz_;
  // Tick k falls at start + k * period, computed from the start so that no error builds up.
  auto ticksAt = [&](double ms) {
    return static_cast<int64_t>(std::floor((ms - start_) / period + 1e-9));
  };
  int64_t ticks = ticksAt(NowMs());
  if (ticks <= lastTick_) {
    const double next = start_ + static_cast<double>(lastTick_ + 1) * period;
    if (manualOn) {
      manualMs = static_cast<int64_t>(std::ceil(next - 1e-9));
    } else {
      SleepUntil(next);
    }
    ticks = ticksAt(NowMs());
    if (ticks <= lastTick_) ticks = lastTick_ + 1;
  }
  // Missed ticks are reported, not made up: the next Wait waits for the next tick again.
  const int64_t passed = ticks - lastTick_;
  lastTick_ = ticks;
  return static_cast<int>(passed);
}

namespace testing {

void UseManualClock(bool on, int32_t startMs) {
  manualOn = on;
  manualMs = startMs;
  ++clockEpoch;
}

bool ManualClock() { return manualOn; }

void AdvanceClock(int ms) { manualMs += ms; }

}  // namespace testing

}  // namespace platform
