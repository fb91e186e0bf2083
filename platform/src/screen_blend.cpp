// Kept copies with a tint baked in, white glyph copies kept as their opacity, and filled
// rectangles, blended straight into the screen surface of SDL's software renderer with the
// arithmetic of that renderer's own alpha and light blends and fills.
// NOTE: SDL blends an untinted copy with a faster rounding than a tinted one, so a plain copy of a
// baked texel of partial opacity cannot give SDL's tinted bytes; this blend does, at the cost of
// a plain copy rather than that of SDL's per-pixel tint-and-blend loop.
#include <algorithm>
#include <cstring>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "internal.h"
#include "render_internal.h"

namespace platform::render {

namespace {

// Pixel x of row y of a 32-bit surface.
uint32_t* ScreenRow(SDL_Surface* screen, int y, int x) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(screen->pixels) +
                                     static_cast<ptrdiff_t>(y) * screen->pitch) +
         x;
}

// x / 255 rounded down, for x up to 255 * 255.
inline uint32_t Div255(uint32_t x) { return (x * 0x8081u) >> 23; }

// dst = texel + (255 - opacity) * dst / 255 per colour channel, which is what SDL's tinted blend
// computes from the premultiplied texel: an opaque texel replaces dst, a transparent one keeps it.
// SDL writes no opacity into the screen's surface (its top byte is left 0).
inline uint32_t BlendTexel(uint32_t s, uint32_t d) {
  const uint32_t k = 255 - (s >> 24);
  return (((s >> 16) & 255) + Div255(k * ((d >> 16) & 255))) << 16 |
         (((s >> 8) & 255) + Div255(k * ((d >> 8) & 255))) << 8 |
         ((s & 255) + Div255(k * (d & 255)));
}

// Where a row's texels come from: kept texels, or one texel throughout (a fill), whose unpacking
// the compiler then does once per row.
struct Texels {
  const uint32_t* src;
  uint32_t One(int i) const { return src[i]; }
#ifdef __SSE2__
  __m128i Four(int i) const { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)); }
#endif
};
struct SameTexel {
  uint32_t texel;
  uint32_t One(int) const { return texel; }
#ifdef __SSE2__
  __m128i Four(int) const { return _mm_set1_epi32(static_cast<int>(texel)); }
#endif
};

template <typename Source>
void BlendRow(Source src, uint32_t* dst, int count) {
  int i = 0;
#ifdef __SSE2__
  // Four texels at a time in 16-bit lanes, where x * 0x8081 >> 23 is x / 255 rounded down.
  const __m128i zero = _mm_setzero_si128(), div255 = _mm_set1_epi16(static_cast<short>(0x8081));
  const __m128i full = _mm_set1_epi32(255), colour = _mm_set1_epi32(0xFFFFFF);
  for (; i + 4 <= count; i += 4) {
    const __m128i s = src.Four(i);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    __m128i k = _mm_sub_epi32(full, _mm_srli_epi32(s, 24));
    k = _mm_or_si128(k, _mm_slli_epi32(k, 16));
    __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(k, k));
    __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(k, k));
    low = _mm_srli_epi16(_mm_mulhi_epu16(low, div255), 7);
    high = _mm_srli_epi16(_mm_mulhi_epu16(high, div255), 7);
    const __m128i sum = _mm_add_epi8(_mm_packus_epi16(low, high), s);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(sum, colour));
  }
#endif
  for (; i < count; ++i) dst[i] = BlendTexel(src.One(i), dst[i]);
}

// dst + texel per colour channel, at most 255: SDL's light blend of an opaque texel.
template <typename Source>
void AddRow(Source src, uint32_t* dst, int count) {
  int i = 0;
#ifdef __SSE2__
  const __m128i colour = _mm_set1_epi32(0xFFFFFF);
  for (; i + 4 <= count; i += 4) {
    const __m128i s = src.Four(i);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i sum = _mm_and_si128(_mm_adds_epu8(s, d), colour);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), sum);
  }
#endif
  for (; i < count; ++i) {
    const uint32_t s = src.One(i), d = dst[i];
    const uint32_t red = std::min(((s >> 16) & 255) + ((d >> 16) & 255), 255u);
    const uint32_t green = std::min(((s >> 8) & 255) + ((d >> 8) & 255), 255u);
    const uint32_t blue = std::min((s & 255) + (d & 255), 255u);
    dst[i] = red << 16 | green << 8 | blue;
  }
}

// dst = colour throughout: an opaque fill. (std::fill_n is not vectorised at -O2.)
void FillRow(uint32_t colour, uint32_t* dst, int count) {
  int i = 0;
#ifdef __SSE2__
  const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
  for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), four);
#endif
  for (; i < count; ++i) dst[i] = colour;
}

// SDL's blend of a plain (untinted) copy of white pixels of opacity a, per byte of the screen's
// pixel: (255 * a >> 8) + (d * (255 - a) >> 8), its top byte included; an opaque pixel is copied
// as it is (white, top byte 255) and a transparent one leaves d.
inline uint32_t WhiteTexel(uint32_t a, uint32_t d) {
  if (a == 0) return d;
  if (a == 255) return 0xFFFFFFFFu;
  const uint32_t s = 255 * a >> 8, k = 255 - a;
  return (s + ((d >> 24) * k >> 8)) << 24 | (s + (((d >> 16) & 255) * k >> 8)) << 16 |
         (s + (((d >> 8) & 255) * k >> 8)) << 8 | (s + ((d & 255) * k >> 8));
}

void WhiteRow(const uint8_t* opacity, uint32_t* dst, int count) {
  int i = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  for (; i + 4 <= count; i += 4) {
    uint32_t four;
    std::memcpy(&four, opacity + i, sizeof four);
    if (four == 0) continue;
    // Each opacity in all four bytes of its pixel, then in 16-bit lanes.
    __m128i a = _mm_cvtsi32_si128(static_cast<int>(four));
    a = _mm_unpacklo_epi8(a, a);
    a = _mm_unpacklo_epi16(a, a);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i aLow = _mm_unpacklo_epi8(a, zero), aHigh = _mm_unpackhi_epi8(a, zero);
    const __m128i sLow = _mm_srli_epi16(_mm_mullo_epi16(aLow, full), 8);
    const __m128i sHigh = _mm_srli_epi16(_mm_mullo_epi16(aHigh, full), 8);
    const __m128i dLow = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, aLow));
    const __m128i dHigh = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, aHigh));
    const __m128i blended = _mm_packus_epi16(_mm_add_epi16(sLow, _mm_srli_epi16(dLow, 8)),
                                             _mm_add_epi16(sHigh, _mm_srli_epi16(dHigh, 8)));
    const __m128i none = _mm_cmpeq_epi8(a, zero), opaque = _mm_cmpeq_epi8(a, _mm_set1_epi8(-1));
    const __m128i kept = _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, blended));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_or_si128(kept, opaque));
  }
#endif
  for (; i < count; ++i) dst[i] = WhiteTexel(opacity[i], dst[i]);
}

// Whether SDL blends a plain copy of white pixels into the screen's format as WhiteTexel does
// (its blitter for that differs between its versions and processors): tried once per run on a
// row of every opacity over rows of every byte value.
bool SdlBlendsWhiteAsWhiteTexel() {
  static const bool same = [] {
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 256, 4, 32, SDL_PIXELFORMAT_RGB888);
    bool alike = src && dst && !SDL_MUSTLOCK(src) && !SDL_MUSTLOCK(dst) &&
                 SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND) == 0;
    std::vector<uint8_t> opacity(256);
    std::vector<uint32_t> mine(256 * 4);
    for (int i = 0; alike && i < 256; ++i) {
      opacity[i] = static_cast<uint8_t>(i);
      static_cast<uint32_t*>(src->pixels)[i] = uint32_t(i) << 24 | 0xFFFFFFu;
      for (int row = 0; row < 4; ++row) {
        const uint32_t v = static_cast<uint32_t>((i * (row + 1) * 37 + row * 91) & 255);
        mine[row * 256 + i] = v << 24 | (255 - v) << 16 | (v ^ 0x5A) << 8 | ((v * 3) & 255);
        ScreenRow(dst, row, 0)[i] = mine[row * 256 + i];
      }
    }
    for (int row = 0; alike && row < 4; ++row) {
      SDL_Rect at{0, row, 256, 1};
      alike = SDL_BlitSurface(src, nullptr, dst, &at) == 0;
      WhiteRow(opacity.data(), mine.data() + row * 256, 256);
      alike = alike && std::memcmp(mine.data() + row * 256, ScreenRow(dst, row, 0), 1024) == 0;
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    return alike;
  }();
  return same;
}

// The screen surface r draws into, where kept texels can be blended into it as SDL would blend
// them, and SDL's viewport; nullptr elsewhere.
SDL_Surface* Screen(SDL_Renderer* r, SDL_Rect& view) {
  SDL_Window* window = internal::Window();
  if (!window || !IsSoftwareRenderer(r) || SDL_GetRenderTarget(r)) return nullptr;
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(r, &scaleX, &scaleY);
  SDL_RenderGetViewport(r, &view);
  if (scaleX != 1 || scaleY != 1 || view.x != 0 || view.y != 0) return nullptr;
  SDL_Surface* screen = SDL_GetWindowSurface(window);
  if (!screen || screen->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(screen)) {
    return nullptr;
  }
  return screen;
}

}  // namespace

bool CanBlendOntoScreen(SDL_Renderer* r) {
  SDL_Rect view;
  return Screen(r, view) != nullptr;
}

// The screen surface r draws into with what SDL has queued drawn, and the rectangle SDL clips
// to; nullptr where there is none to blend into.
SDL_Surface* FlushedScreen(SDL_Renderer* r, SDL_Rect& clip) {
  // What SDL has queued lands first (flushing early changes nothing that is seen).
  SDL_Rect view;
  SDL_Surface* screen = SDL_RenderFlush(r) == 0 ? Screen(r, view) : nullptr;
  if (!screen) return nullptr;
  clip = SDL_Rect{0, 0, std::min(view.w, screen->w), std::min(view.h, screen->h)};
  if (SDL_RenderIsClipEnabled(r)) {
    SDL_Rect set;
    SDL_RenderGetClipRect(r, &set);
    if (!SDL_IntersectRect(&clip, &set, &clip)) clip = SDL_Rect{0, 0, 0, 0};
  }
  return screen;
}

namespace {

// For each row of a w x h block placed at (x, y) that lands inside the clip: row(first, screen,
// count), with `first` the index in the block of its first pixel on screen and `screen` where
// that pixel goes. False where the screen cannot be had.
template <class Row>
bool EachRowOnScreen(SDL_Renderer* r, int x, int y, int w, int h, Row row) {
  SDL_Rect clip;
  SDL_Surface* screen = FlushedScreen(r, clip);
  if (!screen) return false;
  const SDL_Rect place{x, y, w, h};
  SDL_Rect drawn;
  if (!SDL_IntersectRect(&place, &clip, &drawn)) return true;
  for (int line = drawn.y; line < drawn.y + drawn.h; ++line) {
    row(static_cast<size_t>(line - y) * w + (drawn.x - x), ScreenRow(screen, line, drawn.x),
        drawn.w);
  }
  return true;
}

}  // namespace

bool BlendOntoScreen(SDL_Renderer* r, const uint32_t* texels, int w, int h, int x, int y,
                     bool add) {
  return EachRowOnScreen(r, x, y, w, h, [&](size_t first, uint32_t* dst, int count) {
    const Texels src{texels + first};
    add ? AddRow(src, dst, count) : BlendRow(src, dst, count);
  });
}

bool WhiteOntoScreen(SDL_Renderer* r, const uint8_t* opacity, int w, int h, int x, int y) {
  if (!SdlBlendsWhiteAsWhiteTexel()) return false;
  return EachRowOnScreen(r, x, y, w, h, [&](size_t first, uint32_t* dst, int count) {
    WhiteRow(opacity + first, dst, count);
  });
}

bool FillOntoScreen(SDL_Renderer* r, const SDL_Rect* rects, int count, SDL_Color colour,
                    bool add) {
  SDL_Rect clip;
  SDL_Surface* screen = FlushedScreen(r, clip);
  if (!screen) return false;
  // NOTE: SDL premultiplies a fill's colour by its opacity, then blends it as a texel.
  const uint32_t a = colour.a;
  const uint32_t texel = (add ? 255u : a) << 24 | uint32_t{colour.r} * a / 255 << 16 |
                         uint32_t{colour.g} * a / 255 << 8 | uint32_t{colour.b} * a / 255;
  const SameTexel src{texel};
  for (int i = 0; i < count; ++i) {
    SDL_Rect drawn;
    if (!SDL_IntersectRect(&rects[i], &clip, &drawn)) continue;
    for (int y = drawn.y; y < drawn.y + drawn.h; ++y) {
      uint32_t* dst = ScreenRow(screen, y, drawn.x);
      if (!add && a == 255) {
        // An opaque fill replaces what is there: the blend's colour, stored through the cache
        // (SDL's own fill streams past it, and the next blend then reads the screen from memory).
        FillRow(texel & 0xFFFFFF, dst, drawn.w);
      } else {
        add ? AddRow(src, dst, drawn.w) : BlendRow(src, dst, drawn.w);
      }
    }
  }
  return true;
}

}  // namespace platform::render
