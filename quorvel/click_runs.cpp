#include "click_runs.h"

#include <array>

#include "platform/events.h"

namespace quorvel {
namespace {

constexpr int kButtons = 4;  // 1 left, 2 right, 3 middle
struct ClickRuns {
  bool ended = false;                    // presses that continue a run go unheard
  std::array<bool, kButtons> dropped{};  // a dropped press whose release is still to come
};
ClickRuns g_runs;

bool IsButton(int button) { return button > 0 && button < kButtons; }

platform::Event* FilterClickRuns(int, platform::Event* event, void*) {
  if (event == nullptr || !IsButton(event->data)) return event;
  bool& dropped = g_runs.dropped[static_cast<size_t>(event->data)];
  if (event->id == platform::EVENT_MOUSEDOWN) {
    if (event->clicks <= 1) g_runs.ended = false;
    dropped = g_runs.ended;
    return dropped ? nullptr : event;
  }
  if (event->id == platform::EVENT_MOUSEUP && dropped) {
    dropped = false;
    return nullptr;
  }
  return event;
}

}  // namespace

void WatchClickRuns() {
  g_runs = ClickRuns{};
  // Added once: the first display puts it in front of the polled input, where it stays.
  static const int hook = platform::AddHook(FilterClickRuns);
  (void)hook;
}

void EndClickRun() { g_runs.ended = true; }

void KeyChangedPage() { g_runs.ended = false; }

}  // namespace quorvel
