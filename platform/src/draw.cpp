// Drawing state and primitives: colour, alpha, blend, rotation, scale, handle, virtual resolution,
// origin and viewport; filled rectangles, ellipses and lines.
// Depends on SDL2's render API through display.cpp's renderer.
// Every point goes through ((p - handle) * scale) rotated clockwise + position + origin, then
// * (display pixels per virtual unit). Unrotated rectangles become pixel-exact rectangles, ovals
// the pixels whose centres they cover, turned or not (oval_shape.h); turned rectangles become
// SDL_RenderGeometry triangles; lines are rasterised here, end pixel included.
// Every primitive is cut to the viewport before it is rasterised (shape_clip.h), without changing
// a pixel inside it; positions that are not finite numbers draw nothing.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "internal.h"
#include "oval_geometry_cache.h"
#include "oval_shape.h"
#include "platform/draw.h"
#include "platform/math.h"
#include "render_internal.h"
#include "shape_clip.h"

namespace platform {
namespace render {

DrawState g_state;
unsigned g_rendererGeneration = 1;

void UpdateViewTransform() {
  DrawState& s = g_state;
  const int w = s.outW, h = s.outH;
  s.kx = s.virtW > 0 ? w / s.virtW : 1.0;
  s.ky = s.virtH > 0 ? h / s.virtH : 1.0;
  // Rounded and kept on the display before it becomes an int: a tiny virtual resolution makes a
  // large viewport reach far beyond any int.
  const auto edge = [](double v, double most) {
    return v > 0 ? static_cast<int>(std::min(std::round(v), most)) : 0;
  };
  const int x0 = edge(s.vpX * s.kx, w), y0 = edge(s.vpY * s.ky, h);
  const int x1 = edge((s.vpX + s.vpW) * s.kx, w), y1 = edge((s.vpY + s.vpH) * s.ky, h);
  s.clip = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (SDL_Renderer* r = internal::Renderer()) {
    // NOTE: SDL takes an empty rect as "no clipping"; every drawing routine and Cls skip their
    // work themselves while the viewport is empty.
    SDL_RenderSetClipRect(r, &s.clip);
  }
}

void ResetDrawState(int width, int height, int outW, int outH) {
  g_state = DrawState{};
  g_state.outW = outW;
  g_state.outH = outH;
  g_state.virtW = width;
  g_state.virtH = height;
  g_state.vpW = width;
  g_state.vpH = height;
  UpdateViewTransform();
}

// NOTE: SDL's software renderer blends a translucent or light fill pixel by pixel in a slow loop,
// and streams an opaque one past the cache; there the platform fills the screen itself with the
// same arithmetic.
bool FillOwn(SDL_Renderer* r, const SDL_Rect* rects, int count, SDL_Color colour, bool add) {
  return UsingOwnDrawing() && IsSoftwareRenderer(r) && FillOntoScreen(r, rects, count, colour, add);
}

SDL_BlendMode SdlBlend(int blend) {
  switch (blend) {
    case SOLIDBLEND: return SDL_BLENDMODE_NONE;
    case LIGHTBLEND: return SDL_BLENDMODE_ADD;
    case SHADEBLEND: return SDL_BLENDMODE_MUL;
    default: return SDL_BLENDMODE_BLEND;  // alpha, and mask through its thresholded texture
  }
}

namespace {

// Renderer ready for an untextured shape in the current state; nullptr when nothing is drawn.
SDL_Renderer* ShapeRenderer(SDL_Color& colour) {
  SDL_Renderer* r = internal::Renderer();
  const DrawState& s = g_state;
  if (!r || s.clip.w <= 0 || s.clip.h <= 0) return nullptr;
  uint8_t a = s.alpha8;
  SDL_BlendMode mode;
  if (s.blend == MASKBLEND) {
    if (s.alpha < 0.5) return nullptr;  // the one "texel" is below half opacity
    mode = SDL_BLENDMODE_NONE;
    a = 255;
  } else if (s.blend == SOLIDBLEND) {
    mode = SDL_BLENDMODE_NONE;
    a = 255;
  } else {
    mode = SdlBlend(s.blend);
  }
  SDL_SetRenderDrawBlendMode(r, mode);
  SDL_SetRenderDrawColor(r, s.r, s.g, s.b, a);
  colour = SDL_Color{s.r, s.g, s.b, a};
  return r;
}

// Fills rectangles (display pixels) in the colour ShapeRenderer gave.
void FillRects(SDL_Renderer* r, const SDL_Rect* rects, int count, SDL_Color colour) {
  const int blend = g_state.blend;
  // Solid and mask fills come with full opacity, which fills as an opaque alpha fill does.
  if (blend != SHADEBLEND && FillOwn(r, rects, count, colour, blend == LIGHTBLEND)) return;
  SDL_RenderFillRects(r, rects, count);
}

// Shape-local point -> display pixels, for a shape placed at (x, y).
inline ScreenPoint ToScreen(double px, double py, double x, double y) {
  const DrawState& s = g_state;
  double lx = (px - s.hx) * s.sx, ly = (py - s.hy) * s.sy;
  double rx = lx * s.cosr - ly * s.sinr, ry = lx * s.sinr + ly * s.cosr;
  return ScreenPoint{(rx + x + s.ox) * s.kx, (ry + y + s.oy) * s.ky};
}

inline bool Finite(ScreenPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Display positions have always gone to SDL, and to the line stepping here, as floats; the pixels
// keep that rounding as far as lines are stepped exactly. Farther positions stay as they are,
// where a float would move them by thousands of pixels.
inline double Rounded(double v) {
  return std::fabs(v) < kLineReach ? static_cast<double>(static_cast<float>(v)) : v;
}

// Turned shapes reaching farther than this past the viewport are cut to this reach before SDL
// fills them, and so are the ends of lines too far for the stepping.
// NOTE: SDL's software renderer fills a triangle in int arithmetic that goes wrong (fills nothing,
// or the wrong part) once the triangle covers a few hundred million square pixels or reaches a
// million pixels away; nothing within the viewport and this margin comes near either.
constexpr double kReachPastViewport = 4096;

std::vector<SDL_Rect> g_spans;  // reused: no allocation per draw once grown
std::vector<SDL_FPoint> g_points;
std::vector<SDL_Vertex> g_verts;
std::vector<int> g_indices;
std::vector<ScreenPoint> g_outline;
OvalGeometryCache g_ovals;  // ovals drawn again, as games do every frame

// Fills the convex polygon `outline` (in order around it; with `hub` inside it, as a fan around
// the hub) through SDL_RenderGeometry. One reaching too far past the viewport is cut to
// kReachPastViewport first, and goes as a fan from its first corner.
void FillTurned(SDL_Renderer* r, SDL_Color c, std::vector<ScreenPoint>& outline,
                const ScreenPoint* hub) {
  const PixelBox reach = Around(g_state.clip, kReachPastViewport);
  const bool whole = std::all_of(outline.begin(), outline.end(),
                                 [&reach](ScreenPoint p) { return Inside(p, reach); });
  if (!whole) {
    ClipConvexPolygon(outline, reach);
    hub = nullptr;
  }
  const int n = static_cast<int>(outline.size());
  if (n < 3) return;
  const auto vertex = [c](ScreenPoint p) {
    return SDL_Vertex{SDL_FPoint{static_cast<float>(p.x), static_cast<float>(p.y)}, c,
                      SDL_FPoint{0, 0}};
  };
  g_verts.clear();
  g_indices.clear();
  if (hub) {
    g_verts.push_back(vertex(*hub));
    for (int i = 0; i < n; ++i) {
      g_indices.insert(g_indices.end(), {0, i + 1, i + 1 == n ? 1 : i + 2});
    }
  } else {
    for (int i = 1; i + 1 < n; ++i) g_indices.insert(g_indices.end(), {0, i, i + 1});
  }
  for (const ScreenPoint& p : outline) g_verts.push_back(vertex(p));
  SDL_RenderGeometry(r, nullptr, g_verts.data(), static_cast<int>(g_verts.size()),
                     g_indices.data(), static_cast<int>(g_indices.size()));
}

}  // namespace
}  // namespace render

using namespace render;

void SetColor(int r, int g, int b) {
  g_state.r = static_cast<uint8_t>(std::clamp(r, 0, 255));
  g_state.g = static_cast<uint8_t>(std::clamp(g, 0, 255));
  g_state.b = static_cast<uint8_t>(std::clamp(b, 0, 255));
}
void GetColor(int& r, int& g, int& b) {
  r = g_state.r;
  g = g_state.g;
  b = g_state.b;
}

void SetAlpha(double alpha) {
  if (!(alpha >= 0)) alpha = 0;  // NaN too
  if (alpha > 1) alpha = 1;
  g_state.alpha = alpha;
  g_state.alpha8 = static_cast<uint8_t>(std::lround(alpha * 255));
}
double GetAlpha() { return g_state.alpha; }

void SetBlend(int mode) {
  if (mode >= MASKBLEND && mode <= SHADEBLEND) g_state.blend = mode;
}
int GetBlend() { return g_state.blend; }

void SetRotation(double degrees) {
  if (!std::isfinite(degrees)) degrees = 0;  // NOTE: SDL's software renderer crashes on NaN
  g_state.rotation = degrees;
  g_state.cosr = std::cos(degrees * kDegToRad);
  g_state.sinr = std::sin(degrees * kDegToRad);
  if (std::fmod(degrees, 360.0) == 0) {
    g_state.cosr = 1;
    g_state.sinr = 0;
  }
}
double GetRotation() { return g_state.rotation; }

void SetScale(double sx, double sy) {
  g_state.sx = sx;
  g_state.sy = sy;
}
void GetScale(double& sx, double& sy) {
  sx = g_state.sx;
  sy = g_state.sy;
}

void SetHandle(double x, double y) {
  g_state.hx = x;
  g_state.hy = y;
}
void GetHandle(double& x, double& y) {
  x = g_state.hx;
  y = g_state.hy;
}

void SetVirtualResolution(double width, double height) {
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return;
  g_state.virtW = width;
  g_state.virtH = height;
  g_state.vpX = g_state.vpY = 0;
  g_state.vpW = std::ceil(width);
  g_state.vpH = std::ceil(height);
  UpdateViewTransform();
}
double VirtualResolutionWidth() { return g_state.virtW; }
double VirtualResolutionHeight() { return g_state.virtH; }

void SetOrigin(double x, double y) {
  g_state.ox = x;
  g_state.oy = y;
}
void GetOrigin(double& x, double& y) {
  x = g_state.ox;
  y = g_state.oy;
}

void SetViewport(int x, int y, int width, int height) {
  // NOTE: a side of INT_MAX is as long as an int can say: it reaches on to the end of a virtual
  // screen wider than that, so that a viewport given back by GetViewport is the one it was.
  const auto side = [](int v) {
    return v == std::numeric_limits<int>::max() ? HUGE_VAL : std::max(0, v);
  };
  g_state.vpX = x;
  g_state.vpY = y;
  g_state.vpW = side(width);
  g_state.vpH = side(height);
  UpdateViewTransform();
}
void GetViewport(int& x, int& y, int& width, int& height) {
  // Whole units within the range of an int; wider sides say INT_MAX.
  const auto units = [](double v) {
    constexpr double kLeast = std::numeric_limits<int>::min();
    constexpr double kMost = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(v, kLeast, kMost));
  };
  x = units(g_state.vpX);
  y = units(g_state.vpY);
  width = units(g_state.vpW);
  height = units(g_state.vpH);
}

void DrawRect(double x, double y, double width, double height) {
  SDL_Color c;
  SDL_Renderer* r = ShapeRenderer(c);
  if (!r) return;
  if (g_state.sinr == 0 && g_state.cosr == 1) {
    const ScreenPoint a = ToScreen(0, 0, x, y), b = ToScreen(width, height, x, y);
    if (!Finite(a) || !Finite(b)) return;
    // Each edge on the pixel edge nearest to it, then cut to the viewport.
    const SDL_Rect& clip = g_state.clip;
    const auto edge = [](double v, double low, double high) {
      return static_cast<int>(std::clamp(std::floor(Rounded(v) + 0.5), low, high));
    };
    const double left = clip.x, right = left + clip.w, top = clip.y, bottom = top + clip.h;
    const int x0 = edge(std::min(a.x, b.x), left, right);
    const int x1 = edge(std::max(a.x, b.x), left, right);
    const int y0 = edge(std::min(a.y, b.y), top, bottom);
    const int y1 = edge(std::max(a.y, b.y), top, bottom);
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    FillRects(r, &rect, 1, c);
    return;
  }
  g_outline = {ToScreen(0, 0, x, y), ToScreen(width, 0, x, y), ToScreen(width, height, x, y),
               ToScreen(0, height, x, y)};
  if (!std::all_of(g_outline.begin(), g_outline.end(), Finite)) return;
  FillTurned(r, c, g_outline, nullptr);
}

void DrawOval(double x, double y, double width, double height) {
  SDL_Color c;
  SDL_Renderer* r = ShapeRenderer(c);
  if (!r) return;
  const DrawState& s = g_state;
  const double hw = width / 2, hh = height / 2;
  const ScreenPoint centre = ToScreen(hw, hh, x, y);
  if (!Finite(centre)) return;
  // The half axes as they lie on the display: local (hw, 0) and (0, hh) turned and scaled.
  ScreenOval oval{ScreenPoint{Rounded(centre.x), Rounded(centre.y)},
                  ScreenPoint{hw * s.sx * s.cosr * s.kx, hw * s.sx * s.sinr * s.ky},
                  ScreenPoint{-hh * s.sy * s.sinr * s.kx, hh * s.sy * s.cosr * s.ky}};
  if (s.sinr == 0 && s.cosr == 1) {
    oval.u = ScreenPoint{std::fabs(hw * s.sx * s.kx), 0};
    oval.v = ScreenPoint{0, std::fabs(hh * s.sy * s.ky)};
  }
  // NOTE: an oval covers exactly the pixels whose centres lie inside it, turned or not, which
  // keeps tiny ovals (4 x 4 shots) round on every renderer; only the rows of the viewport are
  // worked out. The software renderer fills them as rows (a triangle of its costs the whole box
  // around it); a renderer that fills triangles gets one outline around the same pixels instead
  // (OpenGL draws each row on its own), kept for drawing the oval again: working it out anew
  // costs about as much as the card's filling of it.
  if (IsSoftwareRenderer(r)) {
    g_spans.clear();
    OvalRows(oval, s.clip, g_spans);
    if (!g_spans.empty()) FillRects(r, g_spans.data(), static_cast<int>(g_spans.size()), c);
    return;
  }
  int dx = 0, dy = 0;
  const OvalGeometry& shape = g_ovals.Find(oval, s.clip, dx, dy);
  if (shape.corners.empty()) return;
  g_verts.clear();
  for (const ScreenPoint& p : shape.corners) {
    const SDL_FPoint at{static_cast<float>(p.x + dx), static_cast<float>(p.y + dy)};
    g_verts.push_back(SDL_Vertex{at, c, SDL_FPoint{0, 0}});
  }
  g_indices.clear();
  const int corners = static_cast<int>(shape.corners.size());
  if (shape.outline) {
    OutlineTriangles(corners, g_indices);
  } else {
    // No outline fits (a long thin oval at a slant): its rows, those alike as one, as two
    // triangles each, in one draw all the same.
    for (int at = 0; at < corners; at += 4) {
      g_indices.insert(g_indices.end(), {at, at + 1, at + 2, at, at + 2, at + 3});
    }
  }
  SDL_RenderGeometry(r, nullptr, g_verts.data(), corners, g_indices.data(),
                     static_cast<int>(g_indices.size()));
}

void DrawLine(double x1, double y1, double x2, double y2, bool drawLastPixel) {
  SDL_Color c;
  SDL_Renderer* r = ShapeRenderer(c);
  if (!r) return;
  ScreenPoint a = ToScreen(0, 0, x1, y1), b = ToScreen(x2 - x1, y2 - y1, x1, y1);
  if (!Finite(a) || !Finite(b)) return;
  const auto steppable = [](ScreenPoint p) {
    return std::fabs(p.x) < kLineReach && std::fabs(p.y) < kLineReach;
  };
  if (!steppable(a) || !steppable(b)) {
    // Too far to step from: the part near the viewport is stepped instead.
    bool endCut = false;
    if (!ClipSegment(a, b, Around(g_state.clip, kReachPastViewport), endCut)) return;
    if (endCut) drawLastPixel = true;  // the end pixel lies off the screen
  }
  // NOTE: a point lands in the pixel that contains it; Bresenham between the two pixels, both ends
  // included, so a line is exact on every renderer (SDL's own line drawing differs by driver).
  const auto pixel = [](double v) { return static_cast<int64_t>(std::floor(Rounded(v))); };
  const int64_t ax = pixel(a.x), ay = pixel(a.y), bx = pixel(b.x), by = pixel(b.y);
  const int64_t dx = std::abs(bx - ax), dy = std::abs(by - ay);
  if (dy == 0 || dx == 0) {  // horizontal or vertical: one rectangle
    int64_t x0 = std::min(ax, bx), y0 = std::min(ay, by);
    int64_t w = dx + 1, h = dy + 1;
    if (!drawLastPixel) {
      if (dx == 0 && dy == 0) return;
      if (dx != 0) {
        w -= 1;
        if (bx < ax) x0 += 1;
      } else {
        h -= 1;
        if (by < ay) y0 += 1;
      }
    }
    const SDL_Rect& clip = g_state.clip;
    const int64_t left = std::max<int64_t>(x0, clip.x), top = std::max<int64_t>(y0, clip.y);
    const int64_t right = std::min<int64_t>(x0 + w, int64_t{clip.x} + clip.w);
    const int64_t bottom = std::min<int64_t>(y0 + h, int64_t{clip.y} + clip.h);
    if (right <= left || bottom <= top) return;
    const SDL_Rect rect{static_cast<int>(left), static_cast<int>(top),
                        static_cast<int>(right - left), static_cast<int>(bottom - top)};
    FillRects(r, &rect, 1, c);
    return;
  }
  // NOTE: whole pixel coordinates: the GL renderers add the half pixel themselves.
  g_points.clear();
  ClippedLinePixels(ax, ay, bx, by, drawLastPixel, g_state.clip, g_points);
  if (!g_points.empty()) {
    SDL_RenderDrawPointsF(r, g_points.data(), static_cast<int>(g_points.size()));
  }
}

}  // namespace platform
