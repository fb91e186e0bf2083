// Drives the whole program from its frame observer: each step waits for its condition, then acts
// by pushing real input events, which the game reads in its next frames.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qtest {

struct Step {
  std::string what;
  std::function<bool()> when;
  std::function<void()> act;
};

class Script {
 public:
  // After `limit` frames the window is closed and the script counts as timed out.
  Script(std::vector<Step> steps, int limit) : steps_(std::move(steps)), limit_(limit) {}

  // Runs quorvel::RunGame() under this script; returns its exit status.
  int Run();

  bool Done() const { return next_ == steps_.size(); }
  bool TimedOut() const { return timedOut_; }
  int Frames() const { return frames_; }
  // The step that was waited for last, for failure messages.
  std::string Waiting() const { return Done() ? "nothing" : steps_[next_].what; }
  // Called after every frame, before the steps (checks that watch the whole run).
  std::function<void()> everyFrame;

 private:
  void OnFrame();
  std::vector<Step> steps_;
  size_t next_ = 0;
  int limit_;
  int frames_ = 0;
  int sinceLast_ = 0;
  bool timedOut_ = false;
};

// Clicks the button drawn by Text2 at (x, y): its hover box ends at y.
void ClickButton(int x, int y, int button = 1);

}  // namespace qtest
