// The intro and level-selection pictures. The intro shows logo.png on white, fading from and
// to white; the selection shows vmlogo.png on white above a column of level buttons (coloured or
// grey captions, an additive copy of the plate when hovered) and the lettered leave button.
#include <array>
#include <vector>

#include "assetgen.h"
#include "groups.h"
#include "paint.h"
#include "platform/math.h"

namespace velgen {

namespace {

constexpr uint32_t kInk = 0x1b2740;        // dark navy of the lettering
constexpr uint32_t kGrass = 0x5f8f5a, kGrassSide = 0x3c5e3a;
constexpr uint32_t kWay = 0xe2d4a8, kWaySide = 0xa89868;
constexpr uint32_t kPlateTop = 0x2c4068, kPlateBottom = 0x17223a, kPlateRim = 0xa9bfdf;

// One tile of the emblem with its visible sides, top corner at (x, y).
void EmblemTile(cairo_t* cr, double x, double y, double w, double h, bool way) {
  const double depth = 6;
  // Front sides first, then the top over them.
  cairo_move_to(cr, x - w / 2, y + h / 2);
  cairo_line_to(cr, x, y + h);
  cairo_line_to(cr, x + w / 2, y + h / 2);
  cairo_line_to(cr, x + w / 2, y + h / 2 + depth);
  cairo_line_to(cr, x, y + h + depth);
  cairo_line_to(cr, x - w / 2, y + h / 2 + depth);
  cairo_close_path(cr);
  SetRgb(cr, way ? kWaySide : kGrassSide);
  cairo_fill(cr);
  Diamond(cr, x, y, w, h);
  SetRgb(cr, way ? kWay : kGrass);
  cairo_fill_preserve(cr);
  SetRgb(cr, kInk, 0.35);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// A small round tower with a glowing top, standing on the tile centre (x, y).
void EmblemTower(cairo_t* cr, double x, double y) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rectangle(cr, -7, -30, 14, 30);
  SetRgb(cr, 0x8d96a8);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_scale(cr, 1, 0.5);
  cairo_arc(cr, 0, 0, 7, 0, 2 * platform::kPi);
  SetRgb(cr, 0x8d96a8);
  cairo_fill(cr);
  cairo_arc(cr, 0, -60, 7, 0, 2 * platform::kPi);
  SetRgb(cr, 0xc3cad6);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_arc(cr, 0, -36, 7, 0, 2 * platform::kPi);
  SetRgb(cr, 0xff5a2a);
  cairo_fill(cr);
  cairo_arc(cr, -2, -38, 2.5, 0, 2 * platform::kPi);
  SetRgb(cr, 0xffd0a0);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A five by five piece of maze: a way winds through grass past one tower.
void PaintEmblem(cairo_t* cr, double cx, double top) {
  constexpr int kSize = 5;
  constexpr double w = 52, h = 26;
  std::array<std::array<bool, kSize>, kSize> way{};
  for (const auto& [l, r] : std::vector<std::array<int, 2>>{
           {0, 1}, {1, 1}, {2, 1}, {2, 2}, {2, 3}, {3, 3}, {4, 3}}) {
    way[l][r] = true;
  }
  // Back to front, so that nearer tiles cover the sides of farther ones.
  for (int d = 0; d < 2 * kSize - 1; ++d) {
    for (int l = 0; l < kSize; ++l) {
      const int r = d - l;
      if (r < 0 || r >= kSize) continue;
      EmblemTile(cr, cx + (r - l) * w / 2, top + (r + l) * h / 2, w, h, way[l][r]);
    }
  }
  EmblemTower(cr, cx + (3 - 1) * w / 2, top + (3 + 1) * h / 2 + h / 2);
}

// Lettering with a dark outline, filled top to bottom.
void Title(cairo_t* cr, const std::string& text, double x, double y, double size, uint32_t top,
           uint32_t bottom, double outline) {
  CentredTextPath(cr, text, x, y, size);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetRgb(cr, kInk);
  cairo_set_line_width(cr, outline);
  cairo_stroke_preserve(cr);
  double inkWidth = 0, inkHeight = 0;
  TextInk(cr, text, size, inkWidth, inkHeight);
  FillVertical(cr, y - inkHeight / 2, y + inkHeight / 2, top, bottom);
  cairo_new_path(cr);
}

assetgen::Bitmap DrawLogo() {
  assetgen::Canvas canvas(512, 256);
  cairo_t* cr = canvas.cr();
  PaintEmblem(cr, 256, 20);
  Title(cr, "VELMORA", 256, 186, 62, 0x34507e, kInk, 2);
  CentredTextPath(cr, "a maze defence game", 256, 232, 18);
  SetRgb(cr, 0x5a6580);
  cairo_fill(cr);
  return canvas.ToBitmap();
}

assetgen::Bitmap DrawSelectionLogo() {
  assetgen::Canvas canvas(420, 150);
  cairo_t* cr = canvas.cr();
  // A soft shadow under the title.
  CentredTextPath(cr, "Velmora", 213, 67, 80);
  SetRgb(cr, 0x000000, 0.18);
  cairo_fill(cr);
  Title(cr, "Velmora", 210, 64, 80, 0x27b0a8, 0x6a3fb0, 3);
  // A row of diamonds in the hues of the level captions.
  const std::array<uint32_t, 6> hues = {0x00ff00, 0xffff00, 0xff0000, 0xff00ff, 0x0000ff, 0x00ffff};
  for (size_t i = 0; i < hues.size(); ++i) {
    const double x = 210 + (static_cast<double>(i) - 2.5) * 34;
    Diamond(cr, x, 118, 28, 14);
    SetRgb(cr, hues[i]);
    cairo_fill_preserve(cr);
    SetRgb(cr, kInk, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  return canvas.ToBitmap();
}

assetgen::Bitmap DrawLevelButton() {
  assetgen::Canvas canvas(180, 40);
  Plate(canvas.cr(), 180, 40, kPlateTop, kPlateBottom, kPlateRim);
  return canvas.ToBitmap();
}

assetgen::Bitmap DrawLeaveButton() {
  assetgen::Canvas canvas(120, 40);
  cairo_t* cr = canvas.cr();
  Plate(cr, 120, 40, 0x6a3030, 0x3a1616, 0xe6b8a8);
  CentredTextPath(cr, "leave", 61, 21, 19);
  SetRgb(cr, 0x000000, 0.5);
  cairo_fill(cr);
  CentredTextPath(cr, "leave", 60, 20, 19);
  SetRgb(cr, 0xfff4e8);
  cairo_fill(cr);
  return canvas.ToBitmap();
}

}  // namespace

void DrawMenuPictures(const Output& out) {
  out.picture("res/logo.png", DrawLogo());
  out.picture("res/vmlogo.png", DrawSelectionLogo());
  out.picture("res/levelbutton.png", DrawLevelButton());
  out.picture("res/leaveButton.png", DrawLeaveButton());
}

}  // namespace velgen
