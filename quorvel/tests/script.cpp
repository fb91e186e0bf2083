// Running the whole program under a script of steps, one checked after every frame.
#include "script.h"

#include "game.h"
#include "platform/testing.h"

namespace qtest {

int Script::Run() {
  quorvel::SetFrameObserver([this] { OnFrame(); });
  const int status = quorvel::RunGame();
  quorvel::SetFrameObserver(nullptr);
  return status;
}

void Script::OnFrame() {
  ++frames_;
  ++sinceLast_;
  if (everyFrame) everyFrame();
  if (timedOut_) return;
  if (frames_ > limit_) {
    timedOut_ = true;
    platform::testing::PushWindowClose();
    return;
  }
  // Two frames between steps, so that the last action's events have been read.
  if (next_ < steps_.size() && sinceLast_ >= 2 && steps_[next_].when()) {
    if (steps_[next_].act) steps_[next_].act();
    ++next_;
    sinceLast_ = 0;
  }
}

void ClickButton(int x, int y, int button) { platform::testing::Click(button, x, y - 25); }

}  // namespace qtest
