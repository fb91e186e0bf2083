// Runs the program frame by frame through the program manager's own steps, on the manual clock,
// with input pushed as real SDL events; and a scratch copy of the game's folder to run it in.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "framework/program_manager.h"
#include "framework/program_settings.h"
#include "platform/testing.h"
#include "test_support.h"
#include "xml/level_list.h"
#include "xml/progress.h"

namespace velmora {

struct TProgramManagerProbe {
  static void start(TProgramManager& m) { m._onStart(); }
  static void frame(TProgramManager& m) { m._frame(); }
  static void stop(TProgramManager& m) { m._onStop(); }
  static bool ending(const TProgramManager& m) { return m._shutdown; }
};

namespace testsupport {

// The program from its start (settings, hook, display, first screen) to its stop.
class GameRun {
 public:
  explicit GameRun(std::shared_ptr<TView> first) {
    platform::testing::ResetHooks();
    platform::testing::ResetInput();
    platform::testing::UseManualClock(true, 100000);
    TProgramSettings::startview = std::move(first);
    TProgramManagerProbe::start(manager_);
  }
  ~GameRun() {
    TProgramManagerProbe::stop(manager_);
    TProgramSettings::startview.reset();
    platform::testing::UseManualClock(false);
    platform::testing::ResetHooks();
    platform::testing::ResetInput();
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // Lets ms pass, then runs one frame: pending events, processing, drawing, presenting.
  void frame(int ms = 25) {
    platform::testing::AdvanceClock(ms);
    TProgramManagerProbe::frame(manager_);
    ++frames_;
  }
  void frames(int count, int ms = 25) {
    for (int i = 0; i < count; ++i) frame(ms);
  }
  // True once the program was asked to end: no further frame would start.
  bool ending() const { return TProgramManagerProbe::ending(manager_); }
  int framesRun() const { return frames_; }
  const std::shared_ptr<TView>& view() const { return manager_.currentView(); }
  template <class V>
  V* viewAs() const {
    return dynamic_cast<V*>(view().get());
  }

 private:
  TProgramManager manager_;
  int frames_ = 0;
};

// A scratch copy of the run folder's res/ (pictures, settings, level list) to run the game in:
// the working folder while it lives. Levels and progress start empty.
class GameFolder {
 public:
  GameFolder() : home_(std::filesystem::current_path()) {
    std::filesystem::copy(home_ / "res", dir_.path() / "res",
                          std::filesystem::copy_options::recursive);
    std::filesystem::current_path(dir_.path());
    TLevelEntry::list.Clear();
    TLevelScore::levelscores.Clear();
  }
  ~GameFolder() {
    std::filesystem::current_path(home_);
    TLevelEntry::list.Clear();
    TLevelScore::levelscores.Clear();
  }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  void write(const std::string& name, const std::string& bytes) { writeFile(dir_.file(name), bytes); }
  std::string read(const std::string& name) const { return readFile(dir_.file(name)); }
  std::string file(const std::string& name) const { return dir_.file(name); }

 private:
  std::filesystem::path home_;
  TempDir dir_;
};

}  // namespace testsupport
}  // namespace velmora
