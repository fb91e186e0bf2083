// Pictures: CPU-side ARGB pixels with textures made lazily for whichever renderer is current, so
// images and fonts can be loaded before a display exists and survive CloseDisplay/OpenDisplay.
// Depends on SDL2's render API. Each picture keeps a plain texture and, once mask blend is used,
// a thresholded copy (alpha below half dropped, the rest opaque) drawn with alpha blending.
#include <cmath>

#include "internal.h"
#include "platform/draw.h"
#include "render_internal.h"

namespace platform::render {

Picture::~Picture() {
  // NOTE: textures of an older renderer died with it; only the current one's are ours to free.
  if (gen_ == g_rendererGeneration && internal::Renderer()) {
    for (SDL_Texture* t : tex_) {
      if (t) SDL_DestroyTexture(t);
    }
  }
}

SDL_Texture* Picture::Make(bool mask) {
  SDL_Renderer* r = internal::Renderer();
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Texture* t =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t) return nullptr;
  if (mask) {
    std::vector<uint32_t> copy(argb);
    for (uint32_t& px : copy) px = (px >> 24) >= 128 ? (px | 0xFF000000u) : 0;
    SDL_UpdateTexture(t, nullptr, copy.data(), width * 4);
  } else {
    SDL_UpdateTexture(t, nullptr, argb.data(), width * 4);
  }
  SDL_SetTextureScaleMode(t, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return t;
}

SDL_Texture* Picture::Prepare() {
  SDL_Renderer* r = internal::Renderer();
  const DrawState& s = g_state;
  if (!r || s.clip.w <= 0 || s.clip.h <= 0) return nullptr;
  if (gen_ != g_rendererGeneration) {
    gen_ = g_rendererGeneration;
    tex_[0] = tex_[1] = nullptr;
  }
  const int v = s.blend == MASKBLEND ? 1 : 0;
  SDL_Texture*& t = tex_[v];
  if (!t) {
    t = Make(v == 1);
    if (!t) return nullptr;
    mods_[v] = 0xFFFFFFFFu;  // SDL's defaults
    blendSet_[v] = -1;
  }
  const uint8_t a = (s.blend == MASKBLEND || s.blend == SOLIDBLEND) ? 255 : s.alpha8;
  const uint32_t mods = (uint32_t{s.r} << 24) | (uint32_t{s.g} << 16) | (uint32_t{s.b} << 8) | a;
  if (mods != mods_[v]) {
    SDL_SetTextureColorMod(t, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(t, a);
    mods_[v] = mods;
  }
  if (s.blend != blendSet_[v]) {
    SDL_SetTextureBlendMode(t, SdlBlend(s.blend));
    blendSet_[v] = s.blend;
  }
  return t;
}

void CopyRegion(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& src, double px, double py,
                double hx, double hy, double fx, double fy) {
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
      SDL_RenderCopy(r, t, &src, &dst);
    } else {
      SDL_FRect dst{static_cast<float>(left), static_cast<float>(top),
                    static_cast<float>(src.w * fx), static_cast<float>(src.h * fy)};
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
  SDL_FRect dst{static_cast<float>(px - cx), static_cast<float>(py - cy),
                static_cast<float>(src.w * std::fabs(fx)), static_cast<float>(src.h * std::fabs(fy))};
  SDL_FPoint centre{static_cast<float>(cx), static_cast<float>(cy)};
  SDL_RenderCopyExF(r, t, &src, &dst, s.rotation, &centre, static_cast<SDL_RendererFlip>(flip));
}

}  // namespace platform::render
