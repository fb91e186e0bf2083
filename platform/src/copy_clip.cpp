// Copies too large for SDL's software renderer to make whole, drawn only where they land on the
// screen. Rules kept: a copy SDL makes at most LargestSoftwareCopy() pixels for is left to SDL
// untouched; a larger one gives the pixels SDL's own drawing gives wherever SDL's numbers stay in
// range (its stretch, its turn and its blits are followed step by step), and is drawn nowhere
// where it cannot be worked out (a render target, a scale of SDL's own).
#include "copy_clip.h"

#include <algorithm>
#include <cmath>

#include "internal.h"
#include "render_internal.h"

namespace platform::render {

namespace {

int64_t g_largestCopy = 0;  // 0: a few screens
uint64_t g_clippedCopies = 0;

constexpr int64_t kMinLargestCopy = int64_t{1} << 22;
constexpr int64_t kLargestCopyScreens = 4;
// Beyond this a box's corners leave the range of an int: more than any screen, and SDL's own
// turning goes wrong long before.
constexpr int kLargestSide = 1 << 28;

// How SDL's stretch maps one axis of `from` source pixels onto `to` scaled ones: scaled pixel X
// mixes source pixels first and second, the second weighed `weight` of 128 (smoothed) or not at
// all. In SDL's own 16.16 steps where they stay in range, in 32.32 beyond (where SDL does not
// scale at all).
class Axis {
 public:
  Axis(int from, int to, bool smooth) : from_(from), to_(to), smooth_(smooth) {
    bits_ = from < 32768 && to <= 65535 ? 16 : 32;
    step_ = (int64_t{from} << bits_) / to;
    if (!smooth) return;
    // The first scaled pixel's centre, as SDL rounds it, back at its origin.
    start_ = (step_ + 1) / 2 - (int64_t{1} << (bits_ - 1));
    // Pixels before the source's first centre take its first pixel, those past its last but one
    // its last.
    const auto firstAtLeast = [this](int64_t fp) {
      if (start_ >= fp) return int64_t{0};
      return std::min<int64_t>(to_, (fp - start_ + step_ - 1) / step_);
    };
    leftPad_ = firstAtLeast(0);
    rightFrom_ = std::max(leftPad_, firstAtLeast(int64_t{from - 1} << bits_));
  }

  void Sample(int64_t x, int& first, int& second, int& weight) const {
    if (!smooth_) {
      const int64_t pos = step_ / 2 + x * step_;
      first = second = static_cast<int>(pos >> bits_);
      weight = 0;
    } else if (x < leftPad_) {
      first = second = 0;
      weight = 0;
    } else if (x >= rightFrom_) {
      first = second = from_ - 1;
      weight = 0;
    } else {
      const int64_t fp = start_ + x * step_;
      first = static_cast<int>(fp >> bits_);
      second = first + 1;
      weight = static_cast<int>((fp >> (bits_ - 7)) & 127);
    }
  }

 private:
  int from_, to_;
  bool smooth_;
  int bits_ = 16;
  int64_t step_ = 0, start_ = 0, leftPad_ = 0, rightFrom_ = 0;
};

// The four source pixels mixed as SDL's smoothed stretch mixes them (in its SSE2 form, which it
// takes wherever the processor has it): down, then across, cut to a byte once.
uint32_t Mix(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int across, int down) {
  const uint32_t a1 = static_cast<uint32_t>(across), a0 = 128 - a1;
  const uint32_t d1 = static_cast<uint32_t>(down), d0 = 128 - d1;
  uint32_t out = 0;
  for (const int shift : {0, 8, 16, 24}) {
    const auto c = [shift](uint32_t px) { return (px >> shift) & 255; };
    const uint32_t left = d0 * c(c00) + d1 * c(c10), right = d0 * c(c01) + d1 * c(c11);
    out |= std::min<uint32_t>((a0 * left + a1 * right) >> 14, 255) << shift;
  }
  return out;
}

// The colour and opacity mods and the blend of a texture.
struct Mods {
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  bool Plain() const { return (r & g & b & a) == 255; }
  uint32_t Applied(uint32_t px) const {
    const auto mod = [px](int shift, uint32_t m) {
      return ((px >> shift) & 255) * m / 255 << shift;
    };
    return mod(24, a) | mod(16, r) | mod(8, g) | mod(0, b);
  }
};

Mods ModsOf(SDL_Texture* t) {
  Mods m;
  SDL_GetTextureColorMod(t, &m.r, &m.g, &m.b);
  SDL_GetTextureAlphaMod(t, &m.a);
  SDL_GetTextureBlendMode(t, &m.blend);
  return m;
}

void SetMods(SDL_Texture* t, const Mods& m) {
  SDL_SetTextureColorMod(t, m.r, m.g, m.b);
  SDL_SetTextureAlphaMod(t, m.a);
  SDL_SetTextureBlendMode(t, m.blend);
}

// Pixels `rect` of texture t, copied as they are through a render target.
bool ReadTexture(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& rect,
                 std::vector<uint32_t>& pixels) {
  SDL_Texture* target =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, rect.w, rect.h);
  if (!target) return false;
  pixels.assign(static_cast<size_t>(rect.w) * static_cast<size_t>(rect.h), 0u);
  const Mods kept = ModsOf(t);
  bool read = false;
  if (SDL_SetRenderTarget(r, target) == 0) {
    SetMods(t, Mods{});
    read = SDL_RenderCopy(r, t, &rect, nullptr) == 0 &&
           SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), rect.w * 4) ==
               0;
    SDL_SetRenderTarget(r, nullptr);
    SetMods(t, kept);
  }
  SDL_DestroyTexture(target);
  return read;
}

// `part` of region src of t scaled to w x h as SDL scales it before turning or blitting it.
bool ScaledPart(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& src, int w, int h, bool smooth,
                const SDL_Rect& part, std::vector<uint32_t>& pixels) {
  const Axis across(src.w, w, smooth), down(src.h, h, smooth);
  struct Tap {
    int first, second, weight;
  };
  std::vector<Tap> cols(static_cast<size_t>(part.w)), rows(static_cast<size_t>(part.h));
  int left = src.w, right = -1, top = src.h, bottom = -1;
  for (int x = 0; x < part.w; ++x) {
    Tap& c = cols[static_cast<size_t>(x)];
    across.Sample(int64_t{part.x} + x, c.first, c.second, c.weight);
    left = std::min(left, c.first);
    right = std::max(right, c.second);
  }
  for (int y = 0; y < part.h; ++y) {
    Tap& c = rows[static_cast<size_t>(y)];
    down.Sample(int64_t{part.y} + y, c.first, c.second, c.weight);
    top = std::min(top, c.first);
    bottom = std::max(bottom, c.second);
  }
  const SDL_Rect need{src.x + left, src.y + top, right - left + 1, bottom - top + 1};
  std::vector<uint32_t> source;
  if (right < left || bottom < top || !ReadTexture(r, t, need, source)) return false;
  const auto at = [&source, &need, left, top](int col, int row) {
    return source[static_cast<size_t>(row - top) * static_cast<size_t>(need.w) +
                  static_cast<size_t>(col - left)];
  };
  pixels.resize(static_cast<size_t>(part.w) * static_cast<size_t>(part.h));
  size_t i = 0;
  for (const Tap& row : rows) {
    for (const Tap& col : cols) {
      pixels[i++] = Mix(at(col.first, row.first), at(col.second, row.first),
                        at(col.first, row.second), at(col.second, row.second), col.weight,
                        row.weight);
    }
  }
  return true;
}

// Where the renderer draws, in its viewport's coordinates: the clip rectangle within the viewport
// and the output.
SDL_Rect DrawnArea(SDL_Renderer* r) {
  SDL_Rect view{0, 0, 0, 0}, area{0, 0, 0, 0};
  SDL_RenderGetViewport(r, &view);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(r, &outW, &outH);
  const SDL_Rect output{0, 0, outW, outH};
  if (!SDL_IntersectRect(&view, &output, &area)) return SDL_Rect{0, 0, 0, 0};
  if (SDL_RenderIsClipEnabled(r)) {
    SDL_Rect clip{0, 0, 0, 0};
    SDL_RenderGetClipRect(r, &clip);
    clip.x += view.x;
    clip.y += view.y;
    if (!SDL_IntersectRect(&clip, &area, &area)) return SDL_Rect{0, 0, 0, 0};
  }
  area.x -= view.x;
  area.y -= view.y;
  return area;
}

// True when rectangle a lies inside b.
bool Inside(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x >= b.x && a.y >= b.y && int64_t{a.x} + a.w <= int64_t{b.x} + b.w &&
         int64_t{a.y} + a.h <= int64_t{b.y} + b.h;
}

// Blends w x h pixels at `place` (viewport coordinates) as SDL blits a surface of them.
void Blit(SDL_Renderer* r, const std::vector<uint32_t>& pixels, const SDL_Rect& place,
          const Mods& mods) {
  SDL_Texture* copy = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                        place.w, place.h);
  if (!copy) return;
  SDL_UpdateTexture(copy, nullptr, pixels.data(), place.w * 4);
  SetMods(copy, mods);
  SDL_RenderCopy(r, copy, nullptr, &place);
  SDL_DestroyTexture(copy);
}

}  // namespace

bool ScaledAcrossClip(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& src,
                      const SDL_FRect& dst) {
  if (!r || !IsSoftwareRenderer(r)) return false;
  // As SDL takes the copy: the destination cut to whole pixels.
  const SDL_Rect place{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                       static_cast<int>(dst.h)};
  const SDL_Rect& clip = g_state.clip;  // SDL's clip rectangle, within the output
  // Most copies lie inside the clip; an unscaled one SDL clips as it blits it.
  if (Inside(place, clip) || (place.w == src.w && place.h == src.h) || place.w <= 0 ||
      place.h <= 0 || !SDL_HasIntersection(&place, &clip)) {
    return false;
  }
  // One reaching past the screen SDL scales whole already.
  if (!Inside(place, SDL_Rect{0, 0, g_state.outW, g_state.outH})) return false;
  int texW = 0, texH = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &texW, &texH);
  return Inside(src, SDL_Rect{0, 0, texW, texH});
}

bool DrawScaledWhole(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst) {
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(r, &scaleX, &scaleY);
  SDL_Rect view{0, 0, 0, 0};
  SDL_RenderGetViewport(r, &view);
  if (SDL_GetRenderTarget(r) || scaleX != 1 || scaleY != 1 || view.x != 0 || view.y != 0) {
    return false;
  }
  // NOTE: as SDL does it for a copy reaching past the screen: the region scaled untinted and
  // unblended into a picture of the destination's size, which is then blitted with the tint and
  // blend, clipped.
  const SDL_Rect place{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                       static_cast<int>(dst.h)};
  SDL_Texture* whole = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         place.w, place.h);
  if (!whole) return false;
  const Mods mods = ModsOf(t);
  bool scaled = false;
  if (SDL_SetRenderTarget(r, whole) == 0) {
    SetMods(t, Mods{});
    scaled = SDL_RenderCopy(r, t, &src, nullptr) == 0;
    SDL_SetRenderTarget(r, nullptr);
    SetMods(t, mods);
  }
  if (scaled) {
    SetMods(whole, mods);
    SDL_RenderCopy(r, whole, nullptr, &place);
  }
  SDL_DestroyTexture(whole);
  return scaled;
}

int64_t LargestSoftwareCopy() {
  if (g_largestCopy > 0) return g_largestCopy;
  return std::max(kMinLargestCopy, kLargestCopyScreens * std::max(g_state.outW, 0) *
                                       int64_t{std::max(g_state.outH, 0)});
}

void SetLargestSoftwareCopy(int64_t pixels) { g_largestCopy = std::max<int64_t>(pixels, 0); }
uint64_t ClippedCopies() { return g_clippedCopies; }

bool DrawClippedCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst,
                     double angle, SDL_FPoint centre, int flip) {
  if (!r || !IsSoftwareRenderer(r)) return false;
  // As SDL takes the copy: the region within the texture, the destination cut to whole pixels.
  int texW = 0, texH = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &texW, &texH);
  const SDL_Rect whole{0, 0, texW, texH};
  SDL_Rect region{0, 0, 0, 0};
  if (!SDL_IntersectRect(&src, &whole, &region)) return false;
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  if (w < 0 || h < 0) return false;
  // Under a pixel across or down: SDL scales the region to no pixels at all.
  const bool thin = w == 0 || h == 0;
  const bool turned = SoftwareRendererTurns(angle, flip);
  const int64_t largest = LargestSoftwareCopy();
  SDL_Rect box{0, 0, w, h};  // what SDL makes, relative to the destination's whole pixel
  if (!turned) {
    // Unturned, SDL scales into a surface of the destination's size where that reaches past the
    // screen; one that fits the screen it scales straight into it.
    if ((w == region.w && h == region.h) || int64_t{w} * h <= largest) return false;
    SDL_Rect view{0, 0, 0, 0};
    SDL_RenderGetViewport(r, &view);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(r, &outW, &outH);
    const int64_t left = int64_t{static_cast<int>(dst.x)} + view.x;
    const int64_t top = int64_t{static_cast<int>(dst.y)} + view.y;
    if (left >= 0 && top >= 0 && left + w <= outW && top + h <= outH) return false;
  } else if (w <= kLargestSide && h <= kLargestSide) {
    // NOTE: the turned box is at most w + h + 2 pixels a side: most copies need no turning here.
    const int64_t side = int64_t{w} + h + 2;
    if (side * side <= largest) return false;
    // About a centre further off, the box's corners may leave the range of an int.
    if (std::fabs(centre.x) <= kLargestSide && std::fabs(centre.y) <= kLargestSide) {
      box = SoftwareTurnBox(w, h, angle, centre);
      // NOTE: SDL makes the turned box two rows taller than it is and walks every row of it. A
      // thin copy's box may be a line of no height or no width: those rows, or that walk, are
      // all it costs.
      const int64_t made =
          thin ? (int64_t{box.w} + 1) * (int64_t{box.h} + 2) : int64_t{box.w} * box.h;
      if (std::max(int64_t{w} * h, made) <= largest) return false;
    }
  }
  // Too large for SDL: what of it lands on the screen, or nothing.
  ++g_clippedCopies;
  // NOTE: SDL turns a thin copy's region of no pixels into a box that reads none of them: every
  // pixel transparent black, which changes nothing under any blend (under shade blend SDL keys
  // the box out). It draws nothing, however large the box.
  if (thin) return true;
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(r, &scaleX, &scaleY);
  if (SDL_GetRenderTarget(r) || scaleX != 1 || scaleY != 1) return true;
  if (turned && (w > kLargestSide || h > kLargestSide || std::fabs(centre.x) > kLargestSide ||
                 std::fabs(centre.y) > kLargestSide)) {
    return true;
  }
  const int x0 = static_cast<int>(dst.x), y0 = static_cast<int>(dst.y);
  SDL_Rect area = DrawnArea(r);
  area.x -= x0;
  area.y -= y0;
  SDL_Rect part{0, 0, 0, 0};
  if (!SDL_IntersectRect(&box, &area, &part)) return true;
  const Mods mods = ModsOf(t);
  SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
  SDL_GetTextureScaleMode(t, &scaleMode);
  const bool smooth = scaleMode != SDL_ScaleModeNearest;
  std::vector<uint32_t> pixels;
  if (!turned) {
    // Scaled untinted, then blitted with the texture's tint and blend.
    if (!ScaledPart(r, t, region, w, h, smooth, part, pixels)) return true;
    Blit(r, pixels, SDL_Rect{x0 + part.x, y0 + part.y, part.w, part.h}, mods);
    return true;
  }
  // NOTE: SDL tints a copy for solid and shade blends before turning it, and blits it untinted.
  const bool tintFirst = (mods.blend == SDL_BLENDMODE_NONE || mods.blend == SDL_BLENDMODE_MOD ||
                          mods.blend == SDL_BLENDMODE_MUL) &&
                         !mods.Plain();
  const RegionPart scaled = [&](const SDL_Rect& need, std::vector<uint32_t>& out) {
    if (!ScaledPart(r, t, region, w, h, smooth, need, out)) return false;
    if (tintFirst) {
      for (uint32_t& px : out) px = mods.Applied(px);
    }
    return true;
  };
  TurnPartLikeSoftwareRenderer(scaled, w, h, angle, centre, flip, smooth, box, part, pixels);
  const SDL_Rect place{x0 + part.x, y0 + part.y, part.w, part.h};
  Mods blit = tintFirst ? Mods{} : mods;
  blit.blend = mods.blend;
  if (mods.blend == SDL_BLENDMODE_NONE) {
    // SDL clears what an unsmoothed turn of the region covers and puts the turned colours there,
    // opaque.
    std::vector<uint32_t> covered;
    const RegionPart solid = [](const SDL_Rect& need, std::vector<uint32_t>& out) {
      out.assign(static_cast<size_t>(need.w) * static_cast<size_t>(need.h), 0xFFFFFFFFu);
      return true;
    };
    TurnPartLikeSoftwareRenderer(solid, w, h, angle, centre, SDL_FLIP_NONE, false, box, part,
                                 covered);
    for (size_t i = 0; i < pixels.size(); ++i) {
      pixels[i] = covered[i] ? 0xFF000000u | pixels[i] : 0;
    }
    blit.blend = SDL_BLENDMODE_BLEND;
  } else if (mods.blend == SDL_BLENDMODE_MUL) {
    // SDL fills the box with white without opacity and keys that colour out; its key matches the
    // colour alone, so every white pixel of the copy goes too, whatever its opacity. A transparent
    // black pixel changes nothing under this blend.
    for (uint32_t& px : pixels) {
      if ((px & 0xFFFFFFu) == 0xFFFFFFu) px = 0;
    }
  }
  Blit(r, pixels, place, blit);
  return true;
}

}  // namespace platform::render
