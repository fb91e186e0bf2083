// The root object of a screen's GUI tree.
#include "gui/gui_dummy_box.h"

#include "framework/program_settings.h"

namespace velmora {

TGuiDummyBox::TGuiDummyBox() { setSize(TProgramSettings::GFX_WIDTH, TProgramSettings::GFX_HEIGHT); }

}  // namespace velmora
