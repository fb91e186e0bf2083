// Shared between font.cpp and builtin_font.cpp: a font is a glyph atlas plus per-code metrics.
#pragma once
#include "render_internal.h"

namespace platform {

struct Glyph {
  SDL_Rect src{0, 0, 0, 0};  // in the atlas; w == 0: nothing drawn
  int left = 0, top = 0;     // bitmap offset from the pen, top measured down from the text top
  int advance = 0;
};

struct FontData {
  render::Picture atlas;  // white glyphs, coverage as alpha
  Glyph glyphs[256];      // by code (Latin-1)
  int size = 0;
  int lineHeight = 0;
  // The least `left` of any glyph that draws, and whether no glyph moves the pen back: past the
  // screen's right edge by that much, the rest of a text draws nothing there.
  int leastLeft = 0;
  bool penOnlyForward = true;
};

namespace render {
// The built-in 8 x 16 font, made on first use from the generated bitmap.
FontData& BuiltinFont();
}  // namespace render

}  // namespace platform
