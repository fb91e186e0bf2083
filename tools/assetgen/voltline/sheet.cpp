// Painting frames into sprite sheets and centred text in the bundled font.
#include "sheet.h"

namespace voltgen {

// Lays painted frames out in sprite sheets and turns bitmaps into Cairo surfaces to paint one
// frame at a time; both place frame f at column f % columns, row f / columns.
assetgen::Bitmap DrawSheet(int frames, int columns, int frameWidth, int frameHeight,
                           const FramePainter& paint) {
  // Rows round up: 10 frames in 4 columns take 3 rows.
  const int rows = (frames + columns - 1) / columns;
  assetgen::Bitmap sheet(columns * frameWidth, rows * frameHeight);
  for (int f = 0; f < frames; ++f) {
    assetgen::Canvas canvas(frameWidth, frameHeight);
    paint(canvas.cr(), f);
    sheet.Blit(canvas.ToBitmap(), (f % columns) * frameWidth, (f / columns) * frameHeight);
  }
  return sheet;
}

BitmapSurface::BitmapSurface(const assetgen::Bitmap& bitmap)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height)), columns_(0) {
  // Cairo needs a flush before its pixels are written directly and mark_dirty afterwards.
  cairo_surface_flush(surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < bitmap.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < bitmap.width; ++x) {
      const uint32_t p = bitmap.at(x, y), a = p >> 24;
      // Cairo's ARGB32 stores colour premultiplied by alpha, rounded: 255 at alpha 128 becomes
      // 128.
      auto premultiply = [a](uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (premultiply((p >> 16) & 0xFF) << 16) | (premultiply((p >> 8) & 0xFF) << 8) |
               premultiply(p & 0xFF);
    }
  }
  cairo_surface_mark_dirty(surface_);
  columns_ = bitmap.width;
}

BitmapSurface::~BitmapSurface() { cairo_surface_destroy(surface_); }

void BitmapSurface::PaintFrame(cairo_t* cr, int frame, int size, double x, double y) const {
  // Example: a 256-pixel-wide sheet of 64-pixel frames has 4 per row, so frame 5 is drawn by
  // shifting the source 64 pixels left and 64 up.
  const int columns = columns_ / size;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, size, size);
  // The clip limits painting to one cell, and restore removes it again.
  cairo_clip(cr);
  cairo_set_source_surface(cr, surface_, x - (frame % columns) * size, y - (frame / columns) * size);
  cairo_paint(cr);
  cairo_restore(cr);
}

void SetColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void CentredText(cairo_t* cr, const char* text, double x, double y, double size) {
  assetgen::MoveToCentredText(cr, text, x, y, size);
  cairo_show_text(cr, text);
}

}  // namespace voltgen
