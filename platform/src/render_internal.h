// Shared between the rendering modules (display, draw, image, font, pixmap); games never include it.
// Holds the drawing state, the vertex transform, the CPU-side pictures with their lazily made
// textures, and the PNG decoder.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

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
  int vpX = 0, vpY = 0, vpW = 0, vpH = 0;  // viewport, virtual units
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

// SDL blend mode for a BlendMode (mask maps to alpha blending of the thresholded texture).
SDL_BlendMode SdlBlend(int blend);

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

  // Texture for the current renderer (the mask variant under mask blend) with colour, alpha and
  // blend of the drawing state applied; nullptr without a renderer or with an empty viewport.
  SDL_Texture* Prepare();

  // On SDL's software renderer, draws region src of the prepared texture t as
  // SDL_RenderCopyExF(r, t, &src, &dst, angle, &centre, flip) would (SDL_RenderCopyF when angle
  // is 0 and flip none), from a copy turned and scaled once and kept; false, having drawn
  // nothing, where no kept copy serves (another renderer, solid or shade blend, a large copy).
  // NOTE: that renderer turns every rotated copy afresh (a new surface, a rotation, a blit), which
  // costs five unturned copies; the chains, beams and glows of a busy scene draw hundreds of
  // copies of a few small pictures at a few angles and scales per frame. A copy is kept from the
  // second time it is asked for. Turned copies come out identical, since SDL turns the kept copy
  // itself; unsmoothed scaled ones can differ by one step in a channel where a plain alpha
  // blend's opacity is partial (SDL blends unscaled copies with a faster rounding).
  bool DrawTransformed(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst,
                       double angle, SDL_FPoint centre, int flip);

 private:
  // A region of the picture turned and scaled, and where it lands relative to the whole pixel
  // that SDL's software renderer starts the destination rectangle at.
  struct Transformed {
    int variant;  // 0 plain, 1 mask
    SDL_Rect src;
    int w, h;  // destination size in whole pixels
    double angle;
    SDL_FPoint centre;
    int flip;
    SDL_Texture* tex;  // nullptr when every pixel is transparent
    SDL_Rect at;       // offset and size of tex
    uint64_t lastUse;
  };
  static bool SameCopy(const Transformed& a, const Transformed& b);
  SDL_Texture* Make(bool mask);
  Transformed* MakeTransformed(SDL_Renderer* r, SDL_Texture* t, const Transformed& key);
  void DropTransformed(size_t index);
  void ForgetTextures();
  SDL_Texture* tex_[2] = {nullptr, nullptr};
  unsigned gen_ = 0;
  // Last mods set on each texture, to skip redundant SDL calls.
  uint32_t mods_[2] = {0, 0};
  int blendSet_[2] = {-1, -1};
  std::vector<Transformed> transformed_;  // bounded: kMaxTransformed copies, kMaxTransformedPixels
  std::vector<Transformed> seen_;         // asked for once lately, not kept (a few)
};

// Kept transformed copies: at most this many per picture and this many pixels per picture.
constexpr size_t kMaxTransformed = 32;
constexpr int kMaxTransformedPixels = 1 << 20;
// Transformed copies kept now, over all pictures.
size_t TransformedCopies();
// Switches the keeping of transformed copies off (for comparing against SDL's own drawing).
void UseTransformedCopies(bool on);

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
