// Kept copies held as their opacity alone: a copy whose every pixel that shows is white (a turned
// glyph of a font atlas) needs a quarter of the bytes so, and is drawn from its white pixels put
// back into one texture kept for the purpose.
// Rules kept: the pixels put back are exactly the copy's (a transparent pixel may come back
// white instead of black, which no blend draws), so SDL draws them as it would the copy itself.
#include <algorithm>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "render_internal.h"

namespace platform::render {

namespace {

// `count` opacities as white pixels.
void PutBackRow(const uint8_t* opacity, uint32_t* row, int count) {
  int x = 0;
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128(), white = _mm_set1_epi32(0xFFFFFF);
  for (; x + 16 <= count; x += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(opacity + x));
    // Each opacity moved to the top byte of its pixel: twice interleaved with zeros below it.
    const __m128i low = _mm_unpacklo_epi8(zero, a), high = _mm_unpackhi_epi8(zero, a);
    const __m128i pixels[4] = {_mm_unpacklo_epi16(zero, low), _mm_unpackhi_epi16(zero, low),
                               _mm_unpacklo_epi16(zero, high), _mm_unpackhi_epi16(zero, high)};
    for (int i = 0; i < 4; ++i) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x + 4 * i),
                       _mm_or_si128(pixels[i], white));
    }
  }
#endif
  for (; x < count; ++x) row[x] = uint32_t{opacity[x]} << 24 | 0xFFFFFFu;
}

}  // namespace

bool AllWhite(const uint32_t* first, int w, int h, int pitch) {
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = first + static_cast<ptrdiff_t>(y) * pitch;
    for (int x = 0; x < w; ++x) {
      if ((row[x] >> 24) != 0 && (row[x] & 0xFFFFFFu) != 0xFFFFFFu) return false;
    }
  }
  return true;
}

SDL_Texture* WhiteTexture(SDL_Renderer* r, const std::vector<uint8_t>& opacity, int w, int h) {
  // NOTE: one texture, grown to the largest copy drawn; SDL locks it only once what it has
  // queued from it is drawn.
  static SDL_Texture* texture = nullptr;
  static unsigned madeFor = 0;
  static int width = 0, height = 0;
  if (madeFor != g_rendererGeneration) texture = nullptr;  // died with its renderer
  if (!texture || width < w || height < h) {
    if (texture) SDL_DestroyTexture(texture);
    width = std::max(width, w);
    height = std::max(height, h);
    texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width,
                                height);
    madeFor = g_rendererGeneration;
    if (!texture) return nullptr;
  }
  const SDL_Rect part{0, 0, w, h};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, &part, &pixels, &pitch) != 0) return nullptr;
  for (int y = 0; y < h; ++y) {
    PutBackRow(opacity.data() + static_cast<size_t>(y) * w,
               reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) +
                                           static_cast<ptrdiff_t>(y) * pitch),
               w);
  }
  SDL_UnlockTexture(texture);
  return texture;
}

}  // namespace platform::render
