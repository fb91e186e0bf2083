// Base of every screen. The program manager calls these in a fixed life-cycle order; screens
// change only through TProgramManager::_setCurrentView.
#pragma once
#include "platform/events.h"

namespace velmora {

class TView {
 public:
  virtual ~TView() = default;

  virtual void onCreate() {}
  virtual void onStart() {}
  virtual void onPause() {}
  virtual void onResume() {}
  virtual void onStop() {}
  virtual void onDestroy() {}
  // Return the event (possibly changed) to pass it on along the hook chain, or nullptr to
  // consume it: a consumed event is never recorded by the polled input.
  virtual platform::Event* onEvent(int /*id*/, platform::Event* event, void* /*context*/) {
    return event;
  }
  // dt: frame time in milliseconds, at most 25.
  virtual void onProcess(double /*dt*/) {}
  virtual void onDraw() {}
};

}  // namespace velmora
