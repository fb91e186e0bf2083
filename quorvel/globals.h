// The game's shared state in one struct, its one instance, and the screen and rectangle tests
// that every part of the game uses.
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

// The game's state: every global that the level, the loops, the display and the menus read and
// write, with its value at program start. Unsigned 8- and 16-bit values wrap.
struct GameState {
  // Menu result and pages.
  uint8_t Auswahl = 0;  // 1 a level was loaded, 3 "End Game"
  uint8_t Menu = 0;     // 0 main, 1 single player, 2 options, 3 level choice
  uint16_t AWidth = 0, AHeight = 0;

  // Pictures and fonts, loaded once at start-up.
  platform::Image Quorvel, QuorvelR;
  platform::Image G1, G2, G3, G4, G5;
  platform::Font H1, H2, Font;

  // The level.
  CellGrid Map;
  uint16_t MapWidth = 0, MapHeight = 0;  // highest column and row index
  int32_t ScrollX = 0, ScrollY = 0;

  platform::ObjectList<Gegner> Gegnerlist;
  platform::ObjectList<KIKommandoFeld> Kommandofeldlist;
  platform::ObjectList<Turm> Turmlist;
  platform::ObjectList<Schuss> SchussList;
  platform::ObjectList<Blut> BlutList;

  uint8_t BloodOn = 0;  // from Config.cfg
  std::string MapName;
  int32_t Geld = 0;
  int32_t Leben = 0;
  uint8_t LAbEffekt = 0, GAbEffekt = 0;  // lives and money flash, 0..255
  uint8_t BauWahl = 1;
  uint8_t BauFreiSchalt = 1;
  uint8_t Menueoffen = 0;

  // Waves.
  int32_t Zeit = 0;
  uint16_t Intervall = 0;
  uint16_t Welle = 1;
  int32_t WT = 0;
  int32_t QuorvelCount = 0;
  int32_t QuorvelWave = 5;

  // Banner.
  std::string Msg;
  int32_t MsgTime = 0;
  float MsgAlpha = 0;

  // Loops and display.
  uint8_t Pause = 0;
  uint8_t Beenden = 0;
  std::unique_ptr<platform::FrameTimer> Timer;
  uint16_t WWidth = 0, WHeight = 0;  // from Config.cfg
  uint8_t WMode = 0;                 // from Config.cfg
  uint8_t Ende = 0;
};

extern GameState Game;

// Put every global back to its program-start value (pictures and fonts are dropped too).
void ResetGlobals();

// Adds to the money, held at the 32-bit limits: a level that starts rich must not turn poor.
void AddMoney(int32_t amount);

// True when a thing at world point (x, y) may show: within 32 pixels of the screen.
bool NearScreen(float x, float y);

// 1 when the two rectangles overlap or touch, else 0. Sums wrap like 32-bit integers.
int32_t RectsOverlap(int32_t x0, int32_t y0, uint16_t w0, uint16_t h0, int32_t x2, int32_t y2,
                     uint16_t w2, uint16_t h2);

}  // namespace quorvel
