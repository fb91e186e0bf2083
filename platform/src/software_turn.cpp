// Turning a copy the way SDL's software renderer turns it before blending it into the screen, so
// that a kept turned copy can be made for the cost of one turn instead of a trip through a render
// target, and the part on the screen of one too large to turn whole.
// NOTE: the arithmetic follows that renderer's own step by step (its sizing of the turned box,
// its 16.16 fixed-point walk over the source, its quarter-turn copies and its smoothing), and
// takes the sine and cosine from SDL, so the pixels come out bit for bit the same.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <functional>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "copy_clip.h"
#include "render_internal.h"

namespace platform::render {

namespace {

// (x, y) turned by the angle whose sine and cosine are given about centre.
void TurnPoint(double x, double y, double sine, double cosine, SDL_FPoint centre, double& tx,
               double& ty) {
  x -= centre.x;
  y -= centre.y;
  tx = cosine * x - sine * y + centre.x;
  ty = sine * x + cosine * y + centre.y;
}

// The quarter turn (0 to 3) an angle is a whole multiple of, or -1.
int QuarterTurns(double angle) {
  int quarters = static_cast<int>(angle / 90);
  if (quarters != angle / 90) return -1;
  quarters %= 4;
  return quarters < 0 ? quarters + 4 : quarters;
}

// Region pixel (col, row) that turned pixel (x, y) shows under a quarter turn and mirroring.
void QuarterTurnSource(int quarters, bool flipX, bool flipY, int w, int h, int x, int y, int& col,
                       int& row) {
  switch (quarters) {
    case 0:
      col = flipX ? w - 1 - x : x;
      row = flipY ? h - 1 - y : y;
      break;
    case 1:
      col = flipX ? w - 1 - y : y;
      row = flipY ? x : h - 1 - x;
      break;
    case 2:
      col = flipX ? x : w - 1 - x;
      row = flipY ? y : h - 1 - y;
      break;
    default:
      col = flipX ? y : w - 1 - y;
      row = flipY ? h - 1 - x : x;
      break;
  }
}

#ifdef __SSE2__
// (d * f) >> 16 in each 16-bit lane, for d from -255 to 255 and f from 0 to 65535.
// NOTE: the signed high product takes f above 32767 as f - 65536, which d * 65536 (a whole
// multiple of 65536) puts right.
inline __m128i ScaledDown(__m128i d, int f) {
  const __m128i high =
      _mm_mulhi_epi16(d, _mm_set1_epi16(static_cast<int16_t>(f >= 32768 ? f - 65536 : f)));
  return f >= 32768 ? _mm_add_epi16(high, d) : high;
}
#endif

// The smoothed texel between four neighbours, weighed as SDL weighs them: across (ex) in each
// row, then down (ey), each step cut to a byte.
uint32_t Smoothed(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int ex, int ey) {
#ifdef __SSE2__
  // The four channels of both rows at once: the top row in lanes 0 to 3, the bottom one in 4 to 7.
  const __m128i zero = _mm_setzero_si128(), byte = _mm_set1_epi16(0xff);
  const __m128i left = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(c10), int(c00)), zero);
  const __m128i right = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(c11), int(c01)), zero);
  const __m128i across =
      _mm_and_si128(_mm_add_epi16(ScaledDown(_mm_sub_epi16(right, left), ex), left), byte);
  const __m128i bottom = _mm_srli_si128(across, 8);
  const __m128i down =
      _mm_and_si128(_mm_add_epi16(ScaledDown(_mm_sub_epi16(bottom, across), ey), across), byte);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(down, zero)));
#else
  uint32_t texel = 0;
  for (const int shift : {0, 8, 16, 24}) {
    const auto channel = [shift](uint32_t c) { return static_cast<int>((c >> shift) & 255); };
    const int t1 = ((((channel(c01) - channel(c00)) * ex) >> 16) + channel(c00)) & 0xff;
    const int t2 = ((((channel(c11) - channel(c10)) * ex) >> 16) + channel(c10)) & 0xff;
    texel |= static_cast<uint32_t>(((((t2 - t1) * ey) >> 16) + t1) & 0xff) << shift;
  }
  return texel;
#endif
}

// a / b rounded down, for b above 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Narrows [first, last) to the x at which lo <= start + x * step < hi.
void SamplingRun(int64_t start, int64_t step, int64_t lo, int64_t hi, int& first, int& last) {
  int64_t from = first, to = last;
  if (step == 0) {
    if (start < lo || start >= hi) to = from;
  } else if (step > 0) {
    from = std::max(from, -FloorDiv(start - lo, step));  // the least x with start + x step >= lo
    to = std::min(to, -FloorDiv(start - hi, step));      // the least x with start + x step >= hi
  } else {
    from = std::max(from, FloorDiv(start - hi, -step) + 1);
    to = std::min(to, FloorDiv(start - lo, -step) + 1);
  }
  first = static_cast<int>(from);
  last = static_cast<int>(std::max(from, to));
}

// Gives the region's pixels from the top left of `need` (a rectangle inside it) on, each row
// `stride` pixels after the one above; null where they cannot be had.
using NeededPixels = std::function<const uint32_t*(const SDL_Rect& need, size_t& stride)>;

// The pixels of `part` of the turned box `at`, reading of the region only what that part shows.
// NOTE: each row starts where SDL starts it (at the box's left edge) and steps to the part, in 64
// bits, which give SDL's numbers wherever its own 32-bit ones stay in range.
void TurnPart(const NeededPixels& region, int w, int h, double angle, SDL_FPoint centre, int flip,
              bool smooth, const SDL_Rect& at, const SDL_Rect& part,
              std::vector<uint32_t>& turned) {
  turned.assign(static_cast<size_t>(std::max(part.w, 0)) * static_cast<size_t>(std::max(part.h, 0)),
                0u);
  if (part.w <= 0 || part.h <= 0 || w <= 0 || h <= 0) return;
  const bool flipX = (flip & SDL_FLIP_HORIZONTAL) != 0, flipY = (flip & SDL_FLIP_VERTICAL) != 0;
  // Part pixel (i, j) is box pixel (left + i, top + j).
  const int64_t left = int64_t{part.x} - at.x, top = int64_t{part.y} - at.y;
  const int quarters = QuarterTurns(angle);
  if (quarters >= 0) {
    // Linear in the box position: the part's corners bound what it shows.
    int minCol = w, minRow = h, maxCol = -1, maxRow = -1;
    for (const int64_t x : {left, left + part.w - 1}) {
      for (const int64_t y : {top, top + part.h - 1}) {
        int col = 0, row = 0;
        QuarterTurnSource(quarters, flipX, flipY, w, h, static_cast<int>(x), static_cast<int>(y),
                          col, row);
        minCol = std::min(minCol, col);
        maxCol = std::max(maxCol, col);
        minRow = std::min(minRow, row);
        maxRow = std::max(maxRow, row);
      }
    }
    const SDL_Rect need{minCol, minRow, maxCol - minCol + 1, maxRow - minRow + 1};
    size_t stride = 0;
    const uint32_t* const from = region(need, stride);
    if (!from) return;
    size_t i = 0;
    for (int y = 0; y < part.h; ++y) {
      for (int x = 0; x < part.w; ++x, ++i) {
        int col = 0, row = 0;
        QuarterTurnSource(quarters, flipX, flipY, w, h, static_cast<int>(left + x),
                          static_cast<int>(top + y), col, row);
        turned[i] = from[static_cast<size_t>(row - need.y) * stride +
                         static_cast<size_t>(col - need.x)];
      }
    }
    return;
  }
  // SDL turns clockwise on the screen: the walk over the source goes the other way.
  const double radians = angle * (M_PI / 180.0);
  const int isin = static_cast<int>(-SDL_sin(radians) * 65536.0);
  const int icos = static_cast<int>(SDL_cos(radians) * 65536.0);
  const int64_t cx = static_cast<int64_t>(centre.x * 65536.0);
  const int64_t cy = static_cast<int64_t>(centre.y * 65536.0);
  constexpr int kHalf = 1 << 15;
  // Where a 16.16 source position samples the region: from one whole pixel to another, the
  // smoothed sample (mirrored first) needing a neighbour right and below.
  const int64_t loX = (smooth && flipX ? 1 : 0) * int64_t{65536};
  const int64_t hiX = (smooth && !flipX ? w - 1 : w) * int64_t{65536};
  const int64_t loY = (smooth && flipY ? 1 : 0) * int64_t{65536};
  const int64_t hiY = (smooth && !flipY ? h - 1 : h) * int64_t{65536};
  // Per row, the source position of its first pixel and the run of it that samples the region:
  // the pixels beyond that run stay transparent.
  struct Run {
    int64_t sdx, sdy;
    int first, last;
  };
  std::vector<Run> runs(static_cast<size_t>(part.h));
  int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
  for (int y = 0; y < part.h; ++y) {
    const double srcX = at.x + 0 + 0.5 - centre.x;
    const double srcY = at.y + (top + y) + 0.5 - centre.y;
    Run& run = runs[static_cast<size_t>(y)];
    run.sdx = static_cast<int64_t>((icos * srcX - isin * srcY) + cx - kHalf) + left * icos;
    run.sdy = static_cast<int64_t>((isin * srcX + icos * srcY) + cy - kHalf) + left * isin;
    run.first = 0;
    run.last = part.w;
    SamplingRun(run.sdx, icos, loX, hiX, run.first, run.last);
    SamplingRun(run.sdy, isin, loY, hiY, run.first, run.last);
    if (run.first >= run.last) continue;
    for (const int x : {run.first, run.last - 1}) {
      const int64_t dx = (run.sdx + x * int64_t{icos}) >> 16;
      const int64_t dy = (run.sdy + x * int64_t{isin}) >> 16;
      minX = std::min(minX, dx);
      maxX = std::max(maxX, dx);
      minY = std::min(minY, dy);
      maxY = std::max(maxY, dy);
    }
  }
  if (maxX < minX) return;  // the part shows none of the region
  // The region pixels sampled (smoothed: with the neighbour right and below), mirrored.
  const int64_t reach = smooth ? 1 : 0;
  const int64_t fromX = flipX ? w - 1 - maxX : minX, toX = (flipX ? w - 1 - minX : maxX) + reach;
  const int64_t fromY = flipY ? h - 1 - maxY : minY, toY = (flipY ? h - 1 - minY : maxY) + reach;
  const SDL_Rect need{static_cast<int>(fromX), static_cast<int>(fromY),
                      static_cast<int>(toX - fromX + 1), static_cast<int>(toY - fromY + 1)};
  size_t stride = 0;
  const uint32_t* const from = region(need, stride);
  if (!from) return;
  // Mirroring walks the region backwards: sample (dx, dy) reads `from` at offset
  // origin + dx * across + dy * down, and the smoothed one its neighbours a step across and down,
  // which puts them in the order SDL weighs them. SamplingRun keeps all of them inside `need`.
  const ptrdiff_t across = flipX ? -1 : 1;
  const ptrdiff_t down = (flipY ? -1 : 1) * static_cast<ptrdiff_t>(stride);
  const ptrdiff_t originX = (flipX ? w - 1 + reach : 0) - need.x;
  const ptrdiff_t originY = (flipY ? h - 1 + reach : 0) - need.y;
  const ptrdiff_t origin = originX + originY * static_cast<ptrdiff_t>(stride);
  for (int y = 0; y < part.h; ++y) {
    const Run& run = runs[static_cast<size_t>(y)];
    uint32_t* const out = &turned[static_cast<size_t>(y) * static_cast<size_t>(part.w)];
    int64_t sdx = run.sdx + run.first * int64_t{icos}, sdy = run.sdy + run.first * int64_t{isin};
    for (int x = run.first; x < run.last; ++x, sdx += icos, sdy += isin) {
      const ptrdiff_t texel = origin + static_cast<ptrdiff_t>(sdx >> 16) * across +
                              static_cast<ptrdiff_t>(sdy >> 16) * down;
      out[x] = smooth ? Smoothed(from[texel], from[texel + across], from[texel + down],
                                 from[texel + down + across], static_cast<int>(sdx & 0xffff),
                                 static_cast<int>(sdy & 0xffff))
                      : from[texel];
    }
  }
}

}  // namespace

bool SoftwareRendererTurns(double angle, int flip) {
  return flip != SDL_FLIP_NONE || static_cast<int>(angle / 360) != angle / 360;
}

bool ScaleLikeSoftwareRenderer(const std::vector<uint32_t>& picture, int width, int height,
                               const SDL_Rect& src, int w, int h, bool smooth,
                               std::vector<uint32_t>& scaled) {
  // NOTE: SDL's own stretch, called as that renderer calls it for a region inside its picture
  // (its clipping then changes nothing); it only reads the picture's pixels.
  scaled.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(picture.data()), width, height, 32, width * 4,
      SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(scaled.data(), w, h, 32, w * 4,
                                                       SDL_PIXELFORMAT_ARGB8888);
  bool done = false;
  if (from && to) {
    SDL_Rect place{0, 0, w, h};
    done = (smooth ? SDL_SoftStretchLinear(from, &src, to, &place)
                   : SDL_SoftStretch(from, &src, to, &place)) == 0;
  }
  SDL_FreeSurface(from);
  SDL_FreeSurface(to);
  return done;
}

SDL_Rect SoftwareTurnBox(int w, int h, double angle, SDL_FPoint centre) {
  // The box the turned region's pixel centres fall in.
  const double radians = angle * (M_PI / 180.0);
  const double sine = SDL_sin(radians), cosine = SDL_cos(radians);
  double xs[4], ys[4];
  TurnPoint(0.5, 0.5, sine, cosine, centre, xs[0], ys[0]);
  TurnPoint(w - 0.5, 0.5, sine, cosine, centre, xs[1], ys[1]);
  TurnPoint(0.5, h - 0.5, sine, cosine, centre, xs[2], ys[2]);
  TurnPoint(w - 0.5, h - 0.5, sine, cosine, centre, xs[3], ys[3]);
  const auto least = [](const double* v) {
    return static_cast<int>(SDL_floor(std::min(std::min(v[0], v[1]), std::min(v[2], v[3]))));
  };
  const auto most = [](const double* v) {
    return static_cast<int>(SDL_ceil(std::max(std::max(v[0], v[1]), std::max(v[2], v[3]))));
  };
  const int minX = least(xs), maxX = most(xs), minY = least(ys), maxY = most(ys);
  SDL_Rect box{minX, minY, maxX - minX, maxY - minY};
  const int quarters = QuarterTurns(angle);
  if (quarters >= 0) {
    // Of exact size: its position stays as worked out above.
    box.w = quarters % 2 ? h : w;
    box.h = quarters % 2 ? w : h;
  }
  return box;
}

void TurnLikeSoftwareRenderer(const std::vector<uint32_t>& region, int w, int h, double angle,
                              SDL_FPoint centre, int flip, bool smooth, const SDL_Rect& at,
                              std::vector<uint32_t>& turned) {
  // The whole box as its own part, read straight from the region.
  const NeededPixels whole = [&region, w](const SDL_Rect& need, size_t& stride) {
    stride = static_cast<size_t>(w);
    return region.data() + static_cast<size_t>(need.y) * stride + static_cast<size_t>(need.x);
  };
  TurnPart(whole, w, h, angle, centre, flip, smooth, at, at, turned);
}

void TurnPartLikeSoftwareRenderer(const RegionPart& region, int w, int h, double angle,
                                  SDL_FPoint centre, int flip, bool smooth, const SDL_Rect& at,
                                  const SDL_Rect& part, std::vector<uint32_t>& turned) {
  std::vector<uint32_t> pixels;
  const NeededPixels needed = [&region, &pixels](const SDL_Rect& need,
                                                 size_t& stride) -> const uint32_t* {
    if (!region(need, pixels)) return nullptr;
    stride = static_cast<size_t>(need.w);
    return pixels.data();
  };
  TurnPart(needed, w, h, angle, centre, flip, smooth, at, part, turned);
}

}  // namespace platform::render
