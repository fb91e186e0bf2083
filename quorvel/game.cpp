// Start-up, the outer loop and the level frame loop, in the game's fixed order.
#include "game.h"

#include <memory>
#include <string>
#include <utility>

#include "building.h"
#include "click_runs.h"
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

// A function-local static, so the observer exists at first use and stays empty until
// SetFrameObserver sets it.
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
  // Cuts the sheet into 32 x 48 frames from frame 0, asking for 8. The frame check also rejects a
  // picture too small to hold all 8.
  platform::Image sheet = NeedImage(platform::LoadAnimImage(path, 32, 48, 0, 8));
  if (sheet.Frames() < 8) {
    platform::Fatal(platform::FileError(path, "needs 8 frames of 32 x 48 pixels"));
  }
  return sheet;
}

// A font file that is there but cannot be loaded leaves the built-in font in use; only a missing
// one ends the program.
platform::Font LoadFont(int size) {
  const char* path = "Fonts\\Alexis 3D.ttf";
  if (!platform::FileExists(path)) platform::Fatal(platform::FileError(path, "font missing"));
  return platform::LoadImageFont(path, size, platform::SMOOTHFONT);
}

void OpenDisplayFromSettings() {
  std::string why;
  if (!platform::TryOpenDisplay(Game.WWidth, Game.WHeight, Game.WMode, 0, 0, why)) {
    platform::Fatal(platform::FileError(kConfigFile,
                                        "cannot open a display of " + std::to_string(Game.WWidth) +
                                            " x " + std::to_string(Game.WHeight),
                                        why));
  }
}

}  // namespace

void SetFrameObserver(std::function<void()> observer) { Observer() = std::move(observer); }

void StartFrame() { platform::DropUnreadPresses(); }

void WaitFrame() {
  Game.Timer->Wait();
  if (Observer()) Observer()();
}

void StartUp() {
  platform::AutoMidHandle(false);  // the enemy sheets keep their handle at the top-left corner
  Game.Quorvel = LoadSheet("gfx\\Gegner.png");
  Game.QuorvelR = LoadSheet("gfx\\GegnerR.png");
  // Pictures loaded from here on, the turrets, get a centred handle.
  platform::AutoMidHandle(true);
  Game.G1 = LoadPicture("gfx\\Tower\\Geschuetz1.png");
  Game.G2 = LoadPicture("gfx\\Tower\\Geschuetz2.png");
  Game.G3 = LoadPicture("gfx\\Tower\\Geschuetz3.png");
  Game.G4 = LoadPicture("gfx\\Tower\\Geschuetz4.png");
  Game.G5 = LoadPicture("gfx\\Tower\\Geschuetz5.png");
  platform::SetAppTitle("Quorvel - TowerDefense");
  // The frame timer ticks 60 times a second; WaitFrame paces every loop by it.
  Game.Timer = std::make_unique<platform::FrameTimer>(60.0);
  Game.H1 = LoadFont(100);
  Game.H2 = LoadFont(50);
  Game.Font = LoadFont(25);
  // Settings are read before the display opens, since the display takes its size and mode from
  // them. WatchClickRuns must come before the display opens.
  const Settings settings = ReadSettings(kConfigFile);
  Game.WWidth = settings.width;
  Game.WHeight = settings.height;
  Game.WMode = settings.mode;
  Game.BloodOn = settings.blood;
  WatchClickRuns();
  OpenDisplayFromSettings();
  platform::SeedRnd(platform::MilliSecs());
  platform::SetBlend(platform::ALPHABLEND);
}

void UpdateLevel() {
  // Enemies move first, then towers, shots and waves react, and building comes last.
  UpdateGegner();
  UpdateTuerme();
  UpdateSchuesse();
  UpdateWellen();
  ScrollMap();
  ControlBauen();
}

void LevelFrame() {
  StartFrame();
  // Taken before the frame, so a pause change made by the overlay's buttons this frame can be
  // detected.
  const uint8_t pauseBefore = Game.Pause;
  platform::Cls();
  // While paused the world is frozen but still drawn.
  if (Game.Pause == 0) UpdateLevel();
  DrawMap();
  DrawTuerme();
  DrawSchuesse();
  DrawGegner();
  // Blood's step both moves and draws the particles, so while paused they are not drawn at all.
  if (Game.BloodOn == 1 && Game.Pause == 0) Blood();
  DrawAnzeige();
  if (Game.Pause == 0) {
    UpdateMessage();
    BauMenue();
  }
  if (Game.Pause == 1) Pausemenue();
  // The overlay's buttons change the page by a press; Escape is a key.
  if (Game.Pause != pauseBefore || Game.Beenden == 1) EndClickRun();
  // Escape is read after the overlay, so it toggles whatever pause state the overlay left.
  // KeyChangedPage keeps the next press from being dropped.
  if (platform::KeyHit(platform::KEY_ESCAPE)) {
    Game.Pause = Game.Pause == 0 ? 1 : 0;
    KeyChangedPage();
  }
  if (platform::AppTerminate()) Game.Ende = 1;
  // The frame is shown first, then the timer waits out the rest of the frame.
  platform::Flip(false);
  WaitFrame();
}

void PlayLevel() {
  do {
    LevelFrame();
  } while (!(Game.Ende == 1 || Game.Leben <= 0 || Game.Beenden == 1));
  platform::SetClsColor(0, 0, 0);
  // The game-over screen shows only when the lives ran out, not when the window closed or the
  // player left.
  if (Game.Leben <= 0) GameOver();
}

int RunGame() {
  // Puts every global back to its start value before loading pictures, so StartUp fills a fresh
  // state.
  ResetGlobals();
  StartUp();
  do {
    platform::SetClsColor(0, 0, 0);
    Menue();
    platform::SetImageFont(Game.Font);
    platform::SetClsColor(200, 200, 200);
    if (Game.Auswahl == 1) {
      Message("Ready for " + Game.MapName + "?", 2000);
      PlayLevel();
      // Clears the level's exit flags, so the next level starts unpaused and does not end at once.
      Game.Auswahl = 0;
      Game.Beenden = 0;
      Game.Pause = 0;
    }
  } while (!(Game.Auswahl == 3 || Game.Ende == 1));
  platform::CloseDisplay();
  return 0;
}

}  // namespace quorvel
