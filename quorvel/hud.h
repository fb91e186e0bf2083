// The heads-up display: the bar across the top with level name, money, wave countdown, live
// enemies, the selected tower and the lives; money and lives flash red when they change.
#pragma once

namespace quorvel {

// A rectangle of the screen. The pointer tests on it are strict on every edge.
struct ScreenBox {
  int x, y, w, h;
  constexpr bool Inside(int px, int py) const {
    return px > x && px < x + w && py > y && py < y + h;
  }
};

// The bar's tower box: it shows the selected turret and its price, and a press on it opens the
// tower drop-down.
inline constexpr ScreenBox kTowerBox{500, 30, 75, 50};

void DrawAnzeige();

}  // namespace quorvel
