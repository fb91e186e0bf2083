// The text box: word wrap once per Settext, drawing of the stored lines.
#include "gui/gui_textbox.h"

#include "framework/color_helpers.h"
#include "platform/draw.h"
#include "platform/font.h"

namespace velmora {

namespace {

constexpr char SPACE = ' ';
constexpr char LINEFEED = '\n';

double widthOf(const std::string& rest, size_t length) {
  return platform::TextWidth(rest.substr(0, length));
}

}  // namespace

const std::string& TGuiTextbox::Gettext() const { return text; }

void TGuiTextbox::Settext(const std::string& newText) {
  text = newText;
  lineheight = static_cast<int>(platform::TextHeight(text));
  recalcText();
}

void TGuiTextbox::recalcText() {
  if (!text.empty() && width <= widthOf(text, 1)) return;
  textlines.clear();
  std::string rest = text;
  int n = 0;
  while (!rest.empty() && lineheight * (n + 1) < height) {
    const size_t length = nextLineLength(rest);
    textlines.push_back(rest.substr(0, length));
    rest.erase(0, length);
    ++n;
  }
  // Whatever is left when the box is full is not shown.
}

size_t TGuiTextbox::nextLineLength(const std::string& rest) const {
  const double w = width;
  size_t i = 0, lastBreak = 0;
  std::string cur;
  while (platform::TextWidth(cur) < w) {
    lastBreak = i;
    while (i < rest.size() && rest[i] != SPACE && rest[i] != LINEFEED) ++i;
    if (i >= rest.size()) break;
    if (rest[i] == LINEFEED) {
      ++i;  // the line feed ends the line and stays on it
      break;
    }
    cur = rest.substr(0, i);  // the words before this space
    ++i;                      // the space belongs to the line
    // A space that ends the text ends the line too; scanning on from it would never end.
    if (i >= rest.size()) break;
  }
  // The width with the last word's trailing space decides; too wide gives that word back.
  if (widthOf(rest, i) > w) i = lastBreak;
  if (i == 0) {
    // A first word wider than the box: break it at the last character that still fits, so it
    // shows instead of vanishing one character per empty line.
    i = 1;
    while (i < rest.size() && widthOf(rest, i + 1) <= w) ++i;
  }
  return i;
}

void TGuiTextbox::draw() {
  if (preDraw()) return;
  platform::SetBlend(platform::ALPHABLEND);
  if (drawrectbox) {
    setIntColor(rectboxcolor);
    platform::DrawRect(X, Y, width, height);
  }
  for (size_t k = 0; k < textlines.size(); ++k) {
    const std::string& line = textlines[k];
    const float x = static_cast<float>(X + (width - platform::TextWidth(line)) * textGravityHorizontal);
    const float y = static_cast<float>(Y + static_cast<double>(k) * lineheight);
    if (textshadow) {
      setIntColor(textshadowcolor);
      platform::DrawText(line, x + 1, y + 1);
    }
    setIntColor(textcolor);
    platform::DrawText(line, x, y);
  }
  // Later drawing starts from plain white again.
  platform::SetAlpha(1);
  platform::SetColor(255, 255, 255);
  TGuiObject::draw();
}

}  // namespace velmora
