// The game's shared state: every global the level, the loops, the display and the menus read and
// write, with the values they hold at program start. Unsigned 8- and 16-bit globals wrap.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/containers.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/timing.h"

namespace quorvel {

struct Gegner;
struct Blut;
struct Turm;
struct Schuss;
struct KIKommandoFeld;

// The level's cells, indexed (column, row): 0 air, 1 solid, 2 green, 3 red.
class CellGrid {
 public:
  CellGrid() = default;
  CellGrid(int columns, int rows)
      : columns_(columns), rows_(rows), cells_(size_t(columns) * size_t(rows), 0) {}
  uint8_t& operator()(int ix, int iy) { return cells_[size_t(iy) * size_t(columns_) + size_t(ix)]; }
  uint8_t operator()(int ix, int iy) const {
    return cells_[size_t(iy) * size_t(columns_) + size_t(ix)];
  }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

 private:
  int columns_ = 0, rows_ = 0;
  std::vector<uint8_t> cells_;
};

// Menu result and pages.
extern uint8_t Auswahl;  // 1 a level was loaded, 3 "End Game"
extern uint8_t Menu;     // 0 main, 1 single player, 2 options, 3 level choice
extern uint16_t AWidth, AHeight;

// Pictures and fonts, loaded once at start-up.
extern platform::Image Quorvel, QuorvelR;
extern platform::Image G1, G2, G3, G4, G5;
extern platform::Font H1, H2, Font;

// The level.
extern CellGrid Map;
extern uint16_t MapWidth, MapHeight;  // highest column and row index
extern int32_t ScrollX, ScrollY;

extern platform::ObjectList<Gegner> Gegnerlist;
extern platform::ObjectList<KIKommandoFeld> Kommandofeldlist;
extern platform::ObjectList<Turm> Turmlist;
extern platform::ObjectList<Schuss> SchussList;
extern platform::ObjectList<Blut> BlutList;

extern uint8_t BloodOn;
extern std::string MapName;
extern int32_t Geld;
extern int32_t Leben;
extern uint8_t LAbEffekt, GAbEffekt;  // lives and money flash, 0..255
extern uint8_t BauWahl;
extern uint8_t BauFreiSchalt;
extern uint8_t Menueoffen;

// Waves.
extern int32_t Zeit;
extern uint16_t Intervall;
extern uint16_t Welle;
extern int32_t WT;
extern int32_t QuorvelCount;
extern int32_t QuorvelWave;

// Banner.
extern std::string Msg;
extern int32_t MsgTime;
extern float MsgAlpha;

// Loops and display.
extern uint8_t Pause;
extern uint8_t Beenden;
extern std::unique_ptr<platform::FrameTimer> Timer;
extern uint16_t WWidth, WHeight;
extern uint8_t WMode;
extern uint8_t Ende;

// Put every global back to its program-start value (pictures and fonts are dropped too).
void ResetGlobals();

// True when a thing at world point (x, y) may show: within 32 pixels of the screen.
bool NearScreen(float x, float y);

// 1 when the two rectangles overlap or touch, else 0. Sums wrap like 32-bit integers.
int32_t RectsOverlap(int32_t x0, int32_t y0, uint16_t w0, uint16_t h0, int32_t x2, int32_t y2,
                     uint16_t w2, uint16_t h2);

}  // namespace quorvel
