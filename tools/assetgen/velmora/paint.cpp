// Drawing helpers of the velmora pictures.
#include "paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "assetgen.h"

namespace velgen {

namespace {

// The one face in use; Cairo keeps the FreeType face alive as long as it needs it.
struct Face {
  FT_Library library = nullptr;
  cairo_font_face_t* cairo = nullptr;
};
Face gFace;
const cairo_user_data_key_t kFreeTypeFaceKey{};

void UseFace(cairo_t* cr, double size) {
  if (gFace.cairo == nullptr) assetgen::Fail("lettering used before its font was loaded");
  cairo_set_font_face(cr, gFace.cairo);
  cairo_set_font_size(cr, size);
}

double Channel(uint32_t rgb, int shift) { return ((rgb >> shift) & 0xFF) / 255.0; }

}  // namespace

void SetRgb(cairo_t* cr, uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, Channel(rgb, 16), Channel(rgb, 8), Channel(rgb, 0), alpha);
}

void FillVertical(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(gradient, 0, Channel(top, 16), Channel(top, 8), Channel(top, 0));
  cairo_pattern_add_color_stop_rgb(gradient, 1, Channel(bottom, 16), Channel(bottom, 8),
                                   Channel(bottom, 0));
  cairo_set_source(cr, gradient);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(gradient);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void Diamond(cairo_t* cr, double x, double y, double w, double h) {
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + w / 2, y + h / 2);
  cairo_line_to(cr, x, y + h);
  cairo_line_to(cr, x - w / 2, y + h / 2);
  cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

void Polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
  bool first = true;
  for (const auto& [x, y] : points) {
    if (first) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
    first = false;
  }
  cairo_close_path(cr);
}

void Plate(cairo_t* cr, double w, double h, uint32_t top, uint32_t bottom, uint32_t rim,
           double radius, double rimWidth, double gloss) {
  RoundedRect(cr, 1.5, 1.5, w - 3, h - 3, radius);
  FillVertical(cr, 1.5, h - 1.5, top, bottom);
  SetRgb(cr, rim);
  cairo_set_line_width(cr, rimWidth);
  cairo_stroke(cr);
  RoundedRect(cr, 4, 3.5, w - 8, h / 2 - 3, 6);
  SetRgb(cr, 0xffffff, gloss);
  cairo_fill(cr);
}

Lettering::Lettering(const std::string& ttfPath) {
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&gFace.library) != 0) assetgen::Fail("cannot start FreeType");
  if (FT_New_Face(gFace.library, ttfPath.c_str(), 0, &face) != 0) {
    assetgen::Fail("cannot load font " + ttfPath);
  }
  gFace.cairo = cairo_ft_font_face_create_for_ft_face(face, 0);
  cairo_font_face_set_user_data(gFace.cairo, &kFreeTypeFaceKey, face,
                                [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
}

Lettering::~Lettering() {
  cairo_font_face_destroy(gFace.cairo);
  cairo_debug_reset_static_data();
  FT_Done_FreeType(gFace.library);
  gFace = Face{};
}

void TextInk(cairo_t* cr, const std::string& text, double size, double& width, double& height) {
  UseFace(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  width = e.width;
  height = e.height;
}

void CentredTextPath(cairo_t* cr, const std::string& text, double x, double y, double size) {
  UseFace(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
  cairo_text_path(cr, text.c_str());
}

}  // namespace velgen
