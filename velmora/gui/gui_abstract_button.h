// Press, release and click of a button, and the integer and object that its events carry.
// Any mouse button counts. A press or release over the button is consumed, so neither later
// objects nor the polled input see it.
#pragma once
#include <memory>

#include "gui/gui_object.h"

namespace velmora {

class TGuiAbstractButton : public TGuiObject {
 public:
  bool state_pressedDown = false;  // pressed over it and not yet released
  int data = 0;                    // carried by every event of the button
  std::shared_ptr<void> extra;     // carried by every event (event.extra points at it)

  void process() override;
  platform::Event* onEvent(int id, platform::Event* event, void* context) override;
  // Also releases, without a click, a pressed button that the cursor has left.
  void _updateMouseOver() override;
  void onMouseOver() override;
  void onMouseLeft() override;

  void setData(int value);
  int getData() const;
  void onButtonClicked();
  void onButtonPressed();
  void onButtonReleased();

 private:
  void emitButtonEvent(int id);
};

}  // namespace velmora
