// The input that changes the screen belongs to the screen it leaves. A player's gesture goes on
// after the switch: SDL counts quick clicks on one spot as one run (the second press of a
// double-click comes 16 to 250 ms after the first, frames later), and a key is held for a moment
// while the other hand may already click. So the rest of the run of the click that changed the
// screen, and every click while the key or button that changed it is still held, do nothing on
// the new screen, and neither do their releases. Any other input acts as usual, from the new
// screen's first frame on.
#pragma once
#include <array>

#include "platform/events.h"

namespace velmora {

class TSwitchGesture {
 public:
  // The screen changed while `cause` was handled (a key press, or a button's press or release);
  // nullptr when the change came from a screen's own frame, which ends any earlier gesture.
  void screenChanged(const platform::Event* cause);
  // False for an event that belongs to the gesture that changed the screen: it must reach
  // neither the new screen nor the polled input.
  bool passes(const platform::Event& event);

 private:
  static constexpr int BUTTONS = 8;
  static bool isButton(int button) { return button > 0 && button < BUTTONS; }

  int runButton_ = 0;   // the button whose run of clicks changed the screen; 0: none
  int heldKey_ = 0;     // the key that changed the screen while it is still down; 0: none
  int heldButton_ = 0;  // the button that changed the screen with its press, while still down
  std::array<bool, BUTTONS> keptPress_{};  // presses kept from the screen: their release too
};

}  // namespace velmora
