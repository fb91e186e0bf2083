// Painting frames into sprite sheets, rounded boxes and centred text in the bundled font.
#include "sheet.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

#include "platform/math.h"

namespace voltgen {

assetgen::Bitmap DrawSheet(int frames, int columns, int frameWidth, int frameHeight,
                           const FramePainter& paint) {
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
  cairo_surface_flush(surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < bitmap.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < bitmap.width; ++x) {
      const uint32_t p = bitmap.at(x, y), a = p >> 24;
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
  const int columns = columns_ / size;
  cairo_save(cr);
  cairo_rectangle(cr, x, y, size, size);
  cairo_clip(cr);
  cairo_set_source_surface(cr, surface_, x - (frame % columns) * size, y - (frame / columns) * size);
  cairo_paint(cr);
  cairo_restore(cr);
}

void SetColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  const double pi = platform::kPi;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

namespace {
FT_Library gFreeType = nullptr;
cairo_font_face_t* gFace = nullptr;
const cairo_user_data_key_t kFaceKey{};
}  // namespace

TextFont::TextFont(const std::string& ttfPath) {
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&gFreeType) != 0 || FT_New_Face(gFreeType, ttfPath.c_str(), 0, &face) != 0)
    assetgen::Fail("cannot load font " + ttfPath);
  gFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  // Cairo may keep the face in its caches; the FreeType face goes when Cairo lets it go.
  cairo_font_face_set_user_data(gFace, &kFaceKey, face, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
}

TextFont::~TextFont() {
  cairo_font_face_destroy(gFace);
  gFace = nullptr;
  cairo_debug_reset_static_data();
  FT_Done_FreeType(gFreeType);
  gFreeType = nullptr;
}

void UseTextFont(cairo_t* cr, double size) {
  if (!gFace) assetgen::Fail("no text font loaded");
  cairo_set_font_face(cr, gFace);
  cairo_set_font_size(cr, size);
}

void CentredText(cairo_t* cr, const char* text, double x, double y, double size) {
  UseTextFont(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
  cairo_show_text(cr, text);
}

}  // namespace voltgen
