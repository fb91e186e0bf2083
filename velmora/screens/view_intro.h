// The first screen: the logo on white, fading in from white and out to white again, then the
// level selection. A key press or a mouse click cuts it short with a quick fade-out.
#pragma once
#include <memory>

#include "framework/view.h"
#include "gui/view_fade_effect.h"
#include "platform/image.h"

namespace velmora {

class ViewIntro : public TView {
 public:
  bool shutdown = false;  // the closing fade-out has begun
  std::unique_ptr<TViewFadeEffect> fadeeffect;
  platform::Image logo;  // handle at its centre

  void onStart() override;
  void onStop() override;
  platform::Event* onEvent(int id, platform::Event* event, void* context) override;
  void onProcess(double dt) override;
  void onDraw() override;
};

}  // namespace velmora
