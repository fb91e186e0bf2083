// Heads-up display, drawn every frame of a level (also while paused, so the flashes fade then).
#include "hud.h"

#include <cmath>
#include <string>

#include "enemies.h"
#include "globals.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/text.h"
#include "platform/timing.h"
#include "towers.h"

namespace quorvel {

namespace {

void Box(int x, int y, int w, int h) {
  platform::SetColor(25, 25, 25);
  platform::DrawRect(x, y, w, h);
}

// Text at (x, y), narrowed to `width` pixels when it is wider: "1000$" would run out of the tower
// box, and so would the money or the countdown when a level file gives them many digits.
void DrawTextWithin(const std::string& text, int x, int y, int width) {
  const double w = platform::TextWidth(text);
  if (w > width) platform::SetScale(width / w, 1);
  platform::DrawText(text, x, y);
  platform::SetScale(1, 1);
}

}  // namespace

void DrawAnzeige() {
  using platform::DrawText;
  using platform::IntToText;
  using platform::SetColor;

  SetColor(76, 76, 76);
  platform::DrawRect(0, 0, Game.WWidth, 100);
  Box(0, 100, Game.WWidth, 25);
  Box(0, 0, 100, 28);  // tall enough for the level name's letters
  Box(25, kTextBoxTop, 150, kTextBoxHeight);
  Box(200, kTextBoxTop, 275, kTextBoxHeight);
  Box(kTowerBox.x, kTowerBox.y, kTowerBox.w, kTowerBox.h);
  Box(Game.WWidth - 125, kTextBoxTop, 100, kTextBoxHeight);

  SetColor(255, 255, 255);
  DrawText(Game.MapName, 5, 2);

  if (Game.GAbEffekt > 0) Game.GAbEffekt = uint8_t(Game.GAbEffekt - 5);
  SetColor(255, 255 - Game.GAbEffekt, 255 - Game.GAbEffekt);
  DrawText("GELD:", 30, 35);
  DrawTextWithin(IntToText(Game.Geld) + "$", 30, 60, 25 + 150 - 30 - 1);

  SetColor(255, 255, 255);
  if (Game.Zeit <= 10)
    SetColor(platform::ToInt(255 - platform::Sin(platform::MilliSecs()) * 50), 0, 0);
  DrawTextWithin(IntToText(Game.Welle) + ". Welle in: " + IntToText(Game.Zeit) + " sek", 205, 35,
                 200 + 275 - 205 - 1);

  platform::SetScale(0.5, 0.5);
  SetLevelTint(std::floor(Game.Welle / 2.5));
  platform::DrawImage(Game.Quorvel, 205, 55, 1);
  SetColor(255, 255, 255);
  platform::SetScale(1, 1);
  DrawText(": " + IntToText(int64_t(Game.Gegnerlist.Count())) + "/" + IntToText(Game.QuorvelWave),
           220, 60);

  platform::DrawImage(TurmBild(Game.BauWahl), 525, 45);
  DrawTextWithin(TurmTabelle(Game.BauWahl).priceText, 505, 60, kTowerBox.x + kTowerBox.w - 505 - 1);

  platform::SetAlpha(0.25);
  SetColor(0, 255, 0);
  if (kTowerBox.Inside(platform::MouseX(), platform::MouseY()) && Game.Menueoffen == 0) {
    platform::DrawRect(kTowerBox.x, kTowerBox.y, kTowerBox.w, kTowerBox.h);
  }
  platform::SetAlpha(1);
  SetColor(255, 255, 255);

  if (Game.LAbEffekt > 0) Game.LAbEffekt = uint8_t(Game.LAbEffekt - 5);
  SetColor(255, 255 - Game.LAbEffekt, 255 - Game.LAbEffekt);
  DrawText("LEBEN:", Game.WWidth - 120, 35);
  DrawText(IntToText(Game.Leben), Game.WWidth - 120, 60);
}

}  // namespace quorvel
