// Kept copies held as their opacity alone: a copy whose every pixel that shows is white (a turned
// glyph of a font atlas) needs a quarter of the bytes so, and is drawn from its white pixels put
// back into one texture kept for the purpose.
// Rules kept: the pixels put back are exactly the copy's (a transparent pixel may come back
// white instead of black, which no blend draws), so SDL draws them as it would the copy itself.
#include <algorithm>
#include <cstdint>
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

namespace {

// The one texture white copies are put back into, shared by all of them rather than made for
// each draw (SDL locks it only once what it has queued from it is drawn). Counted in the store of
// kept copies, and dropped like a copy when it was drawn from longest ago.
struct SharedTexture {
  SDL_Texture* texture = nullptr;
  unsigned madeFor = 0;  // the renderer generation it belongs to
  int w = 0, h = 0;
  MakingBytes bytes;
  uint64_t lastUse = 0;
  // The largest copy put back since the size was last weighed, and the draws since.
  int mostW = 0, mostH = 0;
  int draws = 0;
};
SharedTexture g_white;
uint64_t g_whiteTexturesMade = 0;

// NOTE: remade at most once in so many draws to the largest copy among them, where it is over
// twice as large and more than a small one: a large copy drawn now and then among small ones
// costs at most one texture made each time, and never one for each draw.
constexpr int kWeighEvery = 256;
constexpr int64_t kSmallPixels = 256 * 256;

bool IsCurrent() { return g_white.texture && g_white.madeFor == g_rendererGeneration; }

void Forget() {
  g_white.texture = nullptr;
  g_white.w = g_white.h = 0;
  g_white.bytes.Release();
}

// Makes it w x h, counted before it is made: dropping the least recently drawn copies to make
// room where `dropping`, else only where it fits as the store is (a copy may be in use); false,
// leaving it as it was, where it does not fit.
bool MakeWhite(SDL_Renderer* r, int w, int h, bool dropping) {
  const int64_t bytes = 4 * int64_t{w} * h;
  if (!dropping && !g_white.bytes.HoldInsteadWithoutDropping(bytes)) return false;
  if (IsCurrent()) SDL_DestroyTexture(g_white.texture);
  g_white.texture = nullptr;
  g_white.w = g_white.h = 0;
  if (dropping) {
    g_white.bytes.Release();
    if (!g_white.bytes.Hold(bytes)) return false;
  }
  g_white.texture =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!g_white.texture) {
    g_white.bytes.Release();
    return false;
  }
  ++g_whiteTexturesMade;
  g_white.madeFor = g_rendererGeneration;
  g_white.w = w;
  g_white.h = h;
  g_white.lastUse = NextUse();
  return true;
}

}  // namespace

bool RoomInWhiteTexture(SDL_Renderer* r, int w, int h) {
  if (!IsCurrent()) Forget();  // died with its renderer
  if (g_white.texture && w <= g_white.w && h <= g_white.h) return true;
  return MakeWhite(r, std::max(w, g_white.w), std::max(h, g_white.h), true);
}

SDL_Texture* WhiteTexture(SDL_Renderer* r, const std::vector<uint8_t>& opacity, int w, int h) {
  if (!IsCurrent()) Forget();
  g_white.mostW = std::max(g_white.mostW, w);
  g_white.mostH = std::max(g_white.mostH, h);
  int wantW = g_white.w, wantH = g_white.h;
  if (++g_white.draws >= kWeighEvery) {
    const int64_t pixels = int64_t{wantW} * wantH;
    if (pixels > kSmallPixels && pixels > 2 * int64_t{g_white.mostW} * g_white.mostH) {
      wantW = g_white.mostW;
      wantH = g_white.mostH;
    }
    g_white.draws = 0;
    g_white.mostW = g_white.mostH = 0;
  }
  wantW = std::max(wantW, w);
  wantH = std::max(wantH, h);
  if ((!g_white.texture || wantW != g_white.w || wantH != g_white.h) &&
      !MakeWhite(r, wantW, wantH, false)) {
    // NOTE: a copy that does not fit is left to SDL, the texture kept as it was for the others.
    if (!g_white.texture || w > g_white.w || h > g_white.h) return nullptr;
  }
  g_white.lastUse = NextUse();
  const SDL_Rect part{0, 0, w, h};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(g_white.texture, &part, &pixels, &pitch) != 0) return nullptr;
  for (int y = 0; y < h; ++y) {
    PutBackRow(opacity.data() + static_cast<size_t>(y) * w,
               reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) +
                                           static_cast<ptrdiff_t>(y) * pitch),
               w);
  }
  SDL_UnlockTexture(g_white.texture);
  return g_white.texture;
}

uint64_t WhiteTextureLastUse() {
  if (!g_white.texture) return UINT64_MAX;
  return IsCurrent() ? g_white.lastUse : 0;
}

void DropWhiteTexture() {
  if (IsCurrent()) SDL_DestroyTexture(g_white.texture);
  Forget();
}

uint64_t WhiteTexturesMade() { return g_whiteTexturesMade; }

}  // namespace platform::render
