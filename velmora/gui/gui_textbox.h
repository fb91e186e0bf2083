// A GUI object that shows a text broken into lines that fit its width, as many lines as fit its
// height, optionally on a filled rectangle, with a drop shadow and a horizontal alignment. Line
// feeds force a break. The text is wrapped once, when it is set.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gui/gui_object.h"

namespace velmora {

class TGuiTextbox : public TGuiObject {
 public:
  std::string text;
  std::vector<std::string> textlines;  // the wrapped lines, top to bottom
  int lineheight = 0;                  // set from the font by Settext
  uint32_t textcolor = 0xFFFFFFFF;
  bool textshadow = true;
  uint32_t textshadowcolor = 0x88000000;
  float textGravityHorizontal = 0;  // 0 left, 0.5 centred, 1 right
  bool drawrectbox = false;
  uint32_t rectboxcolor = 0xFF000000;

  // Box, shadows and lines, then the children.
  void draw() override;

  const std::string& Gettext() const;
  // Stores the text and wraps it to the box's current size; a later resize does not re-wrap.
  void Settext(const std::string& newText);
  // Fills textlines from text, width and height. A box not wider than the text's first
  // character keeps the lines it had.
  void recalcText();

 private:
  // Length of the next line cut from the front of rest (at least 1 for a non-empty rest).
  size_t nextLineLength(const std::string& rest) const;
};

}  // namespace velmora
