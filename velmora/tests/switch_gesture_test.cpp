// The gesture that changed the screen across lost events: a release that never arrives (the
// button let go outside the window, events dropped by the system) must not keep later clicks
// from the new screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/switch_gesture.h"
#include "platform/events.h"
#include "platform/input.h"

namespace velmora {
namespace {

struct Input {
  int id;
  int data;
  int clicks;
  bool passes;  // expected
};

platform::Event Down(int button, int clicks) {
  platform::Event e;
  e.id = platform::EVENT_MOUSEDOWN;
  e.data = button;
  e.clicks = clicks;
  return e;
}

struct Case {
  const char* what;
  platform::Event cause;
  std::vector<Input> after;
};

TEST(SwitchGesture, ALostReleaseKeepsNoLaterClickFromTheNewScreen) {
  constexpr int L = platform::MOUSE_LEFT, R = platform::MOUSE_RIGHT;
  constexpr int DOWN = platform::EVENT_MOUSEDOWN, UP = platform::EVENT_MOUSEUP;
  platform::Event release = Down(L, 1);
  release.id = UP;
  const std::vector<Case> cases = {
      {"changed on a release; the second press's release is lost",
       release,
       {{DOWN, L, 2, false}, {DOWN, L, 1, true}, {UP, L, 1, true}, {DOWN, L, 2, true}}},
      {"changed on a press whose release is lost",
       Down(L, 1),
       {{DOWN, L, 1, true}, {UP, L, 1, true}, {DOWN, R, 1, true}, {UP, R, 1, true}}},
      {"changed on a press; held while the other button clicks, then let go",
       Down(L, 1),
       {{DOWN, R, 1, false}, {UP, R, 1, false}, {UP, L, 1, true}, {DOWN, R, 1, true},
        {UP, R, 1, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TSwitchGesture gesture;
    gesture.screenChanged(&c.cause);
    for (size_t i = 0; i < c.after.size(); ++i) {
      platform::Event e = Down(c.after[i].data, c.after[i].clicks);
      e.id = c.after[i].id;
      EXPECT_EQ(gesture.passes(e), c.after[i].passes) << "event " << i;
    }
  }
}

}  // namespace
}  // namespace velmora
