// Menus and options. Every page is built from Text2, which reads the mouse only while hovered; a
// press made elsewhere is dropped when the next frame starts, never firing a button reached later.
#include "menue.h"

#include <cstdio>

#include "click_runs.h"
#include "game.h"
#include "globals.h"
#include "level_loading.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/error.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/text.h"
#include "platform/timing.h"
#include "settings.h"

namespace quorvel {

namespace {

// A window size the options page can step to.
struct Size {
  uint16_t w, h;
};
// Ordered from smallest to largest, so the next entry is the next size up and the previous entry
// the next size down.
constexpr Size kSizes[] = {{800, 600},  {1024, 768}, {1280, 600}, {1280, 720},
                           {1280, 768}, {1360, 768}, {1366, 768}};
constexpr int kSizeCount = int(sizeof(kSizes) / sizeof(kSizes[0]));

// Gives -1 for a size not in the list, and the options page then leaves that size as it is.
int SizeIndex(uint16_t w, uint16_t h) {
  for (int i = 0; i < kSizeCount; ++i) {
    if (kSizes[i].w == w && kSizes[i].h == h) return i;
  }
  return -1;
}

// Middle of the display in use (WWidth), not of the size chosen on the options page.
int HalfW() { return Game.WWidth / 2; }
int HalfH() { return Game.WHeight / 2; }

// Half a degree each way every 360 ms.
double Wobble() { return platform::Sin(platform::MilliSecs()) / 2; }

// The map is loaded first; Auswahl 1 then makes Menue end its loop after this frame.
void ChooseLevel(const char* url, const char* name) {
  LoadMap(url);
  Game.Auswahl = 1;
  Game.MapName = name;
}

// Copies the chosen size into the display size, writes the settings and only then reopens the
// display, so the file already holds the new values while the display changes. Blending is set
// again on the reopened display.
void AcceptChanges() {
  Game.WWidth = Game.AWidth;
  Game.WHeight = Game.AHeight;
  Settings s;
  s.width = Game.WWidth;
  s.height = Game.WHeight;
  s.mode = Game.WMode;
  s.blood = Game.BloodOn;
  std::string why;
  if (!WriteSettings(kConfigFile, s, &why)) {
    // The new settings still apply: a read-only folder should not cost the player the change.
    const std::string line = platform::FileError(kConfigFile, "cannot save the settings", why);
    std::fprintf(stderr, "%s; they hold for this run only\n", line.c_str());
  }
  platform::OpenDisplay(Game.WWidth, Game.WHeight, Game.WMode, 0, 0);
  platform::SetBlend(platform::ALPHABLEND);
}

}  // namespace

// The hover box is w wide centred on x and h high ending at y; the handle draws the text centred
// on x with its top 25 pixels above y. A left press is checked before a right one, and either
// returns before anything is drawn.
int32_t Text2(const std::string& Text, int32_t x, int32_t y) {
  const int w = int(platform::TextWidth(Text));
  const int h = int(platform::TextHeight(Text));
  if (RectsOverlap(x - w / 2, y - h, uint16_t(w), uint16_t(h), platform::MouseX(),
                   platform::MouseY(), 1, 1)) {
    if (platform::MouseHit(platform::MOUSE_LEFT)) return 1;
    if (platform::MouseHit(platform::MOUSE_RIGHT)) return 2;
    platform::SetColor(255, 0, 0);
  } else {
    platform::SetColor(255, 255, 255);
  }
  platform::SetHandle(w / 2, 25);
  platform::DrawText(Text, x, y);
  return 0;
}

// Always starts on the main page.
void Menue() {
  Game.Menu = 0;
  do {
    StartFrame();
    platform::Cls();
    platform::SetRotation(Wobble());
    const std::string title = "Quorvel-Towerdefense";
    platform::SetImageFont(Game.H1);
    platform::SetScale(0.5, 1);
    platform::SetColor(255, 255, 255);
    platform::SetHandle(int(platform::TextWidth(title)) / 2, 50);
    platform::DrawText(title, HalfW(), HalfH() - 200);
    platform::SetImageFont(Game.H2);
    platform::SetScale(1, 1);
    // The pages are tested in turn without else, so a switch to a higher page number draws the new
    // page in this same frame, while a switch back (to 0) shows it only from the next frame.
    const uint8_t pageBefore = Game.Menu;
    if (Game.Menu == 0) Mainmenue();
    if (Game.Menu == 1) Singlemenue();
    if (Game.Menu == 2) Optionmenue();
    if (Game.Menu == 3) Levelauswahl();
    if (Game.Menu != pageBefore || Game.Auswahl > 0) EndClickRun();
    if (platform::AppTerminate()) Game.Ende = 1;
    platform::Flip(false);
    WaitFrame();
  } while (!(Game.Auswahl > 0 || Game.Ende == 1));
  // Handle and rotation are reset so the game is not drawn with the menu's wobble.
  platform::SetHandle(0, 0);
  platform::SetRotation(0);
}

void Mainmenue() {
  const int W = HalfW(), H = HalfH();
  if (Text2("Singleplayer", W, H - 50) == 1) Game.Menu = 1;
  // The options page starts from the size in use.
  if (Text2("Options", W, H + 50) == 1) {
    Game.Menu = 2;
    Game.AWidth = Game.WWidth;
    Game.AHeight = Game.WHeight;
  }
  // Auswahl 3 ends the menu loop without loading a level.
  if (Text2("End Game", W, H + 150) == 1) Game.Auswahl = 3;
}

void Singlemenue() {
  const int W = HalfW(), H = HalfH();
  if (Text2("Levelauswahl", W, H - 50) == 1) Game.Menu = 3;
  if (Text2("Back", W, H + 150) == 1) Game.Menu = 0;
}

void Levelauswahl() {
  const int W = HalfW(), H = HalfH();
  if (Text2("Level1", W - 200, H - 50) == 1) ChooseLevel("Maps\\Level\\Level1", "Level1");
  if (Text2("Level2", W - 200, H) == 1) ChooseLevel("Maps\\Level\\Level2", "Level2");
}

void Optionmenue() {
  const int W = HalfW(), H = HalfH();
  Text2("Resolution:", W - 200, H - 50);

  // Example: at 1024 x 768 (index 1) a left press chooses 1280 x 600 and a right press 800 x 600;
  // at either end of the list the press changes nothing.
  const int size = SizeIndex(Game.AWidth, Game.AHeight);
  const int pressed =
      Text2(platform::IntToText(Game.AWidth) + "x" + platform::IntToText(Game.AHeight), W - 200, H);
  if (size >= 0 && pressed == 1 && size + 1 < kSizeCount) {
    Game.AWidth = kSizes[size + 1].w;
    Game.AHeight = kSizes[size + 1].h;
  }
  if (size >= 0 && pressed == 2 && size > 0) {
    Game.AWidth = kSizes[size - 1].w;
    Game.AHeight = kSizes[size - 1].h;
  }

  Text2("Fullscreen:", W - 200, H + 75);
  // WMode 32 is full screen and 0 a window; any press, left or right, switches it.
  if (Game.WMode == 32) {
    if (Text2("Yes", W - 200, H + 125) > 0) Game.WMode = 0;
  } else {
    if (Text2("No", W - 200, H + 125) > 0) Game.WMode = 32;
  }

  Text2("Blood:", W + 200, H - 50);
  if (Game.BloodOn == 1) {
    if (Text2("Yes", W + 200, H) > 0) Game.BloodOn = 0;
  } else {
    if (Text2("No", W + 200, H) > 0) Game.BloodOn = 1;
  }

  // Back keeps the chosen values unapplied; opening Options again replaces them with the size in
  // use.
  if (Text2("Back", W, H + 250) == 1) Game.Menu = 0;
  if (Text2("Accept Changes", W, H + 200) == 1) AcceptChanges();
}

// One frame's overlay over the game: 75 % black, then the two choices, where any press acts. Font,
// scale, rotation and handle are set back for the game afterwards.
void Pausemenue() {
  const int W = HalfW(), H = HalfH();
  platform::SetImageFont(Game.H1);
  platform::SetAlpha(0.75);
  platform::SetColor(0, 0, 0);
  platform::DrawRect(0, 0, Game.WWidth, Game.WHeight);
  platform::SetColor(255, 255, 255);
  platform::SetAlpha(1);
  platform::SetScale(0.5, 1);
  platform::SetRotation(Wobble());
  if (Text2("Spiel fortsetzen", W, H - 100) > 0) Game.Pause = 0;
  if (Text2("Spiel beenden", W, H + 100) > 0) Game.Beenden = 1;
  platform::SetHandle(0, 0);
  platform::SetScale(1, 1);
  platform::SetRotation(0);
  platform::SetImageFont(Game.Font);
}

void GameOver() {
  do {
    StartFrame();
    platform::Cls();
    const int W = HalfW(), H = HalfH();
    platform::SetImageFont(Game.H1);
    Text2("GAME OVER", W, H);
    platform::SetImageFont(Game.H2);
    // Setting Menu to 0 ends this loop, and the next Menue call starts on the main page as well.
    if (Text2("Back", W, H + 250) == 1) {
      Game.Menu = 0;
      EndClickRun();
    }
    platform::Flip(false);
    if (platform::AppTerminate()) Game.Ende = 1;
    WaitFrame();
  } while (!(Game.Menu == 0 || Game.Ende == 1));
}

}  // namespace quorvel
