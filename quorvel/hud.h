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

// The text boxes of the bar hold two lines of the 25-pixel font: one at y 35, one at y 60, whose
// letters reach down to y 89.
inline constexpr int kTextBoxTop = 30;
inline constexpr int kTextBoxHeight = 62;
// The bar's tower box: it shows the selected turret and its price, and a press on it opens the
// tower drop-down.
inline constexpr ScreenBox kTowerBox{500, kTextBoxTop, 75, kTextBoxHeight};

void DrawAnzeige();

}  // namespace quorvel
