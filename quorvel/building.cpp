// Building, upgrading with half-price refunds, the tower drop-down and the camera.
#include "building.h"

#include "globals.h"
#include "hud.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "towers.h"
#include "waves.h"

namespace quorvel {

namespace {

// Top of the drop-down row of tower type k.
int RowTop(int k) { return 40 + 45 * k; }

void Build(int32_t mx, int32_t my) {
  const int32_t price = TurmTabelle(Game.BauWahl).price;
  if (Game.Geld < price) {
    Message("Nicht genug Geld", 0);
    return;
  }
  Game.Geld -= price;
  for (const auto& t : Game.Turmlist) {
    if (t->x == mx && t->y == my) {
      Game.Geld += TurmTabelle(t->Typ).refund;
      t->link.Remove();
    }
  }
  AddTurm(Turm::Create(uint16_t(mx), uint16_t(my), Game.BauWahl));
  Game.GAbEffekt = 255;
}

}  // namespace

void ControlBauen() {
  int Besetzt = 0;
  const int px = platform::MouseX(), py = platform::MouseY();
  if (!(py > kBarBottom && Game.Menueoffen == 0)) return;
  const int32_t mx = ((px + Game.ScrollX) / 32) * 32;
  const int32_t my = ((py + Game.ScrollY) / 32) * 32;
  for (const auto& t : Game.Turmlist) {
    if (t->x == mx && t->y == my && t->Typ >= Game.BauWahl) {
      Besetzt = 1;
      break;
    }
  }
  if (Besetzt == 1) {
    platform::SetColor(255, 0, 0);
  } else {
    platform::SetColor(0, 255, 0);
  }
  platform::DrawRect(mx - Game.ScrollX, my - Game.ScrollY, 32, 32);

  if (platform::MouseHit(platform::MOUSE_LEFT)) {
    const int32_t cx = mx / 32, cy = my / 32;
    const bool inGrid = cx >= 0 && cx <= Game.MapWidth && cy >= 0 && cy <= Game.MapHeight;
    if (inGrid && Game.Map(cx, cy) == 0 && Besetzt == 0) Build(mx, my);
  }
}

void BauMenue() {
  const int x = platform::MouseX(), y = platform::MouseY();
  if (y < kBarBottom && Game.Menueoffen == 0) {
    if (platform::MouseHit(platform::MOUSE_LEFT) && kTowerBox.Inside(x, y)) Game.Menueoffen = 1;
  }
  if (Game.Menueoffen != 1) return;

  if (platform::MouseHit(platform::MOUSE_LEFT)) Game.Menueoffen = 0;
  if (x > 495 && x < 775 && y > 30 && y < Game.BauFreiSchalt * 50 + 80) {
    platform::SetColor(96, 96, 96);
    platform::DrawRect(495, 80, 280, Game.BauFreiSchalt * 50);
    // Every row's background first: a price reaches below its row and would be covered by the
    // next one. Texts go over the turret pictures, which would hide a label's first letters.
    platform::SetColor(30, 30, 30);
    for (int k = 1; k <= Game.BauFreiSchalt; ++k) platform::DrawRect(500, RowTop(k), 270, 40);
    platform::SetColor(255, 255, 255);
    for (int k = 1; k <= Game.BauFreiSchalt; ++k) {
      const int yk = RowTop(k);
      platform::DrawImage(TurmBild(k), 525, yk + 25);
      platform::DrawText(TurmTabelle(k).label, 505, yk);
      platform::DrawText(TurmTabelle(k).priceText, 540, yk + 25);
    }
    platform::SetAlpha(0.25);
    platform::SetColor(0, 255, 0);
    if (y > 80) {
      const int k = (y - 30) / 50;
      platform::DrawRect(500, RowTop(k), 270, 40);
      Game.BauWahl = uint8_t(k);
    }
    platform::SetAlpha(1);
  } else {
    Game.Menueoffen = 0;
  }
}

void ScrollMap() {
  using namespace platform;
  if ((KeyDown(KEY_W) || KeyDown(KEY_UP)) && Game.ScrollY > -100) Game.ScrollY -= 5;
  if ((KeyDown(KEY_S) || KeyDown(KEY_DOWN)) &&
      Game.ScrollY < (int32_t(Game.MapHeight) + 1) * 32 - Game.WHeight - 2) {
    Game.ScrollY += 5;
  }
  if ((KeyDown(KEY_A) || KeyDown(KEY_LEFT)) && Game.ScrollX > 0) Game.ScrollX -= 5;
  if ((KeyDown(KEY_D) || KeyDown(KEY_RIGHT)) &&
      Game.ScrollX < (int32_t(Game.MapWidth) + 1) * 32 - Game.WWidth - 2) {
    Game.ScrollX += 5;
  }
}

void DrawMap() {
  // The cells are opaque: copying them gives the same pixels as blending them, much faster.
  platform::SetBlend(platform::SOLIDBLEND);
  for (int ix = 0; ix <= Game.MapWidth; ++ix) {
    for (int iy = 0; iy <= Game.MapHeight; ++iy) {
      switch (Game.Map(ix, iy)) {
        case 1: platform::SetColor(0, 0, 0); break;
        case 2: platform::SetColor(0, 128, 0); break;
        case 3: platform::SetColor(128, 0, 0); break;
        default: continue;
      }
      const int sx = ix * 32 - Game.ScrollX, sy = iy * 32 - Game.ScrollY;
      // Off-screen cells would draw nothing; handing them to the renderer costs most of a frame.
      if (sx <= -32 || sy <= -32 || sx >= Game.WWidth || sy >= Game.WHeight) continue;
      platform::DrawRect(sx, sy, 32, 32);
    }
  }
  platform::SetBlend(platform::ALPHABLEND);
}

}  // namespace quorvel
