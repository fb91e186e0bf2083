// WritePng: plain 8-bit PNG through libpng; no gamma, sRGB or ICC chunks, so readers get the
// exact pixel values that were written.
#include <png.h>

#include <cstdio>
#include <memory>

#include "assetgen.h"

namespace assetgen {

namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

void WritePng(const std::string& path, const Bitmap& bitmap, bool withAlpha) {
  if (bitmap.width <= 0 || bitmap.height <= 0) Fail("empty picture for " + path);
  const auto slash = path.find_last_of('/');
  if (slash != std::string::npos) MakeDirs(path.substr(0, slash));

  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) Fail("cannot write " + path);

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) Fail("libpng cannot start for " + path);
  png_infop info = png_create_info_struct(png);
  // Rows are built before libpng is entered, so a longjmp skips no destructors that matter.
  const int channels = withAlpha ? 4 : 3;
  std::vector<png_byte> pixels(size_t(bitmap.width) * bitmap.height * channels);
  std::vector<png_bytep> rows(bitmap.height);
  for (int y = 0; y < bitmap.height; ++y) {
    png_byte* row = pixels.data() + size_t(y) * bitmap.width * channels;
    rows[y] = row;
    for (int x = 0; x < bitmap.width; ++x) {
      const uint32_t p = bitmap.at(x, y);
      png_byte* px = row + size_t(x) * channels;
      px[0] = png_byte(p >> 16);
      px[1] = png_byte(p >> 8);
      px[2] = png_byte(p);
      if (withAlpha) px[3] = png_byte(p >> 24);
    }
  }
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    Fail("libpng failed writing " + path);
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, png_uint_32(bitmap.width), png_uint_32(bitmap.height), 8,
               withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file.get()) != 0) Fail("cannot write " + path);
}

}  // namespace assetgen
