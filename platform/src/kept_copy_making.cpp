// Making kept copies: a region of a picture drawn turned, scaled or as it is exactly as SDL's
// software renderer draws it (turned by the picture itself where it can, else drawn by SDL into a
// render target and read back), cut to its pixels that are not transparent, with a tint baked
// in, and kept as a texture or as texels for BlendOntoScreen in the picture's store.
// Rules it keeps: a copy's pixels are the ones SDL would blend into the screen (see the NOTE at
// Picture::DrawKept); a baked tint gives SDL's tinted bytes where a plain copy draws it, else the
// copy is drawn by BlendOntoScreen or kept as a kSoft note only.
#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/draw.h"
#include "platform/math.h"
#include "render_internal.h"

namespace platform::render {

namespace {

// A channel times a colour or alpha mod, as SDL's software blitters take it.
inline uint32_t Modulate(uint32_t channel, uint32_t mod) { return channel * mod / 255; }

// Bakes `tint` into pixels SDL would blend untinted, as SDL's tinted blend takes them: under light
// blend so that a plain copy gives SDL's tinted bytes (true); under alpha and mask blend
// premultiplied, so that a plain copy gives them where every pixel is opaque or transparent (true)
// and BlendOntoScreen does otherwise (false). BlendOntoScreen gives them in either case.
// NOTE: the software renderer's tinted blend takes texel * mod / 255 per channel, truncated, then
// premultiplies a texel of partial opacity the same way; under light blend it adds that, which a
// plain copy of the premultiplied texel made opaque does exactly.
bool BakeTint(std::vector<uint32_t>& pixels, uint32_t tint, int blend) {
  const uint32_t mr = tint >> 24, mg = (tint >> 16) & 255, mb = (tint >> 8) & 255, ma = tint & 255;
  bool plain = true;
  for (uint32_t& px : pixels) {
    if ((px >> 24) == 0) {
      px = 0;  // transparent under every tint (most of a turned copy's margin)
      continue;
    }
    const uint32_t a = Modulate(px >> 24, ma);
    uint32_t r = Modulate((px >> 16) & 255, mr), g = Modulate((px >> 8) & 255, mg),
             b = Modulate(px & 255, mb);
    if (a < 255) {
      r = Modulate(r, a);
      g = Modulate(g, a);
      b = Modulate(b, a);
    }
    if (blend == LIGHTBLEND) {
      px = (r | g | b) == 0 ? 0 : 0xFF000000u | r << 16 | g << 8 | b;
    } else {
      plain = plain && (a == 0 || a == 255);
      px = a == 0 ? 0 : a << 24 | r << 16 | g << 8 | b;
    }
  }
  return plain;
}

}  // namespace

bool Picture::TurnsItself(const Key& key) const {
  // NOTE: within these bounds SDL's whole-turn test and its 16.16 fixed-point walk over the
  // source stay inside an int; copies beyond them stay with SDL.
  const bool inRange = std::fabs(key.angle) <= 1e6 && std::fabs(key.centre.x) <= 8000 &&
                       std::fabs(key.centre.y) <= 8000 && int64_t{key.w} + key.h <= 16000;
  // NOTE: a scaled region is scaled from the whole picture, which a mask variant is not kept as.
  const bool unscaled = key.w == key.src.w && key.h == key.src.h;
  return inRange && (unscaled || key.variant == 0) && SoftwareRendererTurns(key.angle, key.flip) &&
         key.src.x >= 0 && key.src.y >= 0 && int64_t{key.src.x} + key.src.w <= width &&
         int64_t{key.src.y} + key.src.h <= height;
}

Picture::Transformed* Picture::MakeAndKeep(SDL_Renderer* r, SDL_Texture* t, const Key& key) {
  Drawn drawn;
  if (key.kind == Kind::kTinted && !key.Unchanged()) {
    // NOTE: baked from the untinted copy, kept too where it holds its pixels: a beam fading or
    // changing colour from frame to frame at one angle and scale is scaled and turned once.
    if (!UntintedPixels(r, t, key, true, drawn)) return nullptr;
  } else if (!DrawUntinted(r, t, key, drawn)) {
    return nullptr;
  }
  bool onScreen = false;
  if (key.kind == Kind::kTinted) {
    const bool plain = BakeTint(drawn.argb, key.tint, key.blend);
    onScreen = CanBlendOntoScreen(r) && (key.blend == LIGHTBLEND || !plain);
    if (!plain && !onScreen) {
      Drawn none;
      return Keep(r, Trimmed(key.Keyed(Kind::kSoft), none), none, false);
    }
  }
  return Keep(r, Trimmed(key, drawn), drawn, onScreen);
}

bool Picture::HoldsAllTexels(const Transformed& copy) {
  return copy.texels.size() == static_cast<size_t>(copy.at.w) * static_cast<size_t>(copy.at.h);
}

bool Picture::UntintedPixels(SDL_Renderer* r, SDL_Texture* t, const Key& key, bool keep,
                             Drawn& out) {
  const Key untinted = key.Keyed(Kind::kUntinted);
  Transformed* base = copies_.Find(untinted);
  if (base && HoldsAllTexels(*base)) {
    MakingBytes making;
    const bool room = making.Hold(4 * static_cast<int64_t>(base->texels.size()));
    base = copies_.Find(untinted);  // NOTE: making room may have dropped it
    if (room && base && HoldsAllTexels(*base)) {
      copies_.NoteBakedFrom(*base);
      out = Drawn{base->at.x, base->at.y, base->at.w, base->at.h, base->texels, std::move(making)};
      return true;
    }
  }
  const bool kept = base != nullptr;
  if (!DrawUntinted(r, t, untinted, out)) return false;
  if (keep && !kept) {
    Transformed made = Trimmed(untinted, out);
    // NOTE: one too large to hold its pixels would serve no tint. Once kept it holds them without
    // their margin, and what was drawn is gone: the tint is baked from the copy.
    if (KeepsTexels(made)) {
      Keep(r, std::move(made), out, false);
      if (out.argb.empty()) return UntintedPixels(r, t, key, false, out);
    }
  }
  return true;
}

bool Picture::MakeTurnedTinted(SDL_Renderer* r, SDL_Texture* t, const Key& key,
                               Transformed& out) {
  Drawn drawn;
  if (!UntintedPixels(r, t, key, false, drawn)) return false;
  BakeTint(drawn.argb, key.tint, key.blend);
  out = Trimmed(key, drawn);
  // NOTE: counted while both are held; the store counts the texels again as it takes them.
  MakingBytes texels;
  const int64_t bytes = 4 * int64_t{out.at.w} * out.at.h + kCopyEntryBytes;
  if (!texels.Hold(bytes, bytes)) return false;
  TakeTexels(out, drawn);
  drawn.Free();
  return true;
}

bool Picture::DrawUntinted(SDL_Renderer* r, SDL_Texture* t, const Key& key, Drawn& out) {
  const int64_t screen = int64_t{std::max(g_state.outW, 0)} * std::max(g_state.outH, 0);
  const auto region = [this, &key] {
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(key.src.w) * static_cast<size_t>(key.src.h));
    for (int y = key.src.y; y < key.src.y + key.src.h; ++y) {
      const uint32_t* row = &argb[static_cast<size_t>(y) * width + key.src.x];
      for (int x = 0; x < key.src.w; ++x) {
        pixels.push_back(key.variant ? MaskTexel(row[x]) : row[x]);
      }
    }
    return pixels;
  };
  if (key.Unchanged()) {
    // Unturned and unscaled: the region's own pixels.
    if (int64_t{key.w} * key.h > std::max<int64_t>(kMaxTransformedPixels / 4, screen)) {
      return false;
    }
    MakingBytes making;
    if (!making.Hold(4 * int64_t{key.w} * key.h)) return false;
    out = Drawn{0, 0, key.w, key.h, region(), std::move(making)};
    return true;
  }
  if (TurnsItself(key)) {
    const SDL_Rect at = SoftwareTurnBox(key.w, key.h, key.angle, key.centre);
    if (int64_t{at.w} * at.h > kMaxTransformedPixels / 4) return false;
    const int64_t turnedBytes = 4 * int64_t{at.w} * at.h;
    const bool unscaled = key.w == key.src.w && key.h == key.src.h;
    MakingBytes making;
    // The turned pixels, and the region's own to turn them from.
    if (!making.Hold(turnedBytes + (unscaled ? 4 * int64_t{key.w} * key.h : 0))) return false;
    out = Drawn{at.x, at.y, at.w, at.h, {}, std::move(making)};
    if (unscaled) {
      TurnLikeSoftwareRenderer(region(), key.w, key.h, key.angle, key.centre, key.flip, linear, at,
                               out.argb);
      out.making.ShrinkTo(turnedBytes);
      return true;
    }
    const std::vector<uint32_t>* scaled = copies_.Scaled(key.src, key.w, key.h);
    if (!scaled) {
      if (!copies_.RoomForScaled(4 * int64_t{key.w} * key.h)) return false;
      std::vector<uint32_t> pixels;
      if (!ScaleLikeSoftwareRenderer(argb, width, height, key.src, key.w, key.h, linear, pixels)) {
        return false;
      }
      scaled = &copies_.KeepScaled(key.src, key.w, key.h, std::move(pixels));
    }
    TurnLikeSoftwareRenderer(*scaled, key.w, key.h, key.angle, key.centre, key.flip, linear, at,
                             out.argb);
    return true;
  }
  // Room for the copy: the destination's corners turned about the centre either way, and a margin.
  const double c = std::cos(key.angle * kDegToRad), sn = std::fabs(std::sin(key.angle * kDegToRad));
  double minX = 0, minY = 0, maxX = key.w, maxY = key.h;
  for (const double x : {0.0, double(key.w)}) {
    for (const double y : {0.0, double(key.h)}) {
      for (const double turn : {-sn, sn}) {
        const double dx = x - key.centre.x, dy = y - key.centre.y;
        const double tx = key.centre.x + dx * c - dy * turn, ty = key.centre.y + dx * turn + dy * c;
        minX = std::min(minX, tx);
        maxX = std::max(maxX, tx);
        minY = std::min(minY, ty);
        maxY = std::max(maxY, ty);
      }
    }
  }
  if (!PixelSafe(minX) || !PixelSafe(maxX) || !PixelSafe(minY) || !PixelSafe(maxY)) return false;
  const int64_t left = static_cast<int64_t>(std::floor(minX)) - 2;
  const int64_t top = static_cast<int64_t>(std::floor(minY)) - 2;
  const int64_t w = static_cast<int64_t>(std::ceil(maxX)) + 2 - left;
  const int64_t h = static_cast<int64_t>(std::ceil(maxY)) + 2 - top;
  const bool turned = key.angle != 0 || key.flip != SDL_FLIP_NONE;
  // An unturned copy as large as the screen, with its margin.
  const int64_t largest =
      turned ? kMaxTransformedPixels / 4
             : std::max<int64_t>(kMaxTransformedPixels / 4,
                                 screen + 4 * (int64_t{key.w} + key.h + 8));
  if (w * h > largest || w > INT_MAX / 4) return false;

  // SDL draws the copy once, unblended and untinted, into a transparent target; what it drew is
  // what it would have blended into the screen. The pixels read back fit the budget first; the
  // target may be over it while SDL draws into it.
  const int64_t bytes = 4 * w * h;
  MakingBytes making;
  if (!making.Hold(2 * bytes, bytes)) return false;
  SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          static_cast<int>(w), static_cast<int>(h));
  if (!target) return false;
  out = Drawn{static_cast<int>(left), static_cast<int>(top), static_cast<int>(w),
              static_cast<int>(h), {}, std::move(making)};
  out.argb.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  bool drawn = false;
  if (SDL_SetRenderTarget(r, target) == 0) {
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    const SDL_FRect place{static_cast<float>(-left), static_cast<float>(-top),
                          static_cast<float>(key.w), static_cast<float>(key.h)};
    const int copied =
        !turned ? SDL_RenderCopyF(r, t, &key.src, &place)
                : SDL_RenderCopyExF(r, t, &key.src, &place, key.angle, &key.centre,
                                    static_cast<SDL_RendererFlip>(key.flip));
    drawn = copied == 0 && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                out.argb.data(), out.w * 4) == 0;
    SDL_SetRenderTarget(r, nullptr);
    ApplyMods(t);
  }
  SDL_DestroyTexture(target);
  out.making.ShrinkTo(bytes);
  return drawn;
}

Picture::Transformed Picture::Trimmed(const Key& key, const Drawn& drawn) {
  // The smallest rectangle round the pixels that are not fully transparent: blending a
  // transparent pixel changes nothing.
  int x0 = drawn.w, y0 = drawn.h, x1 = -1, y1 = -1;
  for (int y = 0; y < drawn.h; ++y) {
    for (int x = 0; x < drawn.w; ++x) {
      const uint32_t alpha = drawn.argb[static_cast<size_t>(y) * drawn.w + x] >> 24;
      if (alpha != 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  Transformed made{key, nullptr, {}, SDL_Rect{}, false, 0, 0, {}};
  if (x1 < 0) return made;
  made.at = SDL_Rect{x0 + drawn.left, y0 + drawn.top, x1 - x0 + 1, y1 - y0 + 1};
  made.opaque = true;
  for (int y = y0; y <= y1 && made.opaque; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if ((drawn.argb[static_cast<size_t>(y) * drawn.w + x] >> 24) != 255) {
        made.opaque = false;
        break;
      }
    }
  }
  return made;
}

void Picture::TakeTexels(Transformed& made, const Drawn& drawn) {
  made.texels.reserve(static_cast<size_t>(made.at.w) * static_cast<size_t>(made.at.h));
  for (int y = made.at.y; y < made.at.y + made.at.h; ++y) {
    const auto row = drawn.argb.begin() + static_cast<std::ptrdiff_t>(y - drawn.top) * drawn.w +
                     (made.at.x - drawn.left);
    made.texels.insert(made.texels.end(), row, row + made.at.w);
  }
}

bool Picture::KeepsTexels(const Transformed& made) {
  return made.key.kind == Kind::kUntinted &&
         int64_t{made.at.w} * made.at.h <= kMaxTransformedPixels / 16;
}

Picture::Transformed* Picture::Keep(SDL_Renderer* r, Transformed made, Drawn& drawn,
                                    bool onScreen) {
  const Key& key = made.key;
  const size_t first = static_cast<size_t>(made.at.y - drawn.top) * drawn.w +
                       static_cast<size_t>(made.at.x - drawn.left);
  const int64_t pixels = int64_t{made.at.w} * made.at.h;
  // NOTE: a glyph atlas's white copy keeps its opacity alone: a menu's title at every angle of
  // its wobble fits the budget that way, not as whole pixels.
  const bool white = glyphs_ && key.kind == Kind::kUntinted && made.at.w > 0 &&
                     AllWhite(&drawn.argb[first], made.at.w, made.at.h, drawn.w);
  const bool texels = !white && (onScreen || KeepsTexels(made));
  const bool texture = !white && made.at.w > 0 && (key.kind != Kind::kTinted || !onScreen);
  // NOTE: what the copy holds is counted before it is made: over the budget by this copy at most
  // while what it is made from is held too. The store counts it again as it takes it.
  const int64_t bytes = (white ? pixels : 4 * pixels * ((texels ? 1 : 0) + (texture ? 1 : 0))) +
                        kCopyEntryBytes + (texture ? kCopyTextureBytes : 0);
  MakingBytes making;
  if (!making.Hold(bytes, bytes)) return nullptr;
  if (white) {
    made.opacity.resize(static_cast<size_t>(pixels));
    for (int y = 0; y < made.at.h; ++y) {
      const uint32_t* row = &drawn.argb[first + static_cast<size_t>(y) * drawn.w];
      uint8_t* out = &made.opacity[static_cast<size_t>(y) * made.at.w];
      for (int x = 0; x < made.at.w; ++x) out[x] = static_cast<uint8_t>(row[x] >> 24);
    }
    drawn.Free();
    // Where there is no room, SDL draws the copy wherever that texture would.
    RoomInWhiteTexture(r, made.at.w, made.at.h);
    making.Release();
    return copies_.Insert(std::move(made));
  }
  if (texels) TakeTexels(made, drawn);
  if (texture) {
    made.tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, made.at.w,
                                 made.at.h);
    if (!made.tex) return nullptr;
    SDL_UpdateTexture(made.tex, nullptr, &drawn.argb[first], drawn.w * 4);
    if (key.kind == Kind::kTinted) {
      // Drawn as it is from now on.
      SDL_SetTextureBlendMode(made.tex, key.blend == LIGHTBLEND ? SDL_BLENDMODE_ADD
                                        : made.opaque            ? SDL_BLENDMODE_NONE
                                                                 : SDL_BLENDMODE_BLEND);
    }
  }
  drawn.Free();
  making.Release();
  return copies_.Insert(std::move(made));
}

}  // namespace platform::render
