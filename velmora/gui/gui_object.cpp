// The five GUI user events, allocated when the program starts.
#include "gui/gui_object.h"

#include "platform/events.h"

namespace velmora {

int TGuiObject::EVENT_BUTTONPRESSED = 0;
int TGuiObject::EVENT_BUTTONRELEASED = 0;
int TGuiObject::EVENT_BUTTONCLICKED = 0;
int TGuiObject::EVENT_MOUSEOVER = 0;
int TGuiObject::EVENT_MOUSELEFT = 0;

void TGuiObject::_onProgramStart() {
  // The descriptions stay as they always were, unclosed parentheses included.
  EVENT_BUTTONPRESSED =
      platform::AllocUserEventId("A button of the gui got pressed (mouse over and mouse down");
  EVENT_BUTTONRELEASED = platform::AllocUserEventId(
      "A button of the gui got released (mouse over and mouse down, then mouse up or mouse not "
      "over");
  EVENT_BUTTONCLICKED = platform::AllocUserEventId(
      "A button of the gui got clicked (mouse over and mouse down, then mouse over and mouse up");
  EVENT_MOUSEOVER = platform::AllocUserEventId("The cursor was moved above this object");
  EVENT_MOUSELEFT = platform::AllocUserEventId("The cursor left this object");
}

}  // namespace velmora
