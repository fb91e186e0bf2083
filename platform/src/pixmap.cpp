// Pixmaps: CPU pixel arrays loaded from PNG with exact values, created blank, or grabbed from the
// back buffer. Depends on png.cpp and, for GrabPixmap, on the renderer (SDL_RenderReadPixels).
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "internal.h"
#include "platform/error.h"
#include "platform/pixmap.h"
#include "platform/stream.h"
#include "render_internal.h"

namespace platform {
namespace {

[[noreturn]] void OutOfRange(const Pixmap& p, int x, int y, const char* what) {
  if (!p) {
    Fatal(std::string(what) + ": pixmap \"" + p.path + "\" is not loaded" +
          (p.error.empty() ? "" : ": " + p.error));
  }
  Fatal(std::string(what) + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) +
        ") lies outside the " + std::to_string(p.width) + " x " + std::to_string(p.height) +
        " pixmap \"" + p.path + "\"");
}

}  // namespace

uint32_t Pixmap::Read(int x, int y) const {
  if (!pixels || x < 0 || y < 0 || x >= width || y >= height) OutOfRange(*this, x, y, "ReadPixel");
  return (*pixels)[static_cast<size_t>(y) * width + x];
}

void Pixmap::Write(int x, int y, uint32_t argb) {
  if (!pixels || x < 0 || y < 0 || x >= width || y >= height) OutOfRange(*this, x, y, "WritePixel");
  (*pixels)[static_cast<size_t>(y) * width + x] = argb;
}

Pixmap LoadPixmap(const std::string& path) {
  Pixmap p;
  p.path = MapPath(path);
  render::DecodedPng png;
  if (!render::DecodePng(path, png, p.error)) return p;
  p.width = png.width;
  p.height = png.height;
  p.pixels = std::make_shared<std::vector<uint32_t>>(std::move(png.argb));
  return p;
}

Pixmap CreatePixmap(int width, int height) {
  Pixmap p;
  if (width <= 0 || height <= 0) {
    p.error = "bad pixmap size";
    return p;
  }
  p.width = width;
  p.height = height;
  p.pixels = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(width) * height, 0u);
  return p;
}

int PixmapWidth(const Pixmap& pixmap) { return pixmap.width; }
int PixmapHeight(const Pixmap& pixmap) { return pixmap.height; }
uint32_t ReadPixel(const Pixmap& pixmap, int x, int y) { return pixmap.Read(x, y); }
void WritePixel(Pixmap& pixmap, int x, int y, uint32_t argb) { pixmap.Write(x, y, argb); }

Pixmap GrabPixmap(int x, int y, int width, int height) {
  // NOTE: SDL takes the bytes from one row to the next as an int.
  if (width > std::numeric_limits<int>::max() / 4) {
    Pixmap wide;
    wide.error = "wider than " + std::to_string(std::numeric_limits<int>::max() / 4) + " pixels";
    return wide;
  }
  Pixmap p = CreatePixmap(width, height);
  SDL_Renderer* r = internal::Renderer();
  if (!p) return p;
  if (!r) {
    p = Pixmap{};
    p.error = "no display is open";
    return p;
  }
  int dw = 0, dh = 0;
  SDL_GetRendererOutputSize(r, &dw, &dh);
  // Only the part inside the display is read; the rest stays transparent black.
  // NOTE: in 64 bits: a rectangle near the end of an int reaches past it.
  const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
  const int64_t x1 = std::min<int64_t>(int64_t{x} + width, dw);
  const int64_t y1 = std::min<int64_t>(int64_t{y} + height, dh);
  if (x1 <= x0 || y1 <= y0) return p;
  const SDL_Rect rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                      static_cast<int>(y1 - y0)};
  uint32_t* first = p.pixels->data() + static_cast<size_t>(y0 - y) * width + (x0 - x);
  if (SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_ARGB8888, first, width * 4) != 0) {
    p.error = SDL_GetError();
    p.pixels.reset();
    p.width = p.height = 0;
    return p;
  }
  // NOTE: the back buffer is opaque; some renderers hand back an undefined alpha byte.
  for (int row = 0; row < rect.h; ++row) {
    uint32_t* line = first + static_cast<size_t>(row) * width;
    for (int i = 0; i < rect.w; ++i) line[i] |= 0xFF000000u;
  }
  return p;
}

}  // namespace platform
