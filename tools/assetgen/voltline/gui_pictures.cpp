// The menu background, the side panel and the level and exit buttons.
#include "gui_pictures.h"

#include <cmath>
#include <string>

#include "iso_model.h"
#include "platform/math.h"
#include "sheet.h"

namespace voltgen {
namespace {

using platform::kPi;
// Shared palette: the panel shades for boxes, tabs and level buttons, the accent for glows and tab
// icons, and the gold for bolts and the coin.
const Rgb kPanelDark = Hex(0x1c2128), kPanelMid = Hex(0x2e3641), kPanelLight = Hex(0x4a5664),
          kAccent = Hex(0x7fd8ff), kGold = Hex(0xf0c040);

// The level's tiles at the game's own geometry, 768 x 768 as left of the panel. Drawn at
// full size first: tiles scaled one by one would show their seams.
void PaintMap(cairo_t* cr, const Level& level, const BitmapSurface& tiles) {
  // Tiles are painted row by row in row-major index order, so where two rows overlap the later row
  // is drawn on top.
  assetgen::Canvas full(768, 768);
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column)
      tiles.PaintFrame(full.cr(), level.tiles[size_t(row * kColumns + column)], 64, TileToScreenX(column, row),
                       TileToScreenY(row));
  // The finished map is painted once through the caller's transform, and the GOOD filter smooths
  // the scaling of the whole image.
  cairo_set_source_surface(cr, cairo_get_target(full.cr()), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
}

// The gradient is vertical, from y0 to y1. It uses fill_preserve so the caller can still stroke
// the same path, as Inset, Tab and the buttons do.
void LinearFill(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

// A sunken box with a light lower edge, as cut into the panel's metal.
void Inset(cairo_t* cr, double x, double y, double w, double h) {
  RoundedRect(cr, x, y, w, h, 6);
  LinearFill(cr, y, y + h, Hex(0x11151a), Hex(0x1d232b));
  cairo_set_line_width(cr, 1.5);
  SetColour(cr, Hex(0x5d6b7a), 0.8);
  cairo_stroke(cr);
}

void Bolt(cairo_t* cr, double x, double y, double s) {
  // The points span -1 to 1 in y and -0.45 to 0.45 in x, in units of s, so s is half the bolt's
  // height: Bolt(cr, 128, 92, 18) spans y 74 to 110. This only builds the path, and the caller
  // fills it.
  const double pts[][2] = {{0.1, -1}, {-0.45, 0.1}, {-0.05, 0.1}, {-0.2, 1}, {0.45, -0.15}, {0.05, -0.15}, {0.3, -1}};
  for (size_t i = 0; i < 7; ++i) {
    if (i == 0) cairo_move_to(cr, x + pts[i][0] * s, y + pts[i][1] * s);
    else cairo_line_to(cr, x + pts[i][0] * s, y + pts[i][1] * s);
  }
  cairo_close_path(cr);
}

// Title lettering with a dark outline and a cool glow.
void Title(cairo_t* cr, const char* text, double x, double y, double size) {
  assetgen::UseLettering(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  // Subtracting the bearings centres the ink box, not the advance box, on (x, y).
  const double tx = x - e.width / 2 - e.x_bearing, ty = y - e.height / 2 - e.y_bearing;
  // There are six strokes, from 15 down to 2.5 pixels wide, each at 6% alpha. They pile up near
  // the letters to about 31% opacity (1 - 0.94^6) and thin out further away.
  for (int i = 6; i >= 1; --i) {
    cairo_move_to(cr, tx, ty);
    cairo_text_path(cr, text);
    SetColour(cr, kAccent, 0.06);
    cairo_set_line_width(cr, i * 2.5);
    cairo_stroke(cr);
  }
  cairo_move_to(cr, tx, ty);
  cairo_text_path(cr, text);
  SetColour(cr, Hex(0x0a1a2a));
  // The outline is a tenth of the size: 3.4 pixels for the panel title and 7.2 for the menu title.
  // The fill that follows covers the inner half of the stroke, so only the outer half shows as the
  // dark outline.
  cairo_set_line_width(cr, size / 10);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
  LinearFill(cr, ty - e.height, ty, Hex(0xffffff), Hex(0x9fe2ff));
  // Clears the path that LinearFill preserved, so it cannot join the caller's next path.
  cairo_new_path(cr);
}

// The 44-pixel box starts 2 pixels inside the tab's area. Tab(cr, 112, ...) covers x 114 to 158
// and y 322 to 366, inside the panel's tab area of x 112 to 160 and y 320 to 368.
void Tab(cairo_t* cr, double x, const char* key, bool showsTowers) {
  RoundedRect(cr, x + 2, 322, 44, 44, 6);
  LinearFill(cr, 322, 366, kPanelLight, kPanelMid);
  cairo_set_line_width(cr, 1.5);
  SetColour(cr, Hex(0x8fb8d8));
  cairo_stroke(cr);
  SetColour(cr, Hex(0xffffff));
  CentredText(cr, key, x + 14, 336, 15);
  if (showsTowers) {
    // A small tower: shows the tower buttons.
    SetColour(cr, kAccent);
    cairo_rectangle(cr, x + 28, 340, 8, 14);
    cairo_fill(cr);
    cairo_rectangle(cr, x + 25, 352, 14, 5);
    cairo_fill(cr);
    cairo_arc(cr, x + 32, 338, 4, 0, 2 * kPi);
    cairo_fill(cr);
  } else {
    // A bar: hides them.
    SetColour(cr, Hex(0xc8d0d8));
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, x + 24, 349);
    cairo_line_to(cr, x + 40, 349);
    cairo_stroke(cr);
  }
}

}  // namespace

assetgen::Bitmap DrawPanel() {
  assetgen::Canvas canvas(256, 768);
  cairo_t* cr = canvas.cr();
  // A horizontal gradient, darker at both edges and lighter in the middle, under the streaks.
  cairo_rectangle(cr, 0, 0, 256, 768);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 256, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.13, 0.15, 0.19);
  cairo_pattern_add_color_stop_rgb(p, 0.5, 0.2, 0.23, 0.28);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.14, 0.16, 0.2);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Brushed metal streaks and rivets.
  Dice dice(77);
  for (int i = 0; i < 160; ++i) {
    const double y = dice.Real(0, 768);
    SetColour(cr, Hex(0xffffff), dice.Real(0.01, 0.04));
    cairo_rectangle(cr, 0, y, 256, 1);
    cairo_fill(cr);
  }
  // A dark 4-pixel edge, with a 2-pixel accent line at x 4 to 6, marks where the panel meets the
  // map.
  cairo_rectangle(cr, 0, 0, 4, 768);
  SetColour(cr, Hex(0x0c0f12));
  cairo_fill(cr);
  cairo_rectangle(cr, 4, 0, 2, 768);
  SetColour(cr, kAccent, 0.5);
  cairo_fill(cr);
  // Rivets at four heights on both sides, 18 and 240 being equally far from each edge.
  for (const double y : {52.0, 290.0, 560.0, 690.0})
    for (const double x : {18.0, 240.0}) {
      cairo_arc(cr, x, y, 3, 0, 2 * kPi);
      SetColour(cr, Hex(0x6a7684));
      cairo_fill_preserve(cr);
      SetColour(cr, Hex(0x0c0f12));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }

  // Name plate, below the strip that the next-wave bar reaches into.
  Inset(cr, 20, 64, 216, 104);
  SetColour(cr, kGold);
  // The bolt spans y 74 to 110, above the title centred at y 138, both inside the plate that runs
  // from y 64 to 168.
  Bolt(cr, 128, 92, 18);
  cairo_fill(cr);
  Title(cr, "VOLTLINE", 128, 138, 34);

  // Tower section: tabs, then the frame the three buttons and their prices sit in.
  Inset(cr, 20, 200, 216, 100);
  SetColour(cr, Hex(0xc8d0d8));
  CentredText(cr, "TOWERS", 128, 226, 16);
  SetColour(cr, Hex(0x8fa0b0));
  CentredText(cr, "1 show  -  2 hide", 128, 252, 12);
  CentredText(cr, "right click: cancel", 128, 274, 12);
  Tab(cr, 112, "1", true);
  Tab(cr, 160, "2", false);
  // The frame runs from x 46 to 254. The three labels sit 68 pixels apart, one above each button.
  Inset(cr, 46, 378, 208, 136);
  SetColour(cr, Hex(0x8fa0b0));
  CentredText(cr, "GUN", 84, 398, 11);
  CentredText(cr, "SHOCK", 152, 398, 11);
  CentredText(cr, "TESLA", 220, 398, 11);

  // Money well; the game writes the amount at (96, 725).
  Inset(cr, 20, 710, 216, 54);
  SetColour(cr, kGold);
  // The coin, centred at (60, 736), sits left of where the game writes the amount.
  cairo_arc(cr, 60, 736, 15, 0, 2 * kPi);
  cairo_fill(cr);
  SetColour(cr, Hex(0x8a6a10));
  cairo_set_line_width(cr, 2);
  cairo_arc(cr, 60, 736, 11, 0, 2 * kPi);
  cairo_stroke(cr);
  Bolt(cr, 60, 736, 8);
  cairo_fill(cr);
  return canvas.ToBitmap();
}

assetgen::Bitmap DrawMenuImage(const Level& scenery, const MenuArt& art) {
  assetgen::Canvas canvas(640, 480);
  cairo_t* cr = canvas.cr();
  SetColour(cr, Hex(0x000000));
  cairo_paint(cr);
  // The bitmaps are wrapped as paintable surfaces once and reused for every paint below.
  const BitmapSurface tiles(art.tileset), gun(art.gunTower), tesla(art.teslaTower), tank(art.tank),
      heli(art.helicopter);
  cairo_save(cr);
  // The scale 640/768 (about 0.833) fits the 768-wide map into 640 pixels. The shift of -120 map
  // pixels removes about 100 screen pixels from the top, so the picture shows map rows y 120 to
  // 696.
  cairo_scale(cr, 640.0 / 768, 640.0 / 768);
  cairo_translate(cr, 0, -120);
  PaintMap(cr, scenery, tiles);
  cairo_new_path(cr);
  // A small battle on the last bend of the road, beside the exit button.
  gun.PaintFrame(cr, 6, 64, TileToScreenX(2, 40), TileToScreenY(40) - 17);
  tesla.PaintFrame(cr, 0, 64, TileToScreenX(11, 42), TileToScreenY(42) - 17);
  tank.PaintFrame(cr, 0, 64, TileToScreenX(8, 39), TileToScreenY(39));
  heli.PaintFrame(cr, 0, 64, TileToScreenX(9, 37), TileToScreenY(37));
  cairo_restore(cr);
  // Darken toward the edges and behind the title so that text and buttons stand out.
  cairo_pattern_t* v = cairo_pattern_create_radial(320, 260, 120, 320, 260, 460);
  cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0.15);
  cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.7);
  cairo_set_source(cr, v);
  cairo_paint(cr);
  cairo_pattern_destroy(v);
  cairo_rectangle(cr, 0, 0, 640, 170);
  cairo_pattern_t* top = cairo_pattern_create_linear(0, 0, 0, 170);
  cairo_pattern_add_color_stop_rgba(top, 0, 0.02, 0.05, 0.1, 0.85);
  cairo_pattern_add_color_stop_rgba(top, 1, 0.02, 0.05, 0.1, 0);
  cairo_set_source(cr, top);
  cairo_fill(cr);
  cairo_pattern_destroy(top);
  SetColour(cr, kGold);
  // The two bolts are 224 pixels either side of the title's centre at x 320, each 68 pixels tall.
  Bolt(cr, 96, 78, 34);
  cairo_fill(cr);
  Bolt(cr, 544, 78, 34);
  cairo_fill(cr);
  Title(cr, "VOLTLINE", 320, 74, 72);
  SetColour(cr, Hex(0xd8e8f4));
  CentredText(cr, "TOWER  DEFENCE", 320, 130, 20);
  return canvas.ToBitmap();
}

assetgen::Bitmap DrawLevelButton(int number, const Level& level, const assetgen::Bitmap& tileset) {
  assetgen::Canvas canvas(256, 256);
  cairo_t* cr = canvas.cr();
  RoundedRect(cr, 2, 2, 252, 252, 14);
  LinearFill(cr, 0, 256, kPanelLight, kPanelDark);
  cairo_set_line_width(cr, 3);
  SetColour(cr, Hex(0x8fb8d8));
  cairo_stroke(cr);
  // The level as the player will see it.
  const BitmapSurface tiles(tileset);
  cairo_save(cr);
  // The clip keeps the map inside the rounded frame. The scale 228/768 (about 0.297) shrinks the
  // whole 768-square map to the 228-square window.
  RoundedRect(cr, 14, 14, 228, 228, 8);
  cairo_clip(cr);
  cairo_translate(cr, 14, 14);
  cairo_scale(cr, 228.0 / 768, 228.0 / 768);
  PaintMap(cr, level, tiles);
  cairo_restore(cr);
  // Name band.
  cairo_rectangle(cr, 14, 190, 228, 52);
  SetColour(cr, Hex(0x0a0f16), 0.72);
  cairo_fill(cr);
  const std::string name = "LEVEL " + std::to_string(number);
  SetColour(cr, Hex(0xffffff));
  CentredText(cr, name.c_str(), 128, 210, 24);
  int ways = 0;
  // Only non-empty ways count as roads. Two non-empty ways and ten waves give "2 roads, 10 waves".
  for (const auto& way : level.ways) ways += way.empty() ? 0 : 1;
  const std::string info = std::to_string(ways) + (ways == 1 ? " road, " : " roads, ") +
                           std::to_string(level.waves.size()) + " waves";
  SetColour(cr, kAccent);
  CentredText(cr, info.c_str(), 128, 232, 13);
  return canvas.ToBitmap();
}

assetgen::Bitmap DrawExitButton() {
  assetgen::Canvas canvas(256, 64);
  cairo_t* cr = canvas.cr();
  RoundedRect(cr, 2, 2, 252, 60, 12);
  LinearFill(cr, 0, 64, Hex(0x7a2a24), Hex(0x3a1210));
  cairo_set_line_width(cr, 3);
  SetColour(cr, Hex(0xe0908a));
  cairo_stroke(cr);
  SetColour(cr, Hex(0xffffff));
  CentredText(cr, "EXIT", 128, 32, 30);
  return canvas.ToBitmap();
}

}  // namespace voltgen
