// A picture in the GUI tree, tinted by one packed colour; its size is the picture's.
#pragma once
#include <cstdint>

#include "gui/gui_object.h"
#include "platform/image.h"

namespace velmora {

class TGuiImage : public TGuiObject {
 public:
  uint32_t color = 0xFFFFFFFF;  // tint and opacity; opaque white leaves the picture unchanged
  platform::Image image;        // frame 0 is drawn

  // Takes the picture's size, then lays out as any object.
  void calculatePosition() override;
  // Draws in the blend mode that is set, then the children.
  void draw() override;
};

// Draws frame 0 of an object's picture at its corner. An object without a picture draws nothing;
// one whose picture failed to load ends the program naming the file.
void drawGuiPicture(const platform::Image& image, double x, double y);
// Takes the size of an object's picture, when it has one.
void takePictureSize(const platform::Image& image, TGuiObject& object);

}  // namespace velmora
