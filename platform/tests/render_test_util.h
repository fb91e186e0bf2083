// Helpers for the rendering tests: a headless display fixture, back-buffer reads and a small PNG
// writer that makes test pictures of every colour type in a temporary folder.
#pragma once
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace rtest {

// A folder for the test's files, removed when the test program ends (not by the children that
// death tests fork, which end through exit too).
inline std::string TempDir() {
  struct Holder {
    std::string path;
    pid_t owner = getpid();
    Holder() {
      char templ[] = "/tmp/platform_render_XXXXXX";
      const char* made = mkdtemp(templ);
      path = made ? made : "/tmp";
    }
    ~Holder() {
      std::error_code ignored;
      if (getpid() == owner && path != "/tmp") std::filesystem::remove_all(path, ignored);
    }
  };
  static Holder holder;
  return holder.path;
}

inline std::string TempPath(const std::string& name) { return TempDir() + "/" + name; }

// Write `pixels` (0xAARRGGBB) as a PNG of colour type `colourType` and bit depth `depth`.
// Palette pictures get a palette of the distinct colours (with tRNS when any alpha < 255).
// `gamma` > 0 adds a gAMA chunk, `srgb` an sRGB chunk: a loader must ignore both.
inline void WritePng(const std::string& path, int w, int h, const std::vector<uint32_t>& pixels,
                     int colourType = PNG_COLOR_TYPE_RGB_ALPHA, int depth = 8, double gamma = 0,
                     bool srgb = false, bool interlaced = false) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    std::fclose(f);
    FAIL() << "png write failed";
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, depth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<uint32_t> palette;
  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    for (uint32_t p : pixels) {
      bool found = false;
      for (uint32_t q : palette) found = found || q == p;
      if (!found) palette.push_back(p);
    }
    std::vector<png_color> pal;
    std::vector<png_byte> trns;
    bool anyAlpha = false;
    for (uint32_t p : palette) {
      pal.push_back(png_color{png_byte(p >> 16), png_byte(p >> 8), png_byte(p)});
      trns.push_back(png_byte(p >> 24));
      anyAlpha = anyAlpha || (p >> 24) != 255;
    }
    png_set_PLTE(png, info, pal.data(), static_cast<int>(pal.size()));
    if (anyAlpha) png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
  }
  if (gamma > 0) png_set_gAMA(png, info, gamma);
  if (srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  png_write_info(png, info);
  const int bytesPerSample = depth == 16 ? 2 : 1;
  const size_t stride = static_cast<size_t>(w) * 4 * bytesPerSample + 8;
  std::vector<png_byte> image(stride * h);
  std::vector<png_bytep> rows;
  for (int y = 0; y < h; ++y) {
    png_bytep row = image.data() + stride * y;
    rows.push_back(row);
    size_t n = 0;
    auto put = [&](uint8_t v) {
      row[n++] = v;
      if (bytesPerSample == 2) row[n++] = v;  // 16-bit: v * 257
    };
    for (int x = 0; x < w; ++x) {
      uint32_t p = pixels[static_cast<size_t>(y) * w + x];
      uint8_t a = p >> 24, r = p >> 16, g = p >> 8, b = p;
      switch (colourType) {
        case PNG_COLOR_TYPE_RGB: put(r); put(g); put(b); break;
        case PNG_COLOR_TYPE_RGB_ALPHA: put(r); put(g); put(b); put(a); break;
        case PNG_COLOR_TYPE_GRAY: put(r); break;
        case PNG_COLOR_TYPE_GRAY_ALPHA: put(r); put(a); break;
        case PNG_COLOR_TYPE_PALETTE: {
          size_t i = 0;
          while (palette[i] != p) ++i;
          row[n++] = static_cast<png_byte>(i);
          break;
        }
      }
    }
  }
  png_write_image(png, rows.data());  // all interlace passes
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// Opens a headless display for each test.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    platform::OpenDisplay(width_, height_, 0);
  }
  void TearDown() override { platform::CloseDisplay(); }

  // Back-buffer pixel (display pixels) as 0xAARRGGBB.
  static uint32_t Pixel(int x, int y) { return platform::GrabPixmap(x, y, 1, 1).Read(0, 0); }

  // Fill the whole display with an opaque colour.
  static void Clear(int r, int g, int b) {
    platform::SetClsColor(r, g, b);
    platform::Cls();
  }

  int width_ = 200, height_ = 150;
};

// A single-frame image of w x h filled with one ARGB colour.
inline platform::Image SolidImage(int w, int h, uint32_t argb, int flags = platform::DEFAULTIMAGEFLAGS) {
  platform::Pixmap p = platform::CreatePixmap(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.Write(x, y, argb);
  return platform::LoadImage(p, flags);
}

inline int Red(uint32_t p) { return (p >> 16) & 255; }
inline int Green(uint32_t p) { return (p >> 8) & 255; }
inline int Blue(uint32_t p) { return p & 255; }

}  // namespace rtest
