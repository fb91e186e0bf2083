// PNG decoding with libpng into exact 8-bit ARGB: palette, grey and 16-bit pictures are expanded
// to 8-bit RGBA, and no gamma or colour-profile correction is applied (gAMA, sRGB, iCCP and cHRM
// are ignored). Errors longjmp back here; nothing with a destructor lives between setjmp and the
// libpng calls except through a pointer that is never changed after setjmp.
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/stream.h"
#include "render_internal.h"

namespace platform::render {
namespace {

constexpr png_uint_32 kMaxSide = 16384;

struct ReadContext {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
  char message[200] = {0};  // error text from libpng
  std::vector<png_bytep> rows;
};

void ReadFn(png_structp png, png_bytep out, png_size_t count) {
  auto* ctx = static_cast<ReadContext*>(png_get_io_ptr(png));
  if (ctx->size - ctx->pos < count) png_error(png, "file ends early");
  std::memcpy(out, ctx->data + ctx->pos, count);
  ctx->pos += count;
}

void ErrorFn(png_structp png, png_const_charp message) {
  auto* ctx = static_cast<ReadContext*>(png_get_error_ptr(png));
  std::snprintf(ctx->message, sizeof ctx->message, "%s", message ? message : "bad PNG");
  png_longjmp(png, 1);
}

void WarningFn(png_structp, png_const_charp) {}

}  // namespace

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  bytes.clear();
  if (path.empty()) {
    error = "empty file name";
    return false;
  }
  // Game data paths are written with "\"; the file system wants "/".
  FILE* f = std::fopen(MapPath(path).c_str(), "rb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) {
    error = "read error";
    return false;
  }
  return true;
}

bool DecodePng(const std::string& path, DecodedPng& out, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, bytes, error)) return false;
  return DecodePngMemory(bytes.data(), bytes.size(), out, error);
}

bool DecodePngMemory(const uint8_t* data, size_t size, DecodedPng& out, std::string& error) {
  out = DecodedPng{};
  if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
    error = size == 0 ? "empty file" : "not a PNG file";
    return false;
  }
  // Heap state: its pointer is set before setjmp and never changed, so it survives a longjmp.
  const std::unique_ptr<ReadContext> ctx(new ReadContext);
  ctx->data = data;
  ctx->size = size;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, ctx.get(), ErrorFn, WarningFn);
  if (!png) {
    error = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "out of memory";
    return false;
  }
  DecodedPng* const result = &out;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = ctx->message[0] ? ctx->message : "bad PNG";
    *result = DecodedPng{};
    return false;
  }
  png_set_read_fn(png, ctx.get(), ReadFn);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_set_benign_errors(png, 1);
  // NOTE: colour management is left out on purpose: pixel values must come out exactly as stored.
  static const png_byte kIgnored[] = "gAMA\0sRGB\0iCCP\0cHRM";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnored, 4);
  png_read_info(png, info);

  png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  int colourType = png_get_color_type(png, info);
  int bitDepth = png_get_bit_depth(png, info);
  // NOTE: deflate packs at most about 1032:1, so a header promising far more pixels than the file
  // could hold is rejected before any large allocation (truncated or garbage files).
  if (static_cast<uint64_t>(width) * height > static_cast<uint64_t>(size) * 8300 + (1u << 20)) {
    png_error(png, "file ends early");
  }
  bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || trns;

  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (trns) png_set_tRNS_to_alpha(png);
  if (bitDepth == 16) png_set_strip_16(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(png);
  }
  if (!hasAlpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "unsupported PNG layout");

  // Decode straight into the result as RGBA bytes, then turn each pixel into 0xAARRGGBB.
  result->argb.resize(static_cast<size_t>(width) * height);
  ctx->rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    ctx->rows[y] = reinterpret_cast<png_bytep>(result->argb.data() + static_cast<size_t>(y) * width);
  }
  png_read_image(png, ctx->rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);

  for (uint32_t& px : result->argb) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&px);
    px = (static_cast<uint32_t>(b[3]) << 24) | (static_cast<uint32_t>(b[0]) << 16) |
         (static_cast<uint32_t>(b[1]) << 8) | b[2];
  }
  result->width = static_cast<int>(width);
  result->height = static_cast<int>(height);
  result->hasAlpha = hasAlpha;
  return true;
}

}  // namespace platform::render
