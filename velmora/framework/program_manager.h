// The program manager: owns the frame loop, the event hook, the virtual display and the screen
// now shown. Exactly one exists while the program runs.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "framework/graphics_manager.h"
#include "framework/switch_gesture.h"
#include "framework/view.h"
#include "platform/events.h"

namespace velmora {

class TProgramManager {
 public:
  // The instance; nullptr before construction and once Main has stopped.
  static TProgramManager* programManager;

  TProgramManager();
  ~TProgramManager();
  TProgramManager(const TProgramManager&) = delete;
  TProgramManager& operator=(const TProgramManager&) = delete;

  static TProgramManager* getInstance();

  // Start, frame loop until shutdown, stop.
  void Main();
  // The current frame runs to its end; no further frame starts.
  void shutdown();
  // Switch screens: new.onCreate, old.onStop, old.onDestroy, new.onStart, then flush the input.
  // Screens call it from their own onEvent or onProcess: the old screen is kept alive until the
  // frame ends, so it can safely return into its own code.
  void _setCurrentView(std::shared_ptr<TView> newView);

  const std::shared_ptr<TView>& currentView() const { return _currentView; }
  const TGraphicsManager* graphicsManager() const { return _graphicsManager.get(); }
  double timeDt() const { return _TimeDt; }

 private:
  // The event hook: keeps the rest of the gesture that changed the screen from the new one,
  // converts mouse positions to the virtual screen, handles the application events and the End
  // key, and hands every event to the current screen.
  static platform::Event* _EventHook(int id, platform::Event* event, void* context);
  void _calcTime();
  void _onStart();
  // One frame: events, time, the screen's processing and drawing, presenting.
  void _frame();
  void _onStop();

  // Tests run the program frame by frame through the same steps as Main.
  friend struct TProgramManagerProbe;

  double _TimeCurrent = 0;
  double _TimeLastProcess = 0;
  double _TimeDt = 0;
  bool _shutdown = false;
  std::shared_ptr<TView> _currentView;
  std::unique_ptr<TGraphicsManager> _graphicsManager;
  std::vector<std::shared_ptr<TView>> retiredViews_;  // switched away from during this frame
  std::optional<platform::Event> inputInHand_;  // the key or button event being handled
  TSwitchGesture switchGesture_;
};

}  // namespace velmora
