// Shared between the rendering modules (display, draw, image, font, pixmap); games never include it.
// Holds the drawing state, the vertex transform, the CPU-side pictures with their lazily made
// textures, and the PNG decoder.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kept_copies.h"

namespace platform::render {

// ---------------------------------------------------------------------------------------------
// Drawing state (draw.h). One instance; OpenDisplay resets it.
struct DrawState {
  uint8_t r = 255, g = 255, b = 255;
  uint8_t alpha8 = 255;  // alpha * 255, rounded
  double alpha = 1.0;
  int blend = 1;  // MASKBLEND
  double rotation = 0, cosr = 1, sinr = 0;
  double sx = 1, sy = 1;
  double hx = 0, hy = 0;  // shape/text handle
  double virtW = 0, virtH = 0;
  double ox = 0, oy = 0;           // origin
  // Viewport, virtual units: kept in double, as a virtual screen may be far wider than an int.
  double vpX = 0, vpY = 0, vpW = 0, vpH = 0;
  int outW = 0, outH = 0;          // pixels the renderer really covers
  double kx = 1, ky = 1;           // output pixels per virtual unit
  SDL_Rect clip{0, 0, 0, 0};       // viewport in display pixels
};
extern DrawState g_state;

// Recompute kx/ky and the pixel clip rect from the output size, virtual resolution and viewport,
// and hand the clip rect to the renderer.
void UpdateViewTransform();
// Reset the drawing state for a display opened at width x height whose renderer covers
// outW x outH pixels (they differ only when a full-screen mode of that size was not to be had).
void ResetDrawState(int width, int height, int outW, int outH);

// Counts renderers made so far; a texture made for an older renderer is gone with it.
extern unsigned g_rendererGeneration;

// True when r is SDL's software renderer; asked once per renderer.
bool IsSoftwareRenderer(SDL_Renderer* r);

// SDL blend mode for a BlendMode (mask maps to alpha blending of the thresholded texture).
SDL_BlendMode SdlBlend(int blend);

// The colour and opacity of the drawing state as textures take them, 0xRRGGBBAA: mask and solid
// blend draw opaque whatever the alpha.
uint32_t StateTint();
// The colour, opacity and blend of the drawing state on texture t, as Picture::Prepare sets them.
void ApplyMods(SDL_Texture* t);
// A mask texel: opacity below half dropped, the rest made opaque.
inline uint32_t MaskTexel(uint32_t px) { return (px >> 24) >= 128 ? (px | 0xFF000000u) : 0; }

// ---------------------------------------------------------------------------------------------
// A CPU-side ARGB picture (an image sheet or a glyph atlas) with its textures for the current
// renderer: the plain one and, on demand, the mask variant (alpha thresholded at 0.5).
class Picture {
 public:
  Picture() = default;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture();

  int width = 0, height = 0;
  std::vector<uint32_t> argb;  // row-major 0xAARRGGBB
  bool linear = false;         // smoothed when scaled or rotated

  // Marks this picture as a glyph atlas: white glyphs, each glyph of a turned text drawn about
  // the text's handle, so a wobbling title asks for every glyph at every angle it reaches. It
  // keeps up to kMaxGlyphCopies copies, each white one as its opacity only, and none with a tint
  // baked in (they are tinted as they are drawn).
  void MarkAsGlyphAtlas() {
    glyphs_ = true;
    copies_.SetMost(kMaxGlyphCopies);
  }

  // Texture for the current renderer (the mask variant under mask blend) with colour, alpha and
  // blend of the drawing state applied; nullptr without a renderer or with an empty viewport.
  SDL_Texture* Prepare();

  // New pixels, as many as argb holds: the plain texture takes them in place, the mask variant
  // and the kept copies go (made again when asked for).
  void Replace(const std::vector<uint32_t>& pixels);

  // On SDL's software renderer, draws region src of the prepared texture t as
  // SDL_RenderCopyExF(r, t, &src, &dst, angle, &centre, flip) would (SDL_RenderCopyF when angle
  // is 0 and flip none), from a copy made once and kept: turned and scaled, or tinted, or both.
  // False, having drawn nothing, where no kept copy serves (another renderer, solid or shade
  // blend, a copy larger than allowed, a copy asked for the first time, an unturned and unscaled
  // copy whose tint cannot be baked in).
  // NOTE: that renderer turns every rotated copy afresh (a new surface, a rotation, a blit), which
  // costs five unturned copies, and blends a tinted or faded copy in a per-pixel loop that costs
  // four to five plain ones; a busy scene draws hundreds of copies of a few small pictures at a
  // few angles, scales and colours per frame. A copy is kept from the second time it is asked for.
  // Turned copies come out identical: the picture turns them itself with SDL's own arithmetic,
  // scaled first by SDL's own stretch (software_turn.cpp; a scaled mask variant SDL turns into a
  // render target). Every kept copy gives SDL's own pixels. A tinted copy has the tint baked in:
  // drawn plainly by SDL where that gives SDL's tinted bytes exactly (copies of opaque and
  // transparent pixels only), else by BlendOntoScreen, which does it for all. A tinted copy the
  // picture turns itself is made and drawn by BlendOntoScreen from the first time it is asked
  // for. An untinted, unsmoothed copy SDL scales straight into the screen under alpha blend is
  // kept as a tinted one (of white): SDL blends it with the rounding of its tinted blend, s * a /
  // 255 + d * (255 - a) / 255, where it blends an unscaled copy, which a kept one is, with a
  // faster one, d + (s - d) * a / 256. A copy across the clip is drawn whole, then clipped, as
  // SDL draws one across the screen's edge (ScaledAcrossClip).
  // Kept copies of all pictures share one budget of bytes (TransformedBytesBudget); the least
  // recently drawn go first, whichever picture they belong to, and copies dropped unused again
  // and again are left to SDL a while (kept_copies.h holds the rules).
  // NOTE: drawing assumes one render thread: the kept copies, their use clock and budget, and
  // the list of pictures holding any, are shared by all pictures without a lock.
  bool DrawKept(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst,
                double angle, SDL_FPoint centre, int flip);

 private:
  using Key = CopyKey;
  using Kind = CopyKind;
  using Transformed = KeptCopy;
  // The pixels SDL blends into the screen for a copy, untinted: w x h of them, the top-left one
  // (left, top) off the whole pixel the destination rectangle starts at.
  struct Drawn {
    int left = 0, top = 0, w = 0, h = 0;
    std::vector<uint32_t> argb;
    MakingBytes making;  // argb's bytes, while it is a copy in the making
    void Free() {
      std::vector<uint32_t>().swap(argb);
      making.Release();
    }
  };
  // True for a copy this picture turns itself as SDL's software renderer would: turned or
  // mirrored, of a region inside the picture, unscaled or (but for the mask variant) scaled.
  bool TurnsItself(const Key& key) const;
  SDL_Texture* Make(bool mask);
  // The kept copy for key, made when asked for a second time lately; nullptr when SDL is to draw
  // it (or, for a tinted copy that came out partly transparent, the kSoft note made instead). A
  // tinted copy this picture turns itself, drawn where BlendOntoScreen can draw it, is made at
  // the first ask already: that one is pending, kept should it be asked for again.
  Transformed* FindOrMake(SDL_Renderer* r, SDL_Texture* t, const Key& key);

  // Making copies (kept_copy_making.cpp).
  // True when copy's texels hold every pixel of it: an untinted copy tints are baked from.
  static bool HoldsAllTexels(const Transformed& copy);
  // True for a copy made that is to keep its texels beside its texture: an untinted one small
  // enough (one as large as a background holds its texture only).
  static bool KeepsTexels(const Transformed& made);
  // The untinted pixels a tinted copy for key is baked from: those of the untinted copy kept
  // where it holds them, else drawn afresh (and kept, if `keep` and none is kept yet, where the
  // copy will hold them).
  bool UntintedPixels(SDL_Renderer* r, SDL_Texture* t, const Key& key, bool keep, Drawn& out);
  // A tinted copy this picture turns itself, its texels for BlendOntoScreen.
  bool MakeTurnedTinted(SDL_Renderer* r, SDL_Texture* t, const Key& key, Transformed& out);
  // A copy for key made afresh, tinted if key is, and kept; nullptr where it cannot be (or the
  // kSoft note kept instead, for a tinted copy partly transparent where BlendOntoScreen cannot
  // draw it).
  Transformed* MakeAndKeep(SDL_Renderer* r, SDL_Texture* t, const Key& key);
  bool DrawUntinted(SDL_Renderer* r, SDL_Texture* t, const Key& key, Drawn& out);
  // A copy of what was drawn for key, cut to the pixels that are not transparent (neither texture
  // nor texels made yet).
  static Transformed Trimmed(const Key& key, const Drawn& drawn);
  // Copies those pixels into made's texels.
  static void TakeTexels(Transformed& made, const Drawn& drawn);
  // Keeps `made` (Trimmed from what was drawn) as a texture, or as texels for BlendOntoScreen,
  // or as its opacity; what was drawn is freed before the copy joins the store.
  Transformed* Keep(SDL_Renderer* r, Transformed made, Drawn& drawn, bool onScreen);

  SDL_Texture* tex_[2] = {nullptr, nullptr};
  unsigned gen_ = 0;
  // Last mods set on each texture, to skip redundant SDL calls.
  uint32_t mods_[2] = {0, 0};
  int blendSet_[2] = {-1, -1};
  bool glyphs_ = false;
  KeptCopies copies_;
};

// Switches the keeping of copies, and the blending of fills into the screen, off (for comparing
// against SDL's own drawing).
void UseTransformedCopies(bool on);

// Copies kept as their opacity alone (opacity_copies.cpp). True when every pixel of the w x h
// block at `first` (rows `pitch` pixels apart) that shows is white.
bool AllWhite(const uint32_t* first, int w, int h, int pitch);
// A texture whose top-left w x h pixels are white with `opacity` (w x h of them, row by row), for
// SDL to draw them from as from a kept copy's own texture; nullptr where none can be had (one
// large enough would not fit the budget of kept copies now). It serves until the next call.
// NOTE: it drops no copy to make room: the copy it is called for may be among them.
SDL_Texture* WhiteTexture(SDL_Renderer* r, const std::vector<uint8_t>& opacity, int w, int h);
// Makes that texture large enough for a white copy of w x h about to be kept, dropping the least
// recently drawn copies to make room; false where it does not fit.
bool RoomInWhiteTexture(SDL_Renderer* r, int w, int h);
// For the store: when that texture was drawn from last (UINT64_MAX without one, 0 for one whose
// renderer is gone), and dropping it. How many were made so far.
uint64_t WhiteTextureLastUse();
void DropWhiteTexture();
uint64_t WhiteTexturesMade();

// On SDL's software renderer drawing to the screen: blends w x h kept texels (opacity in the top
// byte, colour already tinted and premultiplied by it as SDL premultiplies a tinted texel) into the
// screen with (x, y) at the top-left, with the rounding of SDL's tinted alpha blend, or adds them
// as its light blend does; clipped as SDL clips. False, having drawn nothing, where it cannot
// (another screen format, a render target, a scale or viewport of SDL's own); CanBlendOntoScreen
// tells beforehand.
bool BlendOntoScreen(SDL_Renderer* r, const uint32_t* texels, int w, int h, int x, int y,
                     bool add);
bool CanBlendOntoScreen(SDL_Renderer* r);
// Likewise blends w x h white pixels of these opacities (row by row) into the screen as SDL blends
// a plain copy of them under alpha blend; false, having drawn nothing, also where this SDL blends
// them otherwise.
bool WhiteOntoScreen(SDL_Renderer* r, const uint8_t* opacity, int w, int h, int x, int y);
// Likewise fills `rects` with `colour` as SDL's software renderer fills them under alpha blend, or
// under light blend (add); at full opacity under alpha blend that is what SDL's fill with blending
// off gives too.
bool FillOntoScreen(SDL_Renderer* r, const SDL_Rect* rects, int count, SDL_Color colour,
                    bool add);
// FillOntoScreen where the platform's own drawing is on and r is SDL's software renderer; false,
// having drawn nothing, where SDL should fill.
bool FillOwn(SDL_Renderer* r, const SDL_Rect* rects, int count, SDL_Color colour, bool add);
// Whether kept copies and the blends into the screen are used (for comparing against SDL's own
// drawing).
bool UsingOwnDrawing();

// Turning as SDL's software renderer turns a copy before it blends it (software_turn.cpp).
// True when that renderer turns a copy at `angle` degrees with `flip` (SDL_RendererFlip) rather
// than copying it straight.
bool SoftwareRendererTurns(double angle, int flip);
// Region `src` (inside the width x height ARGB picture) scaled to w x h as that renderer scales a
// copy before turning it, smoothed or not; false where SDL could not.
bool ScaleLikeSoftwareRenderer(const std::vector<uint32_t>& picture, int width, int height,
                               const SDL_Rect& src, int w, int h, bool smooth,
                               std::vector<uint32_t>& scaled);
// Where a w x h region (scaled already), turned by `angle` about `centre`, lands: offset from the
// whole pixel its destination rectangle starts at, and size. For sides and a centre within 2^28
// pixels, where its corners stay inside the range of an int.
SDL_Rect SoftwareTurnBox(int w, int h, double angle, SDL_FPoint centre);
// The pixels of that box (at = SoftwareTurnBox's), the region (w x h ARGB pixels) turned, mirrored
// by `flip` and smoothed or not exactly as that renderer turns them; transparent where the region
// does not reach.
void TurnLikeSoftwareRenderer(const std::vector<uint32_t>& region, int w, int h, double angle,
                              SDL_FPoint centre, int flip, bool smooth, const SDL_Rect& at,
                              std::vector<uint32_t>& turned);

// True when v can be a display pixel coordinate: a finite number well inside the range of an int.
// NOTE: positions and sizes that fail it (NaN, infinities, 1e300) are drawn nowhere; converting
// them to int is undefined and SDL's software renderer crashes on them.
inline bool PixelSafe(double v) { return v > -1e9 && v < 1e9; }

// Copy `src` of texture `t` so that source point (hx, hy) lands on display pixel (px, py), with
// fx, fy display pixels per source pixel (negative mirrors) and the state's rotation about that
// point. Unrotated, unscaled copies snap to whole pixels: exact texels on every renderer. With the
// picture t belongs to, turned and scaled copies go through its kept copies where they serve.
void CopyRegion(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& src, double px, double py,
                double hx, double hy, double fx, double fy, Picture* picture = nullptr);

// ---------------------------------------------------------------------------------------------
// PNG decoding with libpng: exact 8-bit values, no gamma correction. On success fills argb
// (0xAARRGGBB, alpha 255 for pictures without alpha), width, height and hasAlpha (an alpha
// channel or a tRNS chunk). On failure returns false with a one-line reason.
struct DecodedPng {
  int width = 0, height = 0;
  bool hasAlpha = false;
  std::vector<uint32_t> argb;
};
bool DecodePng(const std::string& path, DecodedPng& out, std::string& error);
bool DecodePngMemory(const uint8_t* data, size_t size, DecodedPng& out, std::string& error);

// Read a whole file; false with a reason when it cannot be read.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace platform::render
