// The built-in 8 x 16 bitmap font: codes 32..127, 8 units wide each; every other code is 0 wide and
// draws nothing. The bitmap is generated at build time (tools/builtin_font_gen.cpp).
#include "builtin_font_data.h"
#include "font_internal.h"

namespace platform::render {

namespace {

void Fill(FontData* f) {
  constexpr int kColumns = 16, kCount = builtin_font::kLast - builtin_font::kFirst + 1;
  constexpr int kCellW = builtin_font::kWidth + 1, kCellH = builtin_font::kHeight + 1;  // 1 px gap
  f->atlas.width = kColumns * kCellW;
  f->atlas.height = ((kCount + kColumns - 1) / kColumns) * kCellH;
  f->atlas.argb.assign(static_cast<size_t>(f->atlas.width) * f->atlas.height, 0u);
  f->atlas.linear = false;
  f->atlas.MarkAsGlyphAtlas();
  for (int i = 0; i < kCount; ++i) {
    const int ax = (i % kColumns) * kCellW, ay = (i / kColumns) * kCellH;
    for (int y = 0; y < builtin_font::kHeight; ++y) {
      for (int x = 0; x < builtin_font::kWidth; ++x) {
        if (builtin_font::kBits[i][y] & (0x80 >> x)) {
          f->atlas.argb[static_cast<size_t>(ay + y) * f->atlas.width + ax + x] = 0xFFFFFFFFu;
        }
      }
    }
    Glyph& g = f->glyphs[builtin_font::kFirst + i];
    g.src = SDL_Rect{ax, ay, builtin_font::kWidth, builtin_font::kHeight};
    g.advance = builtin_font::kWidth;
  }
  f->size = builtin_font::kHeight;
  f->lineHeight = builtin_font::kHeight;
}

}  // namespace

FontData& BuiltinFont() {
  static FontData font;
  static const bool filled = (Fill(&font), true);
  (void)filled;
  return font;
}

}  // namespace platform::render
