// Definitions of the game's globals and the shared screen and rectangle tests.
#include "globals.h"

#include "enemies.h"
#include "level_loading.h"
#include "towers.h"

namespace quorvel {

uint8_t Auswahl = 0;
uint8_t Menu = 0;
uint16_t AWidth = 0, AHeight = 0;

platform::Image Quorvel, QuorvelR;
platform::Image G1, G2, G3, G4, G5;
platform::Font H1, H2, Font;

CellGrid Map;
uint16_t MapWidth = 0, MapHeight = 0;
int32_t ScrollX = 0, ScrollY = 0;

platform::ObjectList<Gegner> Gegnerlist;
platform::ObjectList<KIKommandoFeld> Kommandofeldlist;
platform::ObjectList<Turm> Turmlist;
platform::ObjectList<Schuss> SchussList;
platform::ObjectList<Blut> BlutList;

uint8_t BloodOn = 0;
std::string MapName;
int32_t Geld = 0;
int32_t Leben = 0;
uint8_t LAbEffekt = 0, GAbEffekt = 0;
uint8_t BauWahl = 1;
uint8_t BauFreiSchalt = 1;
uint8_t Menueoffen = 0;

int32_t Zeit = 0;
uint16_t Intervall = 0;
uint16_t Welle = 1;
int32_t WT = 0;
int32_t QuorvelCount = 0;
int32_t QuorvelWave = 5;

std::string Msg;
int32_t MsgTime = 0;
float MsgAlpha = 0;

uint8_t Pause = 0;
uint8_t Beenden = 0;
std::unique_ptr<platform::FrameTimer> Timer;
uint16_t WWidth = 0, WHeight = 0;
uint8_t WMode = 0;
uint8_t Ende = 0;

void ResetGlobals() {
  Auswahl = 0;
  Menu = 0;
  AWidth = AHeight = 0;
  Quorvel = QuorvelR = platform::Image();
  G1 = G2 = G3 = G4 = G5 = platform::Image();
  H1 = H2 = Font = platform::Font();
  Map = CellGrid();
  MapWidth = MapHeight = 0;
  ScrollX = ScrollY = 0;
  Gegnerlist.Clear();
  Kommandofeldlist.Clear();
  Turmlist.Clear();
  SchussList.Clear();
  BlutList.Clear();
  BloodOn = 0;
  MapName.clear();
  Geld = 0;
  Leben = 0;
  LAbEffekt = GAbEffekt = 0;
  BauWahl = 1;
  BauFreiSchalt = 1;
  Menueoffen = 0;
  Zeit = 0;
  Intervall = 0;
  Welle = 1;
  WT = 0;
  QuorvelCount = 0;
  QuorvelWave = 5;
  Msg.clear();
  MsgTime = 0;
  MsgAlpha = 0;
  Pause = 0;
  Beenden = 0;
  Timer.reset();
  WWidth = WHeight = 0;
  WMode = 0;
  Ende = 0;
}

namespace {
// 32-bit sum that wraps instead of overflowing.
int32_t Add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
}  // namespace

bool NearScreen(float x, float y) {
  return x - ScrollX > -32 && x - ScrollX < WWidth + 32 && y - ScrollY > -32 &&
         y - ScrollY < WHeight + 32;
}

int32_t RectsOverlap(int32_t x0, int32_t y0, uint16_t w0, uint16_t h0, int32_t x2, int32_t y2,
                     uint16_t w2, uint16_t h2) {
  if (x0 > Add(x2, w2) || Add(x0, w0) < x2) return 0;
  if (y0 > Add(y2, h2) || Add(y0, h0) < y2) return 0;
  return 1;
}

}  // namespace quorvel
