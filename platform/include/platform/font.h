// Fonts and text. Text is a std::string of 8-bit code units (codes 0..255, one byte a character).
// Image fonts are TrueType files rendered at a pixel size; the built-in font is an 8 x 16 bitmap
// font: codes 32..127 are 8 units wide, every other code is 0 wide and draws nothing, and every
// text (the empty one included) is 16 units high.
#pragma once
#include <memory>
#include <string>

namespace platform {

struct FontData;  // private to the platform

enum FontStyle : int { BOLDFONT = 1, ITALICFONT = 2, SMOOTHFONT = 4 };

// Shared handle to an image font. A null font stands for the built-in font.
class Font {
 public:
  Font() = default;
  explicit operator bool() const;
  int Size() const;
  const std::string& Path() const;
  const std::string& Error() const;
  std::shared_ptr<FontData> data;
  std::string path, error;
};

// Load a TrueType font at `size` pixels; tests false when the file is missing or not a font.
Font LoadImageFont(const std::string& path, int size, int style = SMOOTHFONT);

// Make `font` the current font; a null font selects the built-in font.
void SetImageFont(const Font& font);
Font GetImageFont();

// Draw text with its top-left at (x, y) minus the shape/text handle, in the drawing state.
void DrawText(const std::string& text, double x, double y);

// Unscaled size of `text` in the current font.
double TextWidth(const std::string& text);
double TextHeight(const std::string& text);

}  // namespace platform
