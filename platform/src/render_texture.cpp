// Pictures: CPU-side ARGB pixels with textures made lazily for whichever renderer is current, so
// images and fonts can be loaded before a display exists and survive CloseDisplay/OpenDisplay.
// Depends on SDL2's render API. Each picture keeps a plain texture and, once mask blend is used,
// a thresholded copy (alpha below half dropped, the rest opaque) drawn with alpha blending; on
// SDL's software renderer also a few copies turned, scaled or tinted as drawn lately, within
// one budget for all pictures together.
// NOTE: like SDL's renderer, all of it is for one render thread only.
#include <algorithm>
#include <climits>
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
// Bytes held by kept copies over all pictures (pending and last scaled ones too).
int64_t g_bytesKept = 0;
uint64_t g_copiesMade = 0;

// The tint of a texture drawn as it is: white, opaque.
constexpr uint32_t kNoTint = 0xFFFFFFFFu;

// The colour and opacity of the drawing state as textures take them, 0xRRGGBBAA: mask and solid
// blend draw opaque whatever the alpha.
uint32_t StateTint() {
  const DrawState& s = g_state;
  const uint8_t a = (s.blend == MASKBLEND || s.blend == SOLIDBLEND) ? 255 : s.alpha8;
  return (uint32_t{s.r} << 24) | (uint32_t{s.g} << 16) | (uint32_t{s.b} << 8) | a;
}

// The colour, opacity and blend of the drawing state on texture t, as Prepare sets them.
void ApplyMods(SDL_Texture* t) {
  const DrawState& s = g_state;
  const uint32_t tint = StateTint();
  SDL_SetTextureColorMod(t, tint >> 24, (tint >> 16) & 255, (tint >> 8) & 255);
  SDL_SetTextureAlphaMod(t, tint & 255);
  SDL_SetTextureBlendMode(t, SdlBlend(s.blend));
}

// A mask texel: opacity below half dropped, the rest made opaque.
inline uint32_t MaskTexel(uint32_t px) { return (px >> 24) >= 128 ? (px | 0xFF000000u) : 0; }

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

// Bytes a kept copy holds: its texture's, its texels' and its opacity's.
template <class Copy>
int64_t BytesHeld(const Copy& copy) {
  return 4 * int64_t{copy.at.w} * copy.at.h * ((copy.tex ? 1 : 0) + (copy.texels.empty() ? 0 : 1)) +
         static_cast<int64_t>(copy.opacity.size());
}

}  // namespace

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

size_t TransformedCopies() { return g_transformedCopies; }
uint64_t TransformedCopiesMade() { return g_copiesMade; }
int64_t TransformedBytes() { return g_bytesKept; }
int64_t TransformedBytesBudget() {
  const int64_t screen = 4 * int64_t{std::max(g_state.outW, 0)} * std::max(g_state.outH, 0);
  return std::max(kMinTransformedBytes, kTransformedScreens * screen);
}
void UseTransformedCopies(bool on) { g_useTransformed = on; }
bool UsingOwnDrawing() { return g_useTransformed; }

Picture::~Picture() {
  // NOTE: textures of an older renderer died with it; only the current one's are ours to free.
  if (gen_ == g_rendererGeneration && internal::Renderer()) {
    for (SDL_Texture* t : tex_) {
      if (t) SDL_DestroyTexture(t);
    }
    while (!transformed_.empty()) DropTransformed(transformed_.size() - 1);
  }
  ForgetTextures();
  DropScaled();
}

Picture* Picture::keepers_ = nullptr;

void Picture::Hold(int64_t bytes) {
  bytes_ += bytes;
  g_bytesKept += bytes;
  const bool listed = keepers_ == this || previousKeeper_;
  if (bytes_ > 0 && !listed) {
    nextKeeper_ = keepers_;
    if (keepers_) keepers_->previousKeeper_ = this;
    keepers_ = this;
  } else if (bytes_ == 0 && listed) {
    (previousKeeper_ ? previousKeeper_->nextKeeper_ : keepers_) = nextKeeper_;
    if (nextKeeper_) nextKeeper_->previousKeeper_ = previousKeeper_;
    previousKeeper_ = nextKeeper_ = nullptr;
  }
}

void Picture::DropScaled() {
  Hold(-4 * static_cast<int64_t>(scaled_.size()));
  std::vector<uint32_t>().swap(scaled_);
  scaledW_ = scaledH_ = 0;
}

void Picture::DropPending() {
  if (!pending_) return;
  Hold(-BytesHeld(*pending_));
  pending_.reset();
}

uint64_t Picture::LeastRecentUse() const {
  uint64_t least = UINT64_MAX;
  for (const Transformed& copy : transformed_) {
    if (copy.lastUse < least && BytesHeld(copy) > 0) least = copy.lastUse;
  }
  if (pending_ && pending_->lastUse < least && BytesHeld(*pending_) > 0) least = pending_->lastUse;
  if (!scaled_.empty() && scaledUse_ < least) least = scaledUse_;
  return least;
}

bool Picture::DropUsedAt(uint64_t use) {
  if (gen_ != g_rendererGeneration) {
    ForgetTextures();  // all of them dead with their renderer
    DropScaled();
    return true;
  }
  if (!scaled_.empty() && scaledUse_ == use) {
    DropScaled();
    return true;
  }
  if (pending_ && pending_->lastUse == use) {
    DropPending();
    return true;
  }
  for (size_t i = 0; i < transformed_.size(); ++i) {
    if (transformed_[i].lastUse == use) {
      DropTransformed(i);
      return true;
    }
  }
  return false;
}

bool Picture::MakeRoom(int64_t bytes) {
  if (bytes > TransformedBytesBudget()) return false;
  while (g_bytesKept + bytes > TransformedBytesBudget()) {
    // NOTE: the use clock counts every use of every copy, so the least over all pictures is the
    // copy drawn longest ago; copies of a renderer closed since are dropped first.
    // Each drop scans every picture holding copies: few enough today.
    Picture* oldest = nullptr;
    uint64_t when = UINT64_MAX;
    for (Picture* p = keepers_; p; p = p->nextKeeper_) {
      const uint64_t use = p->gen_ == g_rendererGeneration ? p->LeastRecentUse() : 0;
      if (!oldest || use < when) {
        oldest = p;
        when = use;
      }
    }
    if (!oldest || !oldest->DropUsedAt(when)) break;
  }
  return g_bytesKept + bytes <= TransformedBytesBudget();
}

Picture::Key Picture::Keyed(Key key, Kind kind, uint32_t tint, int blend) {
  key.kind = kind;
  key.tint = kind == Kind::kTinted ? tint : kNoTint;
  key.blend = kind == Kind::kTinted ? blend : 0;
  uint64_t angle = 0;
  std::memcpy(&angle, &key.angle, sizeof angle);
  uint32_t cx = 0, cy = 0;
  std::memcpy(&cx, &key.centre.x, sizeof cx);
  std::memcpy(&cy, &key.centre.y, sizeof cy);
  const auto mix = [](uint64_t h, uint64_t v) {
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
  };
  uint64_t h = mix(uint64_t(uint32_t(key.src.x)) << 32 | uint32_t(key.src.y),
                   uint64_t(uint32_t(key.src.w)) << 32 | uint32_t(key.src.h));
  h = mix(h, uint64_t(uint32_t(key.w)) << 32 | uint32_t(key.h));
  h = mix(h, angle);
  h = mix(h, uint64_t(cx) << 32 | cy);
  h = mix(h, uint64_t(key.tint) << 32 | uint64_t(uint8_t(key.blend)) << 16 |
                 uint64_t(uint8_t(key.flip)) << 8 | uint64_t(kind) << 4 | uint64_t(key.variant));
  key.hash = h;
  return key;
}

bool Picture::Unchanged(const Key& key) {
  return key.angle == 0 && key.flip == SDL_FLIP_NONE && key.w == key.src.w && key.h == key.src.h;
}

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

bool Picture::SameCopy(const Key& a, const Key& b) {
  return a.hash == b.hash && a.variant == b.variant && SDL_RectEquals(&a.src, &b.src) &&
         a.w == b.w && a.h == b.h && a.angle == b.angle && a.centre.x == b.centre.x &&
         a.centre.y == b.centre.y && a.flip == b.flip && a.kind == b.kind && a.tint == b.tint &&
         a.blend == b.blend;
}

void Picture::ForgetTextures() {
  tex_[0] = tex_[1] = nullptr;
  seen_.clear();
  seenNext_ = 0;
  DropPending();
  g_transformedCopies -= transformed_.size();
  for (const Transformed& copy : transformed_) Hold(-BytesHeld(copy));
  transformed_.clear();
}

void Picture::DropTransformed(size_t index) {
  Transformed& dropped = transformed_[index];
  if (dropped.tex) SDL_DestroyTexture(dropped.tex);
  Hold(-BytesHeld(dropped));
  // NOTE: the order of kept copies means nothing; the last one fills the gap.
  if (index + 1 != transformed_.size()) dropped = std::move(transformed_.back());
  transformed_.pop_back();
  --g_transformedCopies;
}

size_t Picture::MaxKept() const { return glyphs ? kMaxGlyphCopies : kMaxTransformed; }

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

Picture::Transformed* Picture::Find(const Key& key) {
  // NOTE: copies come in runs (the links of one chain, a crowd of one kind): the one found last
  // is looked at first.
  const auto matches = [&key](const Transformed& kept) {
    return kept.key.hash == key.hash && SameCopy(kept.key, key);
  };
  if (lastFound_ < transformed_.size() && matches(transformed_[lastFound_])) {
    return &transformed_[lastFound_];
  }
  for (size_t i = 0; i < transformed_.size(); ++i) {
    if (matches(transformed_[i])) {
      lastFound_ = i;
      return &transformed_[i];
    }
  }
  return nullptr;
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
  key = Keyed(key, Kind::kUntinted);
  Transformed* copy = nullptr;
  const uint32_t tint = StateTint();
  // NOTE: a copy in light blend is kept premultiplied even untinted, which SDL adds faster.
  if (!glyphs && (tint != kNoTint || s.blend == LIGHTBLEND)) {
    // A tinted copy, unless this region so turned and scaled is known to need the screen blend
    // where there is none.
    if (s.blend == LIGHTBLEND || !Find(Keyed(key, Kind::kSoft))) {
      copy = FindOrMake(r, t, Keyed(key, Kind::kTinted, tint, s.blend));
      // Not kept (yet): an untinted copy serves, tinted as it is drawn.
      if (copy && copy->key.kind == Kind::kSoft) copy = nullptr;
    }
  }
  if (!copy) {
    // NOTE: SDL copies an unturned, unscaled region as fast as a kept copy of it.
    if (Unchanged(key)) return false;
    copy = FindOrMake(r, t, key);
    if (!copy) return false;
  }
  copy->lastUse = ++g_useClock;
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

bool Picture::SeenBefore(const Key& key) {
  const auto seen = std::find_if(seen_.begin(), seen_.end(), [&key](const Key& s) {
    return s.hash == key.hash && SameCopy(s, key);
  });
  if (seen != seen_.end()) {
    seen->w = -1;  // matches nothing from now on
    return true;
  }
  // NOTE: as many remembered as kept: a copy is kept when asked for again meanwhile.
  if (seen_.size() < MaxKept()) {
    seen_.push_back(key);
  } else {
    seen_[seenNext_] = key;  // the one seen longest ago goes
    seenNext_ = (seenNext_ + 1) % seen_.size();
  }
  return false;
}

Picture::Transformed* Picture::FindOrMake(SDL_Renderer* r, SDL_Texture* t, const Key& key) {
  if (Transformed* kept = Find(key)) return kept;
  // NOTE: a copy is made when asked for a second time: a particle spinning or fading on its own
  // draws each turn and shade once, and making a copy through SDL costs more than SDL's drawing
  // of it. A tinted copy this picture turns itself costs less to make and blend than SDL's
  // drawing: it is made at once, and a second ask keeps it as it is (a chain of copies along a
  // beam is turned once).
  const bool atOnce = key.kind == Kind::kTinted && TurnsItself(key) && CanBlendOntoScreen(r);
  if (!SeenBefore(key)) {
    if (!atOnce) return nullptr;
    DropPending();
    Transformed made;
    if (!MakeTurnedTinted(r, t, key, made)) return nullptr;
    const int64_t bytes = BytesHeld(made);
    if (!MakeRoom(bytes)) return nullptr;
    made.lastUse = ++g_useClock;
    pending_ = std::move(made);
    Hold(bytes);
    return &*pending_;
  }
  if (atOnce) {
    if (pending_ && SameCopy(pending_->key, key)) {
      Hold(-BytesHeld(*pending_));
      Transformed made = std::move(*pending_);
      pending_.reset();
      return Insert(std::move(made));
    }
    Transformed made;
    return MakeTurnedTinted(r, t, key, made) ? Insert(std::move(made)) : nullptr;
  }
  Drawn drawn;
  if (key.kind == Kind::kTinted && !Unchanged(key)) {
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
      return Keep(r, Trimmed(Keyed(key, Kind::kSoft), Drawn{}), Drawn{}, false);
    }
  }
  return Keep(r, Trimmed(key, drawn), drawn, onScreen);
}

bool Picture::HoldsAllTexels(const Transformed& copy) {
  return copy.texels.size() == static_cast<size_t>(copy.at.w) * static_cast<size_t>(copy.at.h);
}

bool Picture::UntintedPixels(SDL_Renderer* r, SDL_Texture* t, const Key& key, bool keep,
                             Drawn& out) {
  const Key untinted = Keyed(key, Kind::kUntinted);
  const Transformed* base = Find(untinted);
  if (base && HoldsAllTexels(*base)) {
    out = Drawn{base->at.x, base->at.y, base->at.w, base->at.h, base->texels};
    return true;
  }
  const bool kept = base != nullptr;
  if (!DrawUntinted(r, t, untinted, out)) return false;
  if (keep && !kept) {
    Transformed made = Trimmed(untinted, out);
    // NOTE: one too large to hold its pixels would serve no tint.
    if (KeepsTexels(made)) Keep(r, std::move(made), out, false);
  }
  return true;
}

bool Picture::MakeTurnedTinted(SDL_Renderer* r, SDL_Texture* t, const Key& key,
                               Transformed& out) {
  Drawn drawn;
  if (!UntintedPixels(r, t, key, false, drawn)) return false;
  BakeTint(drawn.argb, key.tint, key.blend);
  out = Trimmed(key, drawn);
  TakeTexels(out, drawn);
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
  if (Unchanged(key)) {
    // Unturned and unscaled: the region's own pixels.
    if (int64_t{key.w} * key.h > std::max<int64_t>(kMaxTransformedPixels / 4, screen)) {
      return false;
    }
    out = Drawn{0, 0, key.w, key.h, region()};
    return true;
  }
  if (TurnsItself(key)) {
    const SDL_Rect at = SoftwareTurnBox(key.w, key.h, key.angle, key.centre);
    if (int64_t{at.w} * at.h > kMaxTransformedPixels / 4) return false;
    out = Drawn{at.x, at.y, at.w, at.h, {}};
    if (key.w == key.src.w && key.h == key.src.h) {
      TurnLikeSoftwareRenderer(region(), key.w, key.h, key.angle, key.centre, key.flip, linear, at,
                               out.argb);
      return true;
    }
    if (!SDL_RectEquals(&scaledSrc_, &key.src) || scaledW_ != key.w || scaledH_ != key.h) {
      DropScaled();
      const int64_t bytes = 4 * int64_t{key.w} * key.h;
      if (!MakeRoom(bytes)) return false;
      if (!ScaleLikeSoftwareRenderer(argb, width, height, key.src, key.w, key.h, linear,
                                     scaled_)) {
        std::vector<uint32_t>().swap(scaled_);
        return false;
      }
      Hold(bytes);
      scaledSrc_ = key.src;
      scaledW_ = key.w;
      scaledH_ = key.h;
    }
    scaledUse_ = ++g_useClock;
    TurnLikeSoftwareRenderer(scaled_, key.w, key.h, key.angle, key.centre, key.flip, linear, at,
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
  // what it would have blended into the screen.
  SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          static_cast<int>(w), static_cast<int>(h));
  if (!target) return false;
  out = Drawn{static_cast<int>(left), static_cast<int>(top), static_cast<int>(w),
              static_cast<int>(h), {}};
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
  Transformed made{key, nullptr, {}, SDL_Rect{}, false, 0, {}};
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

Picture::Transformed* Picture::Keep(SDL_Renderer* r, Transformed made, const Drawn& drawn,
                                    bool onScreen) {
  const Key& key = made.key;
  const auto first = [&made, &drawn] {
    return static_cast<size_t>(made.at.y - drawn.top) * drawn.w +
           static_cast<size_t>(made.at.x - drawn.left);
  };
  if (glyphs && key.kind == Kind::kUntinted && made.at.w > 0 &&
      AllWhite(&drawn.argb[first()], made.at.w, made.at.h, drawn.w)) {
    TakeTexels(made, drawn);
    made.opacity.reserve(made.texels.size());
    for (const uint32_t px : made.texels) made.opacity.push_back(static_cast<uint8_t>(px >> 24));
    std::vector<uint32_t>().swap(made.texels);
    return Insert(std::move(made));
  }
  if (onScreen || KeepsTexels(made)) TakeTexels(made, drawn);
  if (made.at.w > 0 && (key.kind != Kind::kTinted || !onScreen)) {
    made.tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, made.at.w,
                                 made.at.h);
    if (!made.tex) return nullptr;
    SDL_UpdateTexture(made.tex, nullptr, &drawn.argb[first()], drawn.w * 4);
    if (key.kind == Kind::kTinted) {
      // Drawn as it is from now on.
      SDL_SetTextureBlendMode(made.tex, key.blend == LIGHTBLEND ? SDL_BLENDMODE_ADD
                                        : made.opaque            ? SDL_BLENDMODE_NONE
                                                                 : SDL_BLENDMODE_BLEND);
    }
  }
  return Insert(std::move(made));
}

Picture::Transformed* Picture::Insert(Transformed made) {
  // Make room: the least recently drawn copies go first, this picture's when it keeps the most
  // copies a picture may, else any picture's.
  if (transformed_.size() >= MaxKept()) {
    const auto oldest = std::min_element(
        transformed_.begin(), transformed_.end(),
        [](const Transformed& a, const Transformed& b) { return a.lastUse < b.lastUse; });
    DropTransformed(static_cast<size_t>(oldest - transformed_.begin()));
  }
  const int64_t bytes = BytesHeld(made);
  if (!MakeRoom(bytes)) {
    if (made.tex) SDL_DestroyTexture(made.tex);
    return nullptr;
  }
  made.lastUse = ++g_useClock;
  transformed_.push_back(std::move(made));
  Hold(bytes);
  ++g_transformedCopies;
  ++g_copiesMade;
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
      if (picture && picture->DrawKept(r, t, src, dst, 0, SDL_FPoint{0, 0}, SDL_FLIP_NONE)) {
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
  if (picture && picture->DrawKept(r, t, src, dst, s.rotation, centre, flip)) return;
  SDL_RenderCopyExF(r, t, &src, &dst, s.rotation, &centre, static_cast<SDL_RendererFlip>(flip));
}

}  // namespace platform::render
