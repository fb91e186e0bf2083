// Drawing of picture buttons.
#include "gui/gui_image_button.h"

#include "framework/color_helpers.h"
#include "gui/gui_image.h"
#include "platform/draw.h"
#include "platform/font.h"

namespace velmora {

void TGuiImageButton::calculatePosition() {
  takePictureSize(image, *this);
  TGuiObject::calculatePosition();
}

void TGuiImageButton::draw() {
  if (preDraw()) return;
  platform::SetBlend(platform::ALPHABLEND);
  platform::SetAlpha(1);
  // The hover tint comes from state_mouseOver as last updated by preDraw.
  const uint32_t tint = state_mouseOver ? imageColorMouseOver : imageColor;
  setIntColor(tint);
  drawGuiPicture(image, X, Y);
  // The hover light draws the same picture a second time in additive blending at
  // imageLightMouseOver opacity, then restores opaque alpha blending.
  if (state_mouseOver && imageLightMouseOver > 0) {
    platform::SetBlend(platform::LIGHTBLEND);
    platform::SetAlpha(imageLightMouseOver);
    drawGuiPicture(image, X, Y);
    platform::SetAlpha(1);
    platform::SetBlend(platform::ALPHABLEND);
  }
  if (!buttontext.empty()) {
    // Centred in single precision, as the caption has always been placed.
    const float tx = static_cast<float>(X + (width - platform::TextWidth(buttontext)) * 0.5);
    const float ty = static_cast<float>(Y + (height - platform::TextHeight(buttontext)) * 0.5);
    // The shadow is drawn first, one unit down and right in half-opaque black, so the caption
    // covers it.
    if (buttonTextShadow) {
      platform::SetColor(0, 0, 0);
      platform::SetAlpha(0.5);
      platform::SetBlend(platform::ALPHABLEND);
      platform::DrawText(buttontext, tx + 1, ty + 1);
    }
    platform::SetAlpha(1);
    platform::SetBlend(platform::ALPHABLEND);
    // The caption colour is set only after the shadow, which had changed the colour to black.
    setIntColor(state_mouseOver ? buttonTextColorMouseOver : buttonTextColor);
    platform::DrawText(buttontext, tx, ty);
  }
  // Later drawing starts from plain white again.
  platform::SetAlpha(1);
  platform::SetColor(255, 255, 255);
  TGuiObject::draw();
}

}  // namespace velmora
