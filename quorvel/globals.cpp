// Definitions of the game's globals and the shared screen and rectangle tests.
#include "globals.h"

#include <algorithm>
#include <cstdint>

#include "enemies.h"
#include "level_loading.h"
#include "towers.h"

namespace quorvel {

GameState Game;

// A fresh state: a global that joins the struct can never be missed here.
void ResetGlobals() { Game = GameState(); }

namespace {
// 32-bit sum that wraps instead of overflowing.
int32_t Add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
}  // namespace

void AddMoney(int32_t amount) {
  const int64_t sum = int64_t(Game.Geld) + amount;
  Game.Geld = int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

bool NearScreen(float x, float y) {
  return x - Game.ScrollX > -32 && x - Game.ScrollX < Game.WWidth + 32 && y - Game.ScrollY > -32 &&
         y - Game.ScrollY < Game.WHeight + 32;
}

int32_t RectsOverlap(int32_t x0, int32_t y0, uint16_t w0, uint16_t h0, int32_t x2, int32_t y2,
                     uint16_t w2, uint16_t h2) {
  if (x0 > Add(x2, w2) || Add(x0, w0) < x2) return 0;
  if (y0 > Add(y2, h2) || Add(y0, h0) < y2) return 0;
  return 1;
}

}  // namespace quorvel
