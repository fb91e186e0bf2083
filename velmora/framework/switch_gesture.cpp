// What of the player's input still belongs to the gesture that changed the screen.
#include "framework/switch_gesture.h"

namespace velmora {

void TSwitchGesture::screenChanged(const platform::Event* cause) {
  runButton_ = heldKey_ = heldButton_ = 0;
  if (cause == nullptr) return;
  switch (cause->id) {
    case platform::EVENT_MOUSEDOWN:
      runButton_ = heldButton_ = cause->data;
      break;
    case platform::EVENT_MOUSEUP:
      runButton_ = cause->data;
      break;
    case platform::EVENT_KEYDOWN:
      heldKey_ = cause->data;
      break;
    default:
      break;
  }
}

bool TSwitchGesture::passes(const platform::Event& event) {
  switch (event.id) {
    case platform::EVENT_MOUSEDOWN: {
      if (event.data == heldButton_) heldButton_ = 0;  // pressed again: it was let go unseen
      bool gesture = heldKey_ != 0 || heldButton_ != 0;
      if (runButton_ != 0 && event.data == runButton_) {
        if (event.clicks > 1) {
          gesture = true;
        } else {
          runButton_ = 0;  // a click of its own: the run is over
        }
      }
      // A release lost after a kept press must not take the next press's release with it.
      if (isButton(event.data)) keptPress_[static_cast<size_t>(event.data)] = gesture;
      return !gesture;
    }
    case platform::EVENT_MOUSEUP:
      if (event.data == heldButton_) heldButton_ = 0;
      if (isButton(event.data) && keptPress_[static_cast<size_t>(event.data)]) {
        keptPress_[static_cast<size_t>(event.data)] = false;
        return false;
      }
      return true;
    case platform::EVENT_KEYDOWN:  // pressed again: it was let go unseen
    case platform::EVENT_KEYUP:
      if (event.data == heldKey_) heldKey_ = 0;
      return true;
    default:
      return true;
  }
}

}  // namespace velmora
