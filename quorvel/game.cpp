// Start-up, the outer loop and the level frame loop, in the game's fixed order.
#include "game.h"

#include <memory>
#include <string>
#include <utility>

#include "building.h"
#include "enemies.h"
#include "globals.h"
#include "hud.h"
#include "menue.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/error.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/timing.h"
#include "settings.h"
#include "towers.h"
#include "waves.h"

namespace quorvel {

namespace {

std::function<void()>& Observer() {
  static std::function<void()> observer;
  return observer;
}

platform::Image NeedImage(platform::Image image) {
  if (!image) {
    platform::Fatal(platform::FileError(image.Path(), "cannot load the picture", image.Error()));
  }
  return image;
}

platform::Image LoadPicture(const char* path) { return NeedImage(platform::LoadImage(path)); }

platform::Image LoadSheet(const char* path) {
  platform::Image sheet = NeedImage(platform::LoadAnimImage(path, 32, 48, 0, 8));
  if (sheet.Frames() < 8) {
    platform::Fatal(platform::FileError(path, "needs 8 frames of 32 x 48 pixels"));
  }
  return sheet;
}

platform::Font LoadFont(int size) {
  const char* path = "Fonts\\Alexis 3D.ttf";
  platform::Font font = platform::LoadImageFont(path, size, platform::SMOOTHFONT);
  if (!font) {
    platform::Fatal(platform::FileError(path, "cannot load the font", font.Error()));
  }
  return font;
}

}  // namespace

void SetFrameObserver(std::function<void()> observer) { Observer() = std::move(observer); }

void WaitFrame() {
  Timer->Wait();
  if (Observer()) Observer()();
}

void StartUp() {
  platform::AutoMidHandle(false);  // the enemy sheets keep their handle at the top-left corner
  Quorvel = LoadSheet("gfx\\Gegner.png");
  QuorvelR = LoadSheet("gfx\\GegnerR.png");
  platform::AutoMidHandle(true);
  G1 = LoadPicture("gfx\\Tower\\Geschuetz1.png");
  G2 = LoadPicture("gfx\\Tower\\Geschuetz2.png");
  G3 = LoadPicture("gfx\\Tower\\Geschuetz3.png");
  G4 = LoadPicture("gfx\\Tower\\Geschuetz4.png");
  G5 = LoadPicture("gfx\\Tower\\Geschuetz5.png");
  platform::SetAppTitle("Quorvel - TowerDefense");
  Timer = std::make_unique<platform::FrameTimer>(60.0);
  H1 = LoadFont(100);
  H2 = LoadFont(50);
  Font = LoadFont(25);
  const Settings settings = ReadSettings(kConfigFile);
  WWidth = settings.width;
  WHeight = settings.height;
  WMode = settings.mode;
  BloodOn = settings.blood;
  if (WWidth == 0 || WHeight == 0) {
    // No display of that size can open; say which file holds it.
    platform::Fatal(platform::FileError(kConfigFile, "display size " + std::to_string(WWidth) +
                                                         " x " + std::to_string(WHeight)));
  }
  platform::OpenDisplay(WWidth, WHeight, WMode, 0, 0);
  platform::SeedRnd(platform::MilliSecs());
  platform::SetBlend(platform::ALPHABLEND);
}

void LevelFrame() {
  platform::Cls();
  if (Pause == 0) {
    UpdateGegner();
    UpdateTuerme();
    UpdateSchuesse();
    UpdateWellen();
    ScrollMap();
    ControlBauen();
  }
  DrawMap();
  DrawTuerme();
  DrawSchuesse();
  DrawGegner();
  if (BloodOn == 1 && Pause == 0) Blood();
  DrawAnzeige();
  if (Pause == 0) {
    UpdateMessage();
    BauMenue();
  }
  if (Pause == 1) Pausemenue();
  if (platform::KeyHit(platform::KEY_ESCAPE)) Pause = Pause == 0 ? 1 : 0;
  if (platform::AppTerminate()) Ende = 1;
  platform::Flip(false);
  WaitFrame();
}

void PlayLevel() {
  do {
    LevelFrame();
  } while (!(Ende == 1 || Leben <= 0 || Beenden == 1));
  platform::SetClsColor(0, 0, 0);
  if (Leben <= 0) GameOver();
}

int RunGame() {
  ResetGlobals();
  StartUp();
  do {
    platform::SetClsColor(0, 0, 0);
    Menue();
    platform::SetImageFont(Font);
    platform::SetClsColor(200, 200, 200);
    if (Auswahl == 1) {
      Message("Ready for " + MapName + "?", 2000);
      PlayLevel();
      Auswahl = 0;
      Beenden = 0;
      Pause = 0;
    }
  } while (!(Auswahl == 3 || Ende == 1));
  platform::CloseDisplay();
  return 0;
}

}  // namespace quorvel
