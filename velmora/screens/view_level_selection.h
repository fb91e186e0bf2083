// The screen between levels: the game's logo, one button per entry of the level list (grey and
// inert while the level before it has no saved score) and a leave button. Leaving, or Escape,
// goes to the credits.
#pragma once
#include <memory>

#include "framework/view.h"
#include "gui/gui_object.h"
#include "gui/view_fade_effect.h"
#include "platform/image.h"

namespace velmora {

class TLevelEntry;

class ViewLevelSelection : public TView {
 public:
  // Levels stand in columns of this many buttons.
  static constexpr int LEVELS_PER_COLUMN = 6;
  static constexpr uint32_t LOCKED_CAPTION_COLOR = 0xFF888888;

  std::shared_ptr<TGuiObject> gui;  // a TGuiDummyBox
  std::unique_ptr<TViewFadeEffect> fadeeffect;
  platform::Image logo;  // handle at its centre

  void onStart() override;
  platform::Event* onEvent(int id, platform::Event* event, void* context) override;
  void onProcess(double dt) override;
  void onDraw() override;

  // What a click on an open level's button does: the one place where the chosen level starts
  // (a new game screen for the entry's file and id).
  virtual void startLevel(const TLevelEntry& entry);
};

}  // namespace velmora
