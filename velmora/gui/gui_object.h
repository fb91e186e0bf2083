// GUI objects talk to the screens through five user events, allocated once at program start.
#pragma once

namespace velmora {

class TGuiObject {
 public:
  static int EVENT_BUTTONPRESSED;
  static int EVENT_BUTTONRELEASED;
  static int EVENT_BUTTONCLICKED;
  static int EVENT_MOUSEOVER;
  static int EVENT_MOUSELEFT;

  // Allocates the five event ids; called by the program manager before any GUI object exists.
  static void _onProgramStart();
};

}  // namespace velmora
