// The PNG writer of the platform's tests and benchmark: pictures of every colour type, bit depth
// and interlacing that the loader has to read. Games and generators write theirs with the
// generators' writer and read them with the platform's loader; only the platform sees libpng.
#pragma once
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace rtest {

// Write `pixels` (0xAARRGGBB) as a PNG of colour type `colourType` and bit depth `depth`.
// Palette pictures get a palette of the distinct colours (with tRNS when any alpha < 255).
// `gamma` > 0 adds a gAMA chunk, `srgb` an sRGB chunk: a loader must ignore both.
// False when the file cannot be written.
inline bool WritePngFile(const std::string& path, int w, int h, const std::vector<uint32_t>& pixels,
                         int colourType = PNG_COLOR_TYPE_RGB_ALPHA, int depth = 8,
                         double gamma = 0, bool srgb = false, bool interlaced = false) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, depth, colourType,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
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
  return std::fclose(f) == 0;
}

}  // namespace rtest
