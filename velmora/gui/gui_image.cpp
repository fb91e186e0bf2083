// Pictures in the GUI tree.
#include "gui/gui_image.h"

#include "framework/color_helpers.h"
#include "platform/draw.h"

namespace velmora {

void drawGuiPicture(const platform::Image& image, double x, double y) {
  // An image with neither a loaded picture nor a path draws nothing; one with a path is still
  // handed to the platform drawing call.
  if (image || !image.Path().empty()) platform::DrawImage(image, x, y, 0);
}

void takePictureSize(const platform::Image& image, TGuiObject& object) {
  // Without a picture the object keeps the size it had, such as one from setSize.
  if (!image) return;
  object.width = platform::ImageWidth(image);
  object.height = platform::ImageHeight(image);
}

void TGuiImage::calculatePosition() {
  takePictureSize(image, *this);
  TGuiObject::calculatePosition();
}

void TGuiImage::draw() {
  // preDraw has laid out the object and updated its mouse-over before X and Y are used.
  if (preDraw()) return;
  setIntColor(color);
  drawGuiPicture(image, X, Y);
  // Later drawing starts from plain white again.
  platform::SetAlpha(1);
  platform::SetColor(255, 255, 255);
  TGuiObject::draw();
}

}  // namespace velmora
