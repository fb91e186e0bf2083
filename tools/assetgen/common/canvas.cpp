// Canvas: a Cairo ARGB32 surface for anti-aliased drawing, read back as straight alpha.
#include <algorithm>

#include "assetgen.h"

namespace assetgen {

// Cairo reports a failed creation through the object's status rather than a null pointer, so both
// statuses are checked.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS || cairo_status(cr_) != CAIRO_STATUS_SUCCESS)
    Fail("cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " canvas");
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// The flush makes pending drawing land in the data before it is read. Rows are stride bytes apart,
// which may be more than width * 4.
Bitmap Canvas::ToBitmap() const {
  cairo_surface_flush(surface_);
  Bitmap out(width_, height_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < width_; ++x) {
      const uint32_t p = row[x];
      const uint32_t a = p >> 24;
      // Fully transparent pixels become 0 whatever colour they held, which also avoids a division
      // by zero.
      if (a == 0) {
        out.at(x, y) = 0;
        continue;
      }
      // NOTE: Cairo stores premultiplied colour; round to the nearest straight value.
      auto unpremultiply = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
      const uint32_t r = unpremultiply((p >> 16) & 0xFF);
      const uint32_t g = unpremultiply((p >> 8) & 0xFF);
      const uint32_t b = unpremultiply(p & 0xFF);
      out.at(x, y) = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  return out;
}

}  // namespace assetgen
