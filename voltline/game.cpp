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
  if (Lives <= 0) {
    Money = 150;
    Lives = 10;
  }
  CurrentMap->Init(name);
  GameState = STATE_PLAYING;
}

void ShowEndScreen(uint8_t state, const char* title, const platform::Font& promptFont) {
  platform::SetColor(255, 255, 255);
  GameState = state;
  platform::SetImageFont(Font72);
  DrawTextCentered(title, 512, 340);
  platform::SetImageFont(promptFont);
  DrawTextCentered("Press a key to continue!", 512, 440);
  if (platform::GetChar() != 0) GameState = STATE_MENU;
}

}  // namespace

void InitGame() {
  platform::OpenDisplay(kScreenWidth, kScreenHeight, 0, 60, 0);
  platform::SetBlend(platform::ALPHABLEND);
  platform::SeedRnd(platform::MilliSecs());
  BlankImage = platform::CreateImage(1, 1, 1);
  Money = 150;
  Lives = 10;
  FrameTimer.emplace(60);
  GameState = STATE_MENU;

  LoadTileTypes();
  TilesetImage = platform::LoadAnimImage("gfx\\tileset.png", 64, 64, 0, 64);
  TilesetWhiteImage = platform::LoadAnimImage("gfx\\tilesetW.png", 64, 64, 0, 64);
  LoadUnitTypes();
  LoadTowerTypes();
  LoadEffectImages();

  Font36 = platform::LoadImageFont("font\\STENCIL.TTF", 36, platform::SMOOTHFONT);
  Font18 = platform::LoadImageFont("font\\STENCIL.TTF", 18, platform::SMOOTHFONT);
  Font72 = platform::LoadImageFont("font\\STENCIL.TTF", 72, platform::SMOOTHFONT);
  platform::SetImageFont(Font36);

  for (const char* output : {platform::AUDIO_MIXER_DIRECTSOUND, platform::AUDIO_MIXER_WAVEOUT,
                             platform::AUDIO_MIXER_DEFAULT, platform::AUDIO_SILENT}) {
    if (platform::SetAudioDriver(output)) break;
  }
  Music1 = platform::LoadSound("sfx\\music1.ogg");
  Music2 = platform::LoadSound("sfx\\music2.ogg");
  Music3 = platform::LoadSound("sfx\\music3.ogg");
  MusicChannel = platform::PlaySound(Music1);

  MenuImage = platform::LoadImage("gfx\\menuimage.png");
  GuiImage = platform::LoadImage("gfx\\GUI.png");
  PanelX = 768;
  CurrentMap = std::make_shared<TGameMap>();
  CurrentMap->Init("map1");
  CreateGameGui();
}

void StartGame() {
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
  ReadInput();
  switch (GameState) {
    case STATE_PLAYING:
      UpdateGame();
      RenderGame();
      break;
    case STATE_MENU:
      UpdateMenu();
      if (EndNow) return false;
      break;
    case STATE_VICTORY:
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
  FrameTimer->Wait();
  platform::Flip(false);
  platform::Cls();
  return Quit != 1;
}

void ReadInput() {
  CursorX = uint16_t(platform::MouseX());
  CursorY = uint16_t(platform::MouseY());
  LeftHit = uint8_t(platform::MouseHit(platform::MOUSE_LEFT));
  RightHit = uint8_t(platform::MouseHit(platform::MOUSE_RIGHT));
  EscapeHit = uint8_t(platform::KeyHit(platform::KEY_ESCAPE));
  CloseRequest = platform::AppTerminate() ? 1 : 0;
}

void UpdateGame() {
  if (EscapeHit == 1 || CloseRequest == 1) Quit = 1;
  CurrentMap->Update();
  GameGui->Update();
  HandleMapClick();
}

void RenderGame() {
  CurrentMap->Render();
  RenderPanel();
  GameGui->Render();
  RenderSelection();
}

void UpdateMenu() {
  platform::SetScale(1.6, 1.6);
  platform::DrawImage(MenuImage, 0, 0, 0);
  platform::SetScale(1, 1);
  if (EscapeHit != 0 || CloseRequest != 0) {
    EndNow = true;
    return;
  }
  MenuGui->Update();
  MenuGui->Render();
}

void ShowVictory() { ShowEndScreen(STATE_VICTORY, "Victory!", Font18); }

void ShowDefeat() { ShowEndScreen(STATE_DEFEAT, "Defeat!", Font36); }

void RotateMusic() {
  if (platform::ChannelPlaying(MusicChannel)) return;
  ++MusicNr;
  if (MusicNr == 4) MusicNr = 1;
  const platform::Sound& track = MusicNr == 1 ? Music1 : MusicNr == 2 ? Music2 : Music3;
  platform::PlaySound(track, MusicChannel);
}

void StartLevel1() { StartLevel("map1"); }
void StartLevel2() { StartLevel("map2"); }
void StartLevel3() { StartLevel("map3"); }
void QuitGame() { Quit = 1; }

}  // namespace voltline
