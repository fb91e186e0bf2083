// Pictures: CPU-side ARGB pixels with textures made lazily for whichever renderer is current, so
// images and fonts can be loaded before a display exists and survive CloseDisplay/OpenDisplay.
// Depends on SDL2's render API. Each picture keeps a plain texture and, once mask blend is used,
// a thresholded copy (alpha below half dropped, the rest opaque) drawn with alpha blending.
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

}  // namespace platform::render
