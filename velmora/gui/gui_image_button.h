// A button drawn as a picture: a tint that changes under the cursor, an additive copy of the
// picture as hover light, and a centred caption with a drop shadow in the built-in font.
#pragma once
#include <cstdint>
#include <string>

#include "gui/gui_abstract_button.h"
#include "platform/image.h"

namespace velmora {

class TGuiImageButton : public TGuiAbstractButton {
 public:
  platform::Image image;
  uint32_t imageColor = 0xFFFFFFFF;           // tint when the cursor is not over it
  uint32_t imageColorMouseOver = 0xFFFFFFFF;  // tint when it is
  float imageLightMouseOver = 0.5f;           // opacity of the hover light; 0 or less: none
  std::string buttontext;                     // caption; empty: none
  uint32_t buttonTextColor = 0xFFFFFFFF;
  uint32_t buttonTextColorMouseOver = 0xFFFFFFFF;
  bool buttonTextShadow = true;

  // Takes the picture's size, then lays out as any object.
  void calculatePosition() override;
  void draw() override;
};

}  // namespace velmora
