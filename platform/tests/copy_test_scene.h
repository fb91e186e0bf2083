// The scene the copy tests draw: a small picture of every opacity and colour, placed, turned and
// scaled as a case says, in a style of blend, tint and opacity, over a backdrop of stripes.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace rtest {

// 13 x 9 pixels of every kind of opacity and colour, none alike, so a turn or a mirror shows.
// Hard-edged: opaque and transparent pixels only.
inline platform::Image Patchwork(int flags, uint32_t seed, bool hardEdged = false) {
  platform::Pixmap p = platform::CreatePixmap(13, 9);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 13; ++x) {
      seed = seed * 1103515245u + 12345u;
      const uint32_t alphas[5] = {0, 40, 128, 200, 255};
      uint32_t a = alphas[(seed >> 16) % 5];
      if (hardEdged) a = a >= 128 ? 255 : 0;
      p.Write(x, y, (a << 24) | ((seed >> 4) & 0xFFFFFFu));
    }
  }
  return platform::LoadImage(p, flags);
}

// 13 x 9 white pixels of every kind of opacity (a glow, a white-hot shot): a tint or a blend may
// treat white alike whatever its opacity.
inline platform::Image WhitePatchwork(int flags, uint32_t seed) {
  platform::Pixmap p = platform::CreatePixmap(13, 9);
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 13; ++x) {
      seed = seed * 1103515245u + 12345u;
      const uint32_t alphas[6] = {0, 1, 40, 128, 200, 255};
      p.Write(x, y, alphas[(seed >> 16) % 6] << 24 | 0xFFFFFFu);
    }
  }
  return platform::LoadImage(p, flags);
}

struct Case {
  const char* name;
  double rotation, sx, sy;
  double x, y;    // drawing position
  double hx, hy;  // image handle
};

struct Style {
  int blend;
  int r, g, b;
  double alpha;
};

// A display's size and the width of the stripes drawn across it under each copy.
struct Backdrop {
  int width, height, stripe;
};
constexpr Backdrop kSmallDisplay{200, 150, 20};
constexpr Backdrop kLargeDisplay{800, 600, 50};

// The viewport a copy is drawn in; the stripes fill the whole display all the same.
struct Viewport {
  int x, y, w, h;
};
constexpr Viewport kWholeDisplay{0, 0, -1, -1};

// The display after drawing `image` in `style` as `c` says over a background of stripes.
inline std::vector<uint32_t> Draw(const platform::Image& image, const Case& c, const Style& style,
                                  const Backdrop& on = kSmallDisplay,
                                  const Viewport& view = kWholeDisplay) {
  using namespace platform;
  SetBlend(SOLIDBLEND);
  SetColor(255, 255, 255);
  SetAlpha(1);
  SetRotation(0);
  SetScale(1, 1);
  const int stripes = on.width / on.stripe;
  for (int stripe = 0; stripe < stripes; ++stripe) {
    SetColor(20 + stripe * 230 / stripes, 200 - stripe * 170 / stripes, 90 + (stripe % 3) * 60);
    DrawRect(stripe * on.stripe, 0, on.stripe, on.height);
  }
  if (view.w >= 0) SetViewport(view.x, view.y, view.w, view.h);
  SetImageHandle(image, c.hx, c.hy);
  SetBlend(style.blend);
  SetColor(style.r, style.g, style.b);
  SetAlpha(style.alpha);
  SetRotation(c.rotation);
  SetScale(c.sx, c.sy);
  DrawImage(image, c.x, c.y, 0);
  SetRotation(0);
  SetScale(1, 1);
  if (view.w >= 0) SetViewport(0, 0, on.width, on.height);
  return *GrabPixmap(0, 0, on.width, on.height).pixels;
}

}  // namespace rtest
