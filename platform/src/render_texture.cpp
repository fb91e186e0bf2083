// Pictures: CPU-side ARGB pixels with textures made lazily for whichever renderer is current, so
// images and fonts can be loaded before a display exists and survive CloseDisplay/OpenDisplay.
// Depends on SDL2's render API. Each picture keeps a plain texture and, once mask blend is used,
// a thresholded copy (alpha below half dropped, the rest opaque) drawn with alpha blending; on
// SDL's software renderer it draws turned, scaled or tinted copies from copies kept in its store
// (kept_copies.h), made as kept_copy_making.cpp makes them. Also the copying of a region to the
// screen that every picture and glyph goes through.
// NOTE: like SDL's renderer, all of it is for one render thread only.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "copy_clip.h"
#include "internal.h"
#include "platform/draw.h"
#include "platform/math.h"
#include "render_internal.h"

namespace platform::render {

namespace {

bool g_useTransformed = true;

}  // namespace

uint32_t StateTint() {
  const DrawState& s = g_state;
  const uint8_t a = (s.blend == MASKBLEND || s.blend == SOLIDBLEND) ? 255 : s.alpha8;
  return (uint32_t{s.r} << 24) | (uint32_t{s.g} << 16) | (uint32_t{s.b} << 8) | a;
}

void ApplyMods(SDL_Texture* t) {
  const DrawState& s = g_state;
  const uint32_t tint = StateTint();
  SDL_SetTextureColorMod(t, tint >> 24, (tint >> 16) & 255, (tint >> 8) & 255);
  SDL_SetTextureAlphaMod(t, tint & 255);
  SDL_SetTextureBlendMode(t, SdlBlend(s.blend));
}

bool IsSoftwareRenderer(SDL_Renderer* r) {
  static unsigned askedFor = 0;
  static bool software = false;
  if (askedFor != g_rendererGeneration) {
    askedFor = g_rendererGeneration;
    SDL_RendererInfo info;
    software = SDL_GetRendererInfo(r, &info) == 0 && std::strcmp(info.name, "software") == 0;
  }
  return software;
}

void UseTransformedCopies(bool on) { g_useTransformed = on; }
bool UsingOwnDrawing() { return g_useTransformed; }

Picture::~Picture() {
  // NOTE: textures of an older renderer died with it; only the current one's are ours to free.
  if (gen_ == g_rendererGeneration && internal::Renderer()) {
    for (SDL_Texture* t : tex_) {
      if (t) SDL_DestroyTexture(t);
    }
  }
  // A picture as large as a screen is as large as a kept copy: its memory goes back likewise.
  const int64_t bytes =
      4 * static_cast<int64_t>(argb.size()) * (1 + (tex_[0] ? 1 : 0) + (tex_[1] ? 1 : 0));
  std::vector<uint32_t>().swap(argb);
  NoteFreedBytes(bytes);
}

SDL_Texture* Picture::Make(bool mask) {
  SDL_Renderer* r = internal::Renderer();
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Texture* t =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t) return nullptr;
  if (mask) {
    std::vector<uint32_t> copy(argb);
    for (uint32_t& px : copy) px = MaskTexel(px);
    SDL_UpdateTexture(t, nullptr, copy.data(), width * 4);
  } else {
    SDL_UpdateTexture(t, nullptr, argb.data(), width * 4);
  }
  SDL_SetTextureScaleMode(t, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return t;
}

void Picture::Replace(const std::vector<uint32_t>& pixels) {
  std::copy(pixels.begin(), pixels.end(), argb.begin());
  if (gen_ == g_rendererGeneration && internal::Renderer()) {
    if (tex_[0] && SDL_UpdateTexture(tex_[0], nullptr, argb.data(), width * 4) != 0) {
      SDL_DestroyTexture(tex_[0]);
      tex_[0] = nullptr;
    }
    if (tex_[1]) SDL_DestroyTexture(tex_[1]);
    tex_[1] = nullptr;
  } else {
    tex_[0] = tex_[1] = nullptr;  // gone with their renderer
  }
  copies_.DropAll();
}

SDL_Texture* Picture::Prepare() {
  SDL_Renderer* r = internal::Renderer();
  const DrawState& s = g_state;
  if (!r || s.clip.w <= 0 || s.clip.h <= 0) return nullptr;
  if (gen_ != g_rendererGeneration) {
    gen_ = g_rendererGeneration;
    tex_[0] = tex_[1] = nullptr;
    copies_.ForRenderer(gen_);
  }
  const int v = s.blend == MASKBLEND ? 1 : 0;
  SDL_Texture*& t = tex_[v];
  if (!t) {
    t = Make(v == 1);
    if (!t) return nullptr;
    mods_[v] = kNoTint;  // SDL's defaults
    blendSet_[v] = -1;
  }
  const uint32_t mods = StateTint();
  if (mods != mods_[v]) {
    SDL_SetTextureColorMod(t, mods >> 24, (mods >> 16) & 255, (mods >> 8) & 255);
    SDL_SetTextureAlphaMod(t, mods & 255);
    mods_[v] = mods;
  }
  if (s.blend != blendSet_[v]) {
    SDL_SetTextureBlendMode(t, SdlBlend(s.blend));
    blendSet_[v] = s.blend;
  }
  return t;
}


bool Picture::DrawKept(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst,
                       double angle, SDL_FPoint centre, int flip) {
  const DrawState& s = g_state;
  // NOTE: solid and shade blends stay with SDL: under them a transparent pixel is no no-op, and
  // SDL turns copies for them with masks and white margins of their own. A render target other
  // than the screen has an opacity channel, which a baked copy would fill differently.
  const bool keepable = s.blend == ALPHABLEND || s.blend == LIGHTBLEND || s.blend == MASKBLEND;
  if (!g_useTransformed || !keepable || !IsSoftwareRenderer(r) || SDL_GetRenderTarget(r)) {
    return false;
  }
  Key key{s.blend == MASKBLEND ? 1 : 0,
          src,
          static_cast<int>(dst.w),
          static_cast<int>(dst.h),
          angle,
          centre,
          flip,
          Kind::kUntinted,
          kNoTint,
          0,
          0};
  if (key.w <= 0 || key.h <= 0) return false;
  // NOTE: a copy of a few pixels saves a fraction of a microsecond a draw, and holds a texture
  // and an entry many times the size of its pixels: SDL draws it afresh.
  if (int64_t{key.w} * key.h < kLeastKeptPixels) return false;
  key = key.Keyed(Kind::kUntinted);
  Transformed* copy = nullptr;
  const uint32_t tint = StateTint();
  // NOTE: SDL blends an unsmoothed copy it scales straight into the screen (one inside the clip)
  // as it blends a tinted one, with a rounding a plain copy of it does not have: such a copy is
  // kept with the "tint" of white baked in, as the tinted ones are.
  const SDL_Rect& clip = s.clip;
  const int left = static_cast<int>(dst.x), top = static_cast<int>(dst.y);
  const bool blendsAsTinted = s.blend == ALPHABLEND && !linear && angle == 0 &&
                              flip == SDL_FLIP_NONE && (key.w != src.w || key.h != src.h) &&
                              left >= clip.x && top >= clip.y &&
                              int64_t{left} + key.w <= int64_t{clip.x} + clip.w &&
                              int64_t{top} + key.h <= int64_t{clip.y} + clip.h;
  // NOTE: a copy in light blend is kept premultiplied even untinted, which SDL adds faster.
  if (!glyphs_ && (tint != kNoTint || s.blend == LIGHTBLEND || blendsAsTinted)) {
    // A tinted copy, unless this region so turned and scaled is known to need the screen blend
    // where there is none.
    if (s.blend == LIGHTBLEND || !copies_.Find(key.Keyed(Kind::kSoft))) {
      copy = FindOrMake(r, t, key.Keyed(Kind::kTinted, tint, s.blend));
      // Not kept (yet): an untinted copy serves, tinted as it is drawn.
      if (copy && copy->key.kind == Kind::kSoft) copy = nullptr;
    }
    // Untinted, no other copy blends as SDL does.
    if (!copy && tint == kNoTint && blendsAsTinted) return false;
  }
  if (!copy) {
    // NOTE: SDL copies an unturned, unscaled region as fast as a kept copy of it.
    if (key.Unchanged()) return false;
    copy = FindOrMake(r, t, key);
    if (!copy) return false;
  }
  copies_.NoteDrawn(*copy);
  // NOTE: where SDL's software renderer puts the copy: from the whole pixels the destination
  // rectangle is cut down to. One beyond the range of a pixel coordinate is beyond the screen.
  const int64_t x = int64_t{static_cast<int>(dst.x)} + copy->at.x;
  const int64_t y = int64_t{static_cast<int>(dst.y)} + copy->at.y;
  if (!PixelSafe(static_cast<double>(x)) || !PixelSafe(static_cast<double>(y))) return true;
  const SDL_Rect at{static_cast<int>(x), static_cast<int>(y), copy->at.w, copy->at.h};
  if (copy->key.kind == Kind::kTinted && !copy->texels.empty()) {
    return BlendOntoScreen(r, copy->texels.data(), at.w, at.h, at.x, at.y,
                           copy->key.blend == LIGHTBLEND);
  }
  const bool white = !copy->opacity.empty();
  if (white && tint == kNoTint && s.blend == ALPHABLEND && !copy->opaque &&
      WhiteOntoScreen(r, copy->opacity.data(), at.w, at.h, at.x, at.y)) {
    return true;
  }
  SDL_Texture* const tex = white ? WhiteTexture(r, copy->opacity, at.w, at.h) : copy->tex;
  if (!tex) return !white;  // nothing but transparent pixels, or no texture to put them back in
  if (copy->key.kind == Kind::kUntinted) {
    ApplyMods(tex);
    // An opaque copy drawn as it is covers what lies below: a plain copy does the same, faster.
    if (copy->opaque && tint == kNoTint && s.blend != LIGHTBLEND) {
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    }
  }
  const SDL_Rect part{0, 0, at.w, at.h};
  SDL_RenderCopy(r, tex, &part, &at);
  return true;
}

Picture::Transformed* Picture::FindOrMake(SDL_Renderer* r, SDL_Texture* t, const Key& key) {
  if (Transformed* kept = copies_.Find(key)) return kept;
  // NOTE: a copy is made when asked for a second time: a particle spinning or fading on its own
  // draws each turn and shade once, and making a copy through SDL costs more than SDL's drawing
  // of it. A tinted copy this picture turns itself costs less to make and blend than SDL's
  // drawing: it is made at once, and a second ask keeps it as it is (a chain of copies along a
  // beam is turned once).
  const bool atOnce = key.kind == Kind::kTinted && TurnsItself(key) && CanBlendOntoScreen(r);
  // NOTE: copies that were dropped unused are made no more for a while: SDL draws them. One made
  // at once pays for itself even drawn once, but is not kept then.
  const bool refused = copies_.Refuses(key);
  if (refused || !copies_.SeenBefore(key)) {
    if (!atOnce) return nullptr;
    if (Transformed* pending = copies_.Pending(key)) return pending;
    copies_.DropPending();
    Transformed made;
    if (!MakeTurnedTinted(r, t, key, made)) return nullptr;
    return copies_.Pend(std::move(made));
  }
  if (atOnce) {
    if (std::optional<Transformed> pending = copies_.TakePending(key)) {
      return copies_.Insert(std::move(*pending));
    }
    Transformed made;
    return MakeTurnedTinted(r, t, key, made) ? copies_.Insert(std::move(made)) : nullptr;
  }
  return MakeAndKeep(r, t, key);
}

void CopyRegion(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& src, double px, double py,
                double hx, double hy, double fx, double fy, Picture* picture) {
  const DrawState& s = g_state;
  if (!PixelSafe(px) || !PixelSafe(py) || !PixelSafe(hx * fx) || !PixelSafe(hy * fy) ||
      !PixelSafe(src.w * fx) || !PixelSafe(src.h * fy)) {
    return;
  }
  if (s.sinr == 0 && s.cosr == 1 && fx > 0 && fy > 0) {
    const double left = px - hx * fx, top = py - hy * fy;
    if (fx == 1 && fy == 1) {
      SDL_Rect dst{static_cast<int>(std::floor(left + 0.5)), static_cast<int>(std::floor(top + 0.5)),
                   src.w, src.h};
      // A tinted copy, or one in light blend, is kept with the tint baked in where that gives
      // the same pixels.
      if (picture && (StateTint() != kNoTint || s.blend == LIGHTBLEND)) {
        const SDL_FRect at{static_cast<float>(dst.x), static_cast<float>(dst.y),
                           static_cast<float>(src.w), static_cast<float>(src.h)};
        if (picture->DrawKept(r, t, src, at, 0, SDL_FPoint{0, 0}, SDL_FLIP_NONE)) return;
      }
      SDL_RenderCopy(r, t, &src, &dst);
    } else {
      SDL_FRect dst{static_cast<float>(left), static_cast<float>(top),
                    static_cast<float>(src.w * fx), static_cast<float>(src.h * fy)};
      if (DrawClippedCopy(r, t, src, dst, 0, SDL_FPoint{0, 0}, SDL_FLIP_NONE)) return;
      // A copy kept is scaled whole already.
      if (picture && picture->DrawKept(r, t, src, dst, 0, SDL_FPoint{0, 0}, SDL_FLIP_NONE)) {
        return;
      }
      if (ScaledAcrossClip(r, t, src, dst) && DrawScaledWhole(r, t, src, dst)) return;
      SDL_RenderCopyF(r, t, &src, &dst);
    }
    return;
  }
  int flip = SDL_FLIP_NONE;
  double cx = hx * fx, cy = hy * fy;
  if (fx < 0) {
    flip |= SDL_FLIP_HORIZONTAL;
    cx = (src.w - hx) * -fx;
  }
  if (fy < 0) {
    flip |= SDL_FLIP_VERTICAL;
    cy = (src.h - hy) * -fy;
  }
  // NOTE: the turned box lies around the centre: beyond the range of a pixel coordinate it
  // leaves that of an int.
  if (!PixelSafe(cx) || !PixelSafe(cy)) return;
  // SDL's whole-turn test takes angle / 360 as an int: a turn that large is taken whole turns off.
  const double angle = std::fabs(s.rotation) < 1e9 ? s.rotation : std::fmod(s.rotation, 360.0);
  SDL_FRect dst{static_cast<float>(px - cx), static_cast<float>(py - cy),
                static_cast<float>(src.w * std::fabs(fx)), static_cast<float>(src.h * std::fabs(fy))};
  SDL_FPoint centre{static_cast<float>(cx), static_cast<float>(cy)};
  if (DrawClippedCopy(r, t, src, dst, angle, centre, flip)) return;
  if (picture && picture->DrawKept(r, t, src, dst, angle, centre, flip)) return;
  SDL_RenderCopyExF(r, t, &src, &dst, angle, &centre, static_cast<SDL_RendererFlip>(flip));
}

}  // namespace platform::render
