// An invisible object covering the whole 800 x 600 virtual screen: the root of a screen's GUI.
#pragma once
#include "gui/gui_object.h"

namespace velmora {

class TGuiDummyBox : public TGuiObject {
 public:
  TGuiDummyBox();
};

}  // namespace velmora
