// Pictures: CPU-side ARGB pixels with textures made lazily for whichever renderer is current, so
// images and fonts can be loaded before a display exists and survive CloseDisplay/OpenDisplay.
// Depends on SDL2's render API. Each picture keeps a plain texture and, once mask blend is used,
// a thresholded copy (alpha below half dropped, the rest opaque) drawn with alpha blending; on
// SDL's software renderer also a few copies turned and scaled as drawn lately.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "internal.h"
#include "platform/draw.h"
#include "platform/math.h"
#include "render_internal.h"

namespace platform::render {

namespace {

size_t g_transformedCopies = 0;
bool g_useTransformed = true;
uint64_t g_useClock = 0;

// Copies seen once and not kept, per picture: a copy is kept when asked for again meanwhile.
constexpr size_t kSeen = 8;

// True when r is SDL's software renderer; asked once per renderer.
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

// The colour, opacity and blend of the drawing state on texture t, as Prepare sets them.
void ApplyMods(SDL_Texture* t) {
  const DrawState& s = g_state;
  SDL_SetTextureColorMod(t, s.r, s.g, s.b);
  SDL_SetTextureAlphaMod(t, (s.blend == MASKBLEND || s.blend == SOLIDBLEND) ? 255 : s.alpha8);
  SDL_SetTextureBlendMode(t, SdlBlend(s.blend));
}

}  // namespace

size_t TransformedCopies() { return g_transformedCopies; }
void UseTransformedCopies(bool on) { g_useTransformed = on; }

Picture::~Picture() {
  // NOTE: textures of an older renderer died with it; only the current one's are ours to free.
  if (gen_ == g_rendererGeneration && internal::Renderer()) {
    for (SDL_Texture* t : tex_) {
      if (t) SDL_DestroyTexture(t);
    }
    while (!transformed_.empty()) DropTransformed(transformed_.size() - 1);
  }
  g_transformedCopies -= transformed_.size();
}

bool Picture::SameCopy(const Transformed& a, const Transformed& b) {
  return a.variant == b.variant && SDL_RectEquals(&a.src, &b.src) && a.w == b.w && a.h == b.h &&
         a.angle == b.angle && a.centre.x == b.centre.x && a.centre.y == b.centre.y &&
         a.flip == b.flip;
}

void Picture::ForgetTextures() {
  tex_[0] = tex_[1] = nullptr;
  seen_.clear();
  g_transformedCopies -= transformed_.size();
  transformed_.clear();
}

void Picture::DropTransformed(size_t index) {
  if (transformed_[index].tex) SDL_DestroyTexture(transformed_[index].tex);
  transformed_.erase(transformed_.begin() + static_cast<std::ptrdiff_t>(index));
  --g_transformedCopies;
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
    ForgetTextures();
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

bool Picture::DrawTransformed(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& src,
                              const SDL_FRect& dst, double angle, SDL_FPoint centre, int flip) {
  const DrawState& s = g_state;
  // NOTE: solid and shade blends stay with SDL: under them a transparent pixel is no no-op, and
  // SDL turns copies for them with masks and white margins of their own.
  const bool keepable = s.blend == ALPHABLEND || s.blend == LIGHTBLEND || s.blend == MASKBLEND;
  if (!g_useTransformed || !keepable || !IsSoftwareRenderer(r)) {
    return false;
  }
  Transformed key{s.blend == MASKBLEND ? 1 : 0, src, static_cast<int>(dst.w),
                  static_cast<int>(dst.h), angle, centre, flip, nullptr, SDL_Rect{}, 0};
  if (key.w <= 0 || key.h <= 0) return false;
  Transformed* copy = nullptr;
  for (Transformed& kept : transformed_) {
    if (SameCopy(kept, key)) {
      copy = &kept;
      break;
    }
  }
  if (!copy) {
    // NOTE: a copy is made when asked for a second time: a particle spinning on its own draws
    // each turn once, and making a copy costs more than SDL's drawing of it.
    const auto seen = std::find_if(seen_.begin(), seen_.end(),
                                   [&key](const Transformed& s) { return SameCopy(s, key); });
    if (seen == seen_.end()) {
      if (seen_.size() == kSeen) seen_.erase(seen_.begin());
      seen_.push_back(key);
      return false;
    }
    seen_.erase(seen);
    copy = MakeTransformed(r, t, key);
    if (!copy) return false;
  }
  copy->lastUse = ++g_useClock;
  if (!copy->tex) return true;  // nothing but transparent pixels
  ApplyMods(copy->tex);
  // NOTE: where SDL's software renderer puts the copy: from the whole pixels the destination
  // rectangle is cut down to.
  const SDL_Rect at{static_cast<int>(dst.x) + copy->at.x, static_cast<int>(dst.y) + copy->at.y,
                    copy->at.w, copy->at.h};
  SDL_RenderCopy(r, copy->tex, nullptr, &at);
  return true;
}

Picture::Transformed* Picture::MakeTransformed(SDL_Renderer* r, SDL_Texture* t,
                                               const Transformed& key) {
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
  if (!PixelSafe(minX) || !PixelSafe(maxX) || !PixelSafe(minY) || !PixelSafe(maxY)) return nullptr;
  const int left = static_cast<int>(std::floor(minX)) - 2;
  const int top = static_cast<int>(std::floor(minY)) - 2;
  const int w = static_cast<int>(std::ceil(maxX)) + 2 - left;
  const int h = static_cast<int>(std::ceil(maxY)) + 2 - top;
  if (static_cast<int64_t>(w) * h > kMaxTransformedPixels / 4) return nullptr;

  // SDL draws the copy once, unblended and untinted, into a transparent target; what it drew is
  // what it would have blended into the screen.
  SDL_Texture* target =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) return nullptr;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  bool drawn = false;
  if (SDL_SetRenderTarget(r, target) == 0) {
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    const SDL_FRect place{static_cast<float>(-left), static_cast<float>(-top),
                          static_cast<float>(key.w), static_cast<float>(key.h)};
    const int copied =
        key.angle == 0 && key.flip == SDL_FLIP_NONE
            ? SDL_RenderCopyF(r, t, &key.src, &place)
            : SDL_RenderCopyExF(r, t, &key.src, &place, key.angle, &key.centre,
                                static_cast<SDL_RendererFlip>(key.flip));
    drawn = copied == 0 &&
            SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) == 0;
    SDL_SetRenderTarget(r, nullptr);
    ApplyMods(t);
  }
  SDL_DestroyTexture(target);
  if (!drawn) return nullptr;

  // Keep the smallest rectangle round the pixels that are not fully transparent: blending a
  // transparent pixel changes nothing.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if ((pixels[static_cast<size_t>(y) * w + x] >> 24) != 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  Transformed made = key;
  if (x1 >= 0) {
    made.at = SDL_Rect{x0 + left, y0 + top, x1 - x0 + 1, y1 - y0 + 1};
    made.tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, made.at.w,
                                 made.at.h);
    if (!made.tex) return nullptr;
    SDL_UpdateTexture(made.tex, nullptr, &pixels[static_cast<size_t>(y0) * w + x0], w * 4);
  }
  // Make room: the least recently drawn copies go first.
  const auto pixelsKept = [this] {
    int64_t sum = 0;
    for (const Transformed& kept : transformed_) sum += int64_t{kept.at.w} * kept.at.h;
    return sum;
  };
  const int64_t needed = int64_t{made.at.w} * made.at.h;
  while (!transformed_.empty() && (transformed_.size() >= kMaxTransformed ||
                                   pixelsKept() + needed > kMaxTransformedPixels)) {
    const auto oldest = std::min_element(
        transformed_.begin(), transformed_.end(),
        [](const Transformed& a, const Transformed& b) { return a.lastUse < b.lastUse; });
    DropTransformed(static_cast<size_t>(oldest - transformed_.begin()));
  }
  transformed_.push_back(made);
  ++g_transformedCopies;
  return &transformed_.back();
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
      SDL_RenderCopy(r, t, &src, &dst);
    } else {
      SDL_FRect dst{static_cast<float>(left), static_cast<float>(top),
                    static_cast<float>(src.w * fx), static_cast<float>(src.h * fy)};
      if (picture && picture->DrawTransformed(r, t, src, dst, 0, SDL_FPoint{0, 0}, SDL_FLIP_NONE)) {
        return;
      }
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
  if (picture && picture->DrawTransformed(r, t, src, dst, s.rotation, centre, flip)) return;
  SDL_RenderCopyExF(r, t, &src, &dst, s.rotation, &centre, static_cast<SDL_RendererFlip>(flip));
}

}  // namespace platform::render
