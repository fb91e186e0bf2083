// Drawing state and primitives: colour, alpha, blend, rotation, scale, handle, virtual resolution,
// origin and viewport; filled rectangles, ellipses and lines.
// Depends on SDL2's render API through display.cpp's renderer.
// Every point goes through ((p - handle) * scale) rotated clockwise + position + origin, then
// * (display pixels per virtual unit). Unrotated shapes become pixel-exact rectangles and spans;
// rotated ones become SDL_RenderGeometry triangles; lines are rasterised here, end pixel included.
#include <algorithm>
#include <cmath>
#include <vector>

#include "internal.h"
#include "platform/draw.h"
#include "platform/math.h"
#include "render_internal.h"

namespace platform {
namespace render {

DrawState g_state;
unsigned g_rendererGeneration = 1;

void UpdateViewTransform() {
  DrawState& s = g_state;
  const int w = s.outW, h = s.outH;
  s.kx = s.virtW > 0 ? w / s.virtW : 1.0;
  s.ky = s.virtH > 0 ? h / s.virtH : 1.0;
  int x0 = static_cast<int>(std::lround(s.vpX * s.kx));
  int y0 = static_cast<int>(std::lround(s.vpY * s.ky));
  int x1 = static_cast<int>(std::lround((static_cast<double>(s.vpX) + s.vpW) * s.kx));
  int y1 = static_cast<int>(std::lround((static_cast<double>(s.vpY) + s.vpH) * s.ky));
  x0 = std::clamp(x0, 0, w);
  x1 = std::clamp(x1, 0, w);
  y0 = std::clamp(y0, 0, h);
  y1 = std::clamp(y1, 0, h);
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
inline SDL_FPoint ToScreen(double px, double py, double x, double y) {
  const DrawState& s = g_state;
  double lx = (px - s.hx) * s.sx, ly = (py - s.hy) * s.sy;
  double rx = lx * s.cosr - ly * s.sinr, ry = lx * s.sinr + ly * s.cosr;
  return SDL_FPoint{static_cast<float>((rx + x + s.ox) * s.kx),
                    static_cast<float>((ry + y + s.oy) * s.ky)};
}

inline int Px(double v) { return static_cast<int>(std::floor(v + 0.5)); }

inline bool PointSafe(SDL_FPoint p) { return PixelSafe(p.x) && PixelSafe(p.y); }

std::vector<SDL_Rect> g_spans;      // reused: no allocation per draw once grown
std::vector<SDL_FPoint> g_points;
std::vector<SDL_Vertex> g_verts;
std::vector<int> g_indices;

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
  if (!(width > 0) || !(height > 0)) return;
  g_state.virtW = width;
  g_state.virtH = height;
  g_state.vpX = g_state.vpY = 0;
  g_state.vpW = static_cast<int>(std::ceil(width));
  g_state.vpH = static_cast<int>(std::ceil(height));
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
  g_state.vpX = x;
  g_state.vpY = y;
  g_state.vpW = std::max(0, width);
  g_state.vpH = std::max(0, height);
  UpdateViewTransform();
}
void GetViewport(int& x, int& y, int& width, int& height) {
  x = g_state.vpX;
  y = g_state.vpY;
  width = g_state.vpW;
  height = g_state.vpH;
}

void DrawRect(double x, double y, double width, double height) {
  SDL_Color c;
  SDL_Renderer* r = ShapeRenderer(c);
  if (!r) return;
  if (g_state.sinr == 0 && g_state.cosr == 1) {
    SDL_FPoint a = ToScreen(0, 0, x, y), b = ToScreen(width, height, x, y);
    if (!PointSafe(a) || !PointSafe(b)) return;
    int x0 = Px(std::min(a.x, b.x)), x1 = Px(std::max(a.x, b.x));
    int y0 = Px(std::min(a.y, b.y)), y1 = Px(std::max(a.y, b.y));
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    FillRects(r, &rect, 1, c);
    return;
  }
  SDL_FPoint p[4] = {ToScreen(0, 0, x, y), ToScreen(width, 0, x, y), ToScreen(width, height, x, y),
                     ToScreen(0, height, x, y)};
  for (const SDL_FPoint& corner : p) {
    if (!PointSafe(corner)) return;
  }
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{p[i], c, SDL_FPoint{0, 0}};
  static const int kIdx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r, nullptr, v, 4, kIdx, 6);
}

void DrawOval(double x, double y, double width, double height) {
  SDL_Color c;
  SDL_Renderer* r = ShapeRenderer(c);
  if (!r) return;
  const DrawState& s = g_state;
  double hw = width / 2, hh = height / 2;
  if (!PointSafe(ToScreen(hw, hh, x, y)) || !PixelSafe(hw * s.sx * s.kx) ||
      !PixelSafe(hh * s.sy * s.ky)) {
    return;
  }
  if (s.sinr == 0 && s.cosr == 1) {
    // NOTE: spans per pixel row cover exactly the pixels whose centres lie inside the ellipse,
    // which keeps tiny ovals (4 x 4 shots) round on every renderer.
    SDL_FPoint centre = ToScreen(hw, hh, x, y);
    double ax = std::fabs(hw * s.sx * s.kx), by = std::fabs(hh * s.sy * s.ky);
    if (ax <= 0 || by <= 0) return;
    int row0 = static_cast<int>(std::ceil(centre.y - by - 0.5));
    int row1 = static_cast<int>(std::floor(centre.y + by - 0.5));
    row0 = std::max(row0, s.clip.y);
    row1 = std::min(row1, s.clip.y + s.clip.h - 1);
    g_spans.clear();
    for (int row = row0; row <= row1; ++row) {
      double dy = (row + 0.5 - centre.y) / by;
      double t = 1 - dy * dy;
      if (t < 0) continue;
      double half = ax * std::sqrt(t);
      int x0 = Px(centre.x - half), x1 = Px(centre.x + half);
      if (x1 > x0) g_spans.push_back(SDL_Rect{x0, row, x1 - x0, 1});
    }
    if (!g_spans.empty()) FillRects(r, g_spans.data(), static_cast<int>(g_spans.size()), c);
    return;
  }
  // Rotated: a triangle fan around the centre.
  double rad = std::max(std::fabs(hw * s.sx * s.kx), std::fabs(hh * s.sy * s.ky));
  int n = std::clamp(static_cast<int>(rad * 1.5), 12, 128);
  g_verts.resize(n + 1);
  g_verts[0] = SDL_Vertex{ToScreen(hw, hh, x, y), c, SDL_FPoint{0, 0}};
  for (int i = 0; i < n; ++i) {
    double a = i * (2 * kPi / n);
    g_verts[i + 1] =
        SDL_Vertex{ToScreen(hw + hw * std::cos(a), hh + hh * std::sin(a), x, y), c, SDL_FPoint{0, 0}};
  }
  g_indices.clear();
  for (int i = 0; i < n; ++i) {
    g_indices.push_back(0);
    g_indices.push_back(i + 1);
    g_indices.push_back(i + 1 == n ? 1 : i + 2);
  }
  SDL_RenderGeometry(r, nullptr, g_verts.data(), n + 1, g_indices.data(),
                     static_cast<int>(g_indices.size()));
}

void DrawLine(double x1, double y1, double x2, double y2, bool drawLastPixel) {
  SDL_Color c;
  SDL_Renderer* r = ShapeRenderer(c);
  if (!r) return;
  SDL_FPoint a = ToScreen(0, 0, x1, y1), b = ToScreen(x2 - x1, y2 - y1, x1, y1);
  if (!PointSafe(a) || !PointSafe(b)) return;
  // NOTE: a point lands in the pixel that contains it; Bresenham between the two pixels, both ends
  // included, so a line is exact on every renderer (SDL's own line drawing differs by driver).
  int ax = static_cast<int>(std::floor(a.x)), ay = static_cast<int>(std::floor(a.y));
  int bx = static_cast<int>(std::floor(b.x)), by = static_cast<int>(std::floor(b.y));
  int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
  int stepX = ax < bx ? 1 : -1, stepY = ay < by ? 1 : -1;
  if (dy == 0 || dx == 0) {  // horizontal or vertical: one rectangle
    int x0 = std::min(ax, bx), y0 = std::min(ay, by);
    int w = dx + 1, h = -dy + 1;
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
    const SDL_Rect rect{x0, y0, w, h};
    FillRects(r, &rect, 1, c);
    return;
  }
  g_points.clear();
  int err = dx + dy;
  int px = ax, py = ay;
  for (;;) {
    if (px == bx && py == by) {
      if (drawLastPixel) g_points.push_back(SDL_FPoint{float(px), float(py)});
      break;
    }
    // NOTE: whole pixel coordinates: the GL renderers add the half pixel themselves.
    g_points.push_back(SDL_FPoint{float(px), float(py)});
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      px += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      py += stepY;
    }
  }
  SDL_RenderDrawPointsF(r, g_points.data(), static_cast<int>(g_points.size()));
}

}  // namespace platform
