// Image fonts and text: TrueType files rendered with FreeType at a pixel size into one glyph
// atlas per font (codes 0..255 as Latin-1, so code = Unicode code point), and text drawn glyph by
// glyph from that atlas with the drawing state. A null font stands for the built-in font.
// Depends on FreeType, render_texture.cpp (atlas textures) and builtin_font.cpp.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "font_internal.h"
#include "internal.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/stream.h"

namespace platform {
namespace {

constexpr int kMaxSize = 1000;
constexpr int kGap = 1;  // transparent pixels between glyphs, so filtering never bleeds
// Turned text is drawn at its angle rounded to this step (degrees): at most half of it off, which
// no player sees, and a wobbling title comes back to the same few angles, so that its glyphs are
// kept turned instead of turned afresh every frame.
constexpr double kTurnStep = 0.02;

Font g_current;

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return lib;
}

std::string FreeTypeError(FT_Error e) {
  const char* text = FT_Error_String(e);
  return text ? text : "not a usable TrueType font (FreeType error " + std::to_string(e) + ")";
}

// Closes the face however loading ends.
struct FaceCloser {
  FT_Face face = nullptr;
  ~FaceCloser() {
    if (face) FT_Done_Face(face);
  }
};

struct RenderedGlyph {
  int w = 0, h = 0, left = 0, top = 0, advance = 0;
  std::vector<uint8_t> coverage;  // w * h
};

// Render `code` into `out`; false when the font has no glyph for it.
bool RenderGlyph(FT_Face face, int code, int style, RenderedGlyph& out) {
  const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
  if (index == 0) return false;
  const bool smooth = (style & SMOOTHFONT) != 0;
  if (FT_Load_Glyph(face, index, smooth ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO) != 0) {
    return false;
  }
  if (style & BOLDFONT) FT_GlyphSlot_Embolden(face->glyph);
  if (style & ITALICFONT) FT_GlyphSlot_Oblique(face->glyph);
  if (FT_Render_Glyph(face->glyph, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) {
    return false;
  }
  const FT_GlyphSlot g = face->glyph;
  const FT_Bitmap& bm = g->bitmap;
  out.advance = static_cast<int>((g->advance.x + 32) >> 6);
  out.left = g->bitmap_left;
  out.top = g->bitmap_top;
  out.w = static_cast<int>(bm.width);
  out.h = static_cast<int>(bm.rows);
  if (out.w > 4 * kMaxSize || out.h > 4 * kMaxSize) return false;
  out.coverage.assign(static_cast<size_t>(out.w) * out.h, 0);
  for (int y = 0; y < out.h; ++y) {
    const unsigned char* line = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < out.w; ++x) {
      uint8_t v = 0;
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        v = (line[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
      } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        v = static_cast<uint8_t>(line[x] * 255 / std::max(1, bm.num_grays - 1));
      }
      out.coverage[static_cast<size_t>(y) * out.w + x] = v;
    }
  }
  return true;
}

// Pack the glyphs onto shelves of an atlas and fill `font`.
void BuildAtlas(FontData& font, const std::vector<RenderedGlyph>& rendered, int ascent) {
  long long area = 0;
  int widest = 1;
  for (const RenderedGlyph& g : rendered) {
    area += static_cast<long long>(g.w + kGap) * (g.h + kGap);
    widest = std::max(widest, g.w + kGap);
  }
  int width = 64;
  while (width < 4096 && static_cast<long long>(width) * width < area * 5 / 4) width *= 2;
  width = std::max(width, widest);
  // Place row by row.
  std::vector<SDL_Point> at(rendered.size());
  int x = 0, y = 0, shelf = 0;
  for (size_t i = 0; i < rendered.size(); ++i) {
    const RenderedGlyph& g = rendered[i];
    if (g.w == 0 || g.h == 0) continue;
    if (x + g.w > width) {
      x = 0;
      y += shelf + kGap;
      shelf = 0;
    }
    at[i] = SDL_Point{x, y};
    x += g.w + kGap;
    shelf = std::max(shelf, g.h);
  }
  font.atlas.width = width;
  font.atlas.height = std::max(1, y + shelf);
  font.atlas.argb.assign(static_cast<size_t>(font.atlas.width) * font.atlas.height, 0u);
  for (size_t code = 0; code < rendered.size(); ++code) {
    const RenderedGlyph& g = rendered[code];
    Glyph& out = font.glyphs[code];
    out.advance = g.advance;
    if (g.advance < 0) font.penOnlyForward = false;
    if (g.w == 0 || g.h == 0) continue;
    out.src = SDL_Rect{at[code].x, at[code].y, g.w, g.h};
    out.left = g.left;
    out.top = ascent - g.top;
    font.leastLeft = std::min(font.leastLeft, g.left);
    for (int gy = 0; gy < g.h; ++gy) {
      uint32_t* row = font.atlas.argb.data() + static_cast<size_t>(at[code].y + gy) * width + at[code].x;
      for (int gx = 0; gx < g.w; ++gx) {
        row[gx] = (uint32_t{g.coverage[static_cast<size_t>(gy) * g.w + gx]} << 24) | 0x00FFFFFFu;
      }
    }
  }
}

const FontData& Current() { return g_current.data ? *g_current.data : render::BuiltinFont(); }

// The drawing state's rotation set to the angle turned text is drawn at for as long as it lives.
class RoundedTurn {
 public:
  RoundedTurn() : exact_(GetRotation()) { SetRotation(std::round(exact_ / kTurnStep) * kTurnStep); }
  ~RoundedTurn() { SetRotation(exact_); }
  RoundedTurn(const RoundedTurn&) = delete;
  RoundedTurn& operator=(const RoundedTurn&) = delete;

 private:
  const double exact_;
};

}  // namespace

Font::operator bool() const { return data != nullptr; }
int Font::Size() const { return data ? data->size : 0; }
const std::string& Font::Path() const { return path; }
const std::string& Font::Error() const { return error; }

Font LoadImageFont(const std::string& path, int size, int style) {
  Font font;
  font.path = MapPath(path);
  if (size <= 0 || size > kMaxSize) {
    font.error = "bad font size " + std::to_string(size);
    return font;
  }
  std::vector<uint8_t> bytes;
  if (!render::ReadFile(path, bytes, font.error)) return font;
  if (bytes.empty()) {
    font.error = "empty file";
    return font;
  }
  FT_Library lib = Library();
  if (!lib) {
    font.error = "FreeType is not available";
    return font;
  }
  FaceCloser closer;
  FT_Error e = FT_New_Memory_Face(lib, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &closer.face);
  if (e != 0) {
    closer.face = nullptr;
    font.error = FreeTypeError(e);
    return font;
  }
  FT_Face face = closer.face;
  if (!FT_IS_SCALABLE(face)) {
    font.error = "not a scalable font";
    return font;
  }
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);  // Latin-1 codes are Unicode code points
  if ((e = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size))) != 0) {
    font.error = FreeTypeError(e);
    return font;
  }
  const int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  const int descent = static_cast<int>(face->size->metrics.descender >> 6);  // negative
  std::vector<RenderedGlyph> rendered(256);
  for (int code = 0; code < 256; ++code) {
    if (!RenderGlyph(face, code, style, rendered[code])) rendered[code] = RenderedGlyph{};
  }
  auto data = std::make_shared<FontData>();
  data->size = size;
  data->lineHeight = std::max(1, ascent - descent);
  data->atlas.linear = (style & SMOOTHFONT) != 0;
  data->atlas.MarkAsGlyphAtlas();
  BuildAtlas(*data, rendered, ascent);
  font.data = std::move(data);
  return font;
}

void SetImageFont(const Font& font) { g_current = font; }
Font GetImageFont() { return g_current; }

void DrawText(const std::string& text, double x, double y) {
  if (text.empty()) return;
  FontData& f = g_current.data ? *g_current.data : render::BuiltinFont();
  SDL_Texture* t = f.atlas.Prepare();
  if (!t) return;
  SDL_Renderer* r = internal::Renderer();
  const render::DrawState& s = render::g_state;
  const double px = (x + s.ox) * s.kx, py = (y + s.oy) * s.ky;  // where the text handle lands
  const double fx = s.sx * s.kx, fy = s.sy * s.ky;
  const SDL_Rect& clip = s.clip;
  // NOTE: the pen of a long text runs far past the range of an int; glyphs wholly off the
  // viewport are skipped, and so is the rest of a text once it has left past the right edge.
  if (s.sinr == 0 && s.cosr == 1 && fx == 1 && fy == 1) {
    // The common case: whole pixels, one copy per glyph (what CopyRegion does, hoisted).
    if (!render::PixelSafe(px - s.hx) || !render::PixelSafe(py - s.hy)) return;
    const int64_t bx = static_cast<int64_t>(std::floor(px - s.hx + 0.5));
    const int64_t by = static_cast<int64_t>(std::floor(py - s.hy + 0.5));
    const int64_t right = int64_t{clip.x} + clip.w, bottom = int64_t{clip.y} + clip.h;
    int64_t pen = 0;
    for (unsigned char c : text) {
      const Glyph& g = f.glyphs[c];
      const int64_t left = bx + pen + g.left, top = by + g.top;
      if (g.src.w > 0 && left < right && left + g.src.w > clip.x && top < bottom &&
          top + g.src.h > clip.y) {
        const SDL_Rect dst{static_cast<int>(left), static_cast<int>(top), g.src.w, g.src.h};
        SDL_RenderCopy(r, t, &g.src, &dst);
      }
      pen += g.advance;
      if (f.penOnlyForward && bx + pen + f.leastLeft >= right) return;
    }
    return;
  }
  const RoundedTurn turn;
  // Turned glyphs are kept turned; unturned ones, scaled or mirrored, stay with SDL as ever.
  render::Picture* const kept = s.sinr != 0 || s.cosr != 1 ? &f.atlas : nullptr;
  double pen = 0;
  for (unsigned char c : text) {
    const Glyph& g = f.glyphs[c];
    if (g.src.w > 0) {
      // Each glyph is placed like an image whose handle is the text handle.
      const double hx = s.hx - (pen + g.left), hy = s.hy - g.top;
      // The circle around the glyph, widened by a pixel or two for smoothing and by what SDL's
      // float arithmetic may move a glyph drawn far from its handle.
      const double lx = (g.src.w / 2.0 - hx) * fx, ly = (g.src.h / 2.0 - hy) * fy;
      const double cx = px + lx * s.cosr - ly * s.sinr, cy = py + lx * s.sinr + ly * s.cosr;
      const double reach = std::hypot(g.src.w * fx, g.src.h * fy) / 2 + 2 +
                           1e-6 * (std::fabs(lx) + std::fabs(ly) + std::fabs(px) + std::fabs(py));
      // NOTE: written so that NaN goes on to CopyRegion, which draws it nowhere, as ever.
      const bool off = cx + reach < clip.x || cx - reach > clip.x + clip.w ||
                       cy + reach < clip.y || cy - reach > clip.y + clip.h;
      if (!off) render::CopyRegion(r, t, g.src, px, py, hx, hy, fx, fy, kept);
    }
    pen += g.advance;
  }
}

double TextWidth(const std::string& text) {
  const FontData& f = Current();
  // NOTE: in 64 bits, so that a text wider than an int measures its width, not a wrapped one.
  int64_t width = 0;
  for (unsigned char c : text) width += f.glyphs[c].advance;
  return static_cast<double>(width);
}

double TextHeight(const std::string& text) {
  (void)text;
  return Current().lineHeight;
}

}  // namespace platform
