// The game shell: start-up, the main loop's frame, the four game states and the music.
#include "game.h"

#include "game_map.h"
#include "globals.h"
#include "gui.h"
#include "kind_tables.h"
#include "platform/display.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "platform/timing.h"

namespace voltline {
namespace {

// Set by the menu on Escape or a close request: the program ends before the frame is shown.
bool EndNow = false;

void StartLevel(const char* name) {
  // Lives only run out in a defeat; a level started after one begins afresh.
  if (Globals.Lives <= 0) {
    Globals.Money = kStartMoney;
    Globals.Lives = kStartLives;
    // Building takes the price unchecked, trusting that build mode began with enough money;
    // a build mode the fresh money cannot pay ends here.
    if (Globals.SelectionMode == SELECT_BUILD &&
        Globals.Money < Globals.TowerPrice[Globals.BuildType]) {
      Globals.SelectionMode = SELECT_NONE;
    }
  }
  // Init replaces the ways, waves and every list on the field, so the previous level's towers and
  // units are gone, while money and lives carry over unless they were reset above.
  Globals.CurrentMap->Init(name);
  Globals.GameState = STATE_PLAYING;
}

void ShowEndScreen(uint8_t state, const char* title, const platform::Font& promptFont) {
  platform::SetColor(255, 255, 255);
  // When TGameMap::Update calls ShowVictory during play, this is the step that moves the game into
  // the victory state; on later frames it sets the same state again.
  Globals.GameState = state;
  platform::SetImageFont(Globals.Font72);
  DrawTextCentered(title, 512, 340);
  platform::SetImageFont(promptFont);
  DrawTextCentered("Press a key to continue!", 512, 440);
  // Any typed character returns to the menu; the screen stays drawn over the frozen field until
  // then.
  if (platform::GetChar() != 0) Globals.GameState = STATE_MENU;
}

}  // namespace

void InitGame() {
  platform::OpenDisplay(kScreenWidth, kScreenHeight, 0, 60, 0);
  platform::SetBlend(platform::ALPHABLEND);
  // Seeded from the clock, so each run draws a different random sequence.
  platform::SeedRnd(platform::MilliSecs());
  Globals.BlankImage = platform::CreateImage(1, 1, 1);
  Globals.Money = kStartMoney;
  Globals.Lives = kStartLives;
  // The timer that RunFrame waits on at the end of every frame.
  Globals.FrameTimer.emplace(60);
  Globals.GameState = STATE_MENU;

  // Tile types come before any map is read, because TTile::Init looks up TileBuildable for each
  // tile value and map1 is loaded at the end of start-up.
  LoadTileTypes();
  Globals.TilesetImage = platform::LoadAnimImage("gfx\\tileset.png", 64, 64, 0, 64);
  Globals.TilesetWhiteImage = platform::LoadAnimImage("gfx\\tilesetW.png", 64, 64, 0, 64);
  LoadUnitTypes();
  LoadTowerTypes();
  LoadEffectImages();

  Globals.Font36 = platform::LoadImageFont("font\\STENCIL.TTF", 36, platform::SMOOTHFONT);
  Globals.Font18 = platform::LoadImageFont("font\\STENCIL.TTF", 18, platform::SMOOTHFONT);
  Globals.Font72 = platform::LoadImageFont("font\\STENCIL.TTF", 72, platform::SMOOTHFONT);
  platform::SetImageFont(Globals.Font36);

  // Each output is tried in turn until one is accepted, with the silent one last as the fallback.
  for (const char* output : {platform::AUDIO_MIXER_DIRECTSOUND, platform::AUDIO_MIXER_WAVEOUT,
                             platform::AUDIO_MIXER_DEFAULT, platform::AUDIO_SILENT}) {
    if (platform::SetAudioDriver(output)) break;
  }
  Globals.Music1 = platform::LoadSound("sfx\\music1.ogg");
  Globals.Music2 = platform::LoadSound("sfx\\music2.ogg");
  Globals.Music3 = platform::LoadSound("sfx\\music3.ogg");
  // The channel that RotateMusic watches for the end of a track.
  Globals.MusicChannel = platform::PlaySound(Globals.Music1);

  Globals.MenuImage = platform::LoadImage("gfx\\menuimage.png");
  Globals.GuiImage = platform::LoadImage("gfx\\GUI.png");
  Globals.PanelX = kPanelLeft;
  // Map1 is loaded during start-up, so a map is already in place behind the menu before any level
  // is chosen.
  Globals.CurrentMap = std::make_shared<TGameMap>();
  Globals.CurrentMap->Init("map1");
  CreateGameGui();
}

void StartGame() {
  // The globals are created before InitGame fills them. EndNow is cleared so that a new start
  // after the menu has ended does not stop at once.
  CreateGlobals();
  EndNow = false;
  InitGame();
}

int RunGame() {
  StartGame();
  while (RunFrame()) {
  }
  return 0;
}

bool RunFrame() {
  // Input is sampled once per frame, before any state reads the hit flags.
  ReadInput();
  switch (Globals.GameState) {
    case STATE_PLAYING:
      UpdateGame();
      RenderGame();
      break;
    case STATE_MENU:
      UpdateMenu();
      if (EndNow) return false;
      break;
    case STATE_VICTORY:
      // Victory and defeat draw the field without updating it, so nothing moves under their text.
      RenderGame();
      ShowVictory();
      break;
    case STATE_DEFEAT:
      RenderGame();
      ShowDefeat();
      break;
    default: break;
  }
  RotateMusic();
  // The frame waits for the timer before Flip shows it; Cls then clears the back buffer for the
  // next frame's drawing.
  Globals.FrameTimer->Wait();
  platform::Flip(false);
  platform::Cls();
  // Quit is set by Escape or a close request during play, or by the Quit button, and the loop ends
  // after this frame has been shown.
  return Globals.Quit != 1;
}

void ReadInput() {
  // A key typed during play and never taken would otherwise end the next victory or defeat
  // screen before the player saw it.
  platform::DropUnreadPresses();
  Globals.CursorX = uint16_t(platform::MouseX());
  Globals.CursorY = uint16_t(platform::MouseY());
  Globals.LeftHit = uint8_t(platform::MouseHit(platform::MOUSE_LEFT));
  Globals.RightHit = uint8_t(platform::MouseHit(platform::MOUSE_RIGHT));
  Globals.EscapeHit = uint8_t(platform::KeyHit(platform::KEY_ESCAPE));
  Globals.CloseRequest = platform::AppTerminate() ? 1 : 0;
}

void UpdateGame() {
  if (Globals.EscapeHit == 1 || Globals.CloseRequest == 1) Globals.Quit = 1;
  Globals.CurrentMap->Update();
  Globals.GameGui->Update();
  // Clicks on the map are handled after the GUI has updated in the same frame.
  HandleMapClick();
}

void RenderGame() {
  Globals.CurrentMap->Render();
  RenderPanel();
  Globals.GameGui->Render();
  RenderSelection();
}

void UpdateMenu() {
  // The menu picture is drawn at 1.6 times its size, and the scale is reset before the GUI draws.
  platform::SetScale(1.6, 1.6);
  platform::DrawImage(Globals.MenuImage, 0, 0, 0);
  platform::SetScale(1, 1);
  if (Globals.EscapeHit != 0 || Globals.CloseRequest != 0) {
    EndNow = true;
    return;
  }
  Globals.MenuGui->Update();
  Globals.MenuGui->Render();
}

void ShowVictory() { ShowEndScreen(STATE_VICTORY, "Victory!", Globals.Font18); }

void ShowDefeat() { ShowEndScreen(STATE_DEFEAT, "Defeat!", Globals.Font36); }

// Only a silent channel moves the music on. MusicNr steps 1, 2, 3 and wraps from 4 back to 1, and
// the next track is played on the same channel so the check keeps working.
void RotateMusic() {
  if (platform::ChannelPlaying(Globals.MusicChannel)) return;
  ++Globals.MusicNr;
  if (Globals.MusicNr == 4) Globals.MusicNr = 1;
  const platform::Sound& track = Globals.MusicNr == 1   ? Globals.Music1
                                 : Globals.MusicNr == 2 ? Globals.Music2
                                                        : Globals.Music3;
  platform::PlaySound(track, Globals.MusicChannel);
}

void StartLevel1() { StartLevel("map1"); }
void StartLevel2() { StartLevel("map2"); }
void StartLevel3() { StartLevel("map3"); }
void QuitGame() { Globals.Quit = 1; }

}  // namespace voltline
