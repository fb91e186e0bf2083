// Lettering: one TrueType face loaded with FreeType and handed to Cairo.
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "assetgen.h"

namespace assetgen {

namespace {

// The one face in use; Cairo keeps the FreeType face alive as long as it needs it.
FT_Library gFreeType = nullptr;
cairo_font_face_t* gFace = nullptr;
const cairo_user_data_key_t kFreeTypeFaceKey{};

}  // namespace

Lettering::Lettering(const std::string& ttfPath) {
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&gFreeType) != 0) Fail("cannot start FreeType");
  if (FT_New_Face(gFreeType, ttfPath.c_str(), 0, &face) != 0) Fail("cannot load font " + ttfPath);
  gFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  cairo_font_face_set_user_data(gFace, &kFreeTypeFaceKey, face,
                                [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
}

Lettering::~Lettering() {
  cairo_font_face_destroy(gFace);
  gFace = nullptr;
  cairo_debug_reset_static_data();
  FT_Done_FreeType(gFreeType);
  gFreeType = nullptr;
}

void UseLettering(cairo_t* cr, double size) {
  if (gFace == nullptr) Fail("lettering used before its font was loaded");
  cairo_set_font_face(cr, gFace);
  cairo_set_font_size(cr, size);
}

void MoveToCentredText(cairo_t* cr, const std::string& text, double x, double y, double size) {
  UseLettering(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
}

}  // namespace assetgen
