// Definitions of the shared state declared in globals.h.
#include "globals.h"

#include "game_map.h"
#include "gui.h"
#include "towers.h"

namespace voltline {

uint8_t GameState = STATE_MENU;
uint8_t Quit = 0;
std::optional<platform::FrameTimer> FrameTimer;
std::shared_ptr<TGameMap> CurrentMap;
int32_t Money = 150;
int32_t Lives = 10;
int32_t PanelX = 768;
platform::Font Font36, Font18, Font72;
platform::Image TilesetImage, TilesetWhiteImage, MenuImage, GuiImage, BlankImage;
platform::Sound Music1, Music2, Music3;
platform::Channel MusicChannel;
uint8_t MusicNr = 0;

uint16_t CursorX = 0, CursorY = 0;
uint8_t LeftHit = 0, RightHit = 0, EscapeHit = 0, CloseRequest = 0;

std::array<uint8_t, 64> TileBuildable{};
std::array<platform::Image, 7> UnitImages;
std::array<uint8_t, 7> UnitAnimStyle{};
std::array<float, 7> UnitSpeed{};
std::array<int32_t, 7> UnitHitpoints{};
std::array<int32_t, 7> UnitReward{};
std::array<platform::Image, 4> TowerImages;
std::array<uint8_t, 4> TowerRotates{};
std::array<int32_t, 4> TowerRange{};
std::array<int32_t, 4> TowerFirerate{};
std::array<int32_t, 4> TowerExtraValue{};
std::array<int32_t, 4> TowerPrice{};
std::array<platform::Image, 5> EffectImages;
std::array<uint8_t, 5> EffectFrames{};

uint8_t SelectionMode = SELECT_NONE;
std::shared_ptr<TTower> SelectedTower;
uint8_t BuildType = 0;

std::shared_ptr<TGui> GameGui, MenuGui;
std::shared_ptr<TFrame> PanelFrame, TowerFrame, MenuFrame;

void CreateGlobals() {
  GameState = STATE_MENU;
  Quit = 0;
  FrameTimer.reset();
  CurrentMap.reset();
  Money = 150;
  Lives = 10;
  PanelX = 768;
  Font36 = Font18 = Font72 = platform::Font();
  TilesetImage = TilesetWhiteImage = MenuImage = GuiImage = BlankImage = platform::Image();
  Music1 = Music2 = Music3 = platform::Sound();
  if (MusicChannel) platform::StopChannel(MusicChannel);
  MusicChannel = platform::Channel();
  MusicNr = 0;

  CursorX = CursorY = 0;
  LeftHit = RightHit = EscapeHit = CloseRequest = 0;

  TileBuildable.fill(0);
  UnitImages.fill(platform::Image());
  UnitAnimStyle.fill(0);
  UnitSpeed.fill(0);
  UnitHitpoints.fill(0);
  UnitReward.fill(0);
  TowerImages.fill(platform::Image());
  TowerRotates.fill(0);
  TowerRange.fill(0);
  TowerFirerate.fill(0);
  TowerExtraValue.fill(0);
  TowerPrice.fill(0);
  EffectImages.fill(platform::Image());
  EffectFrames.fill(0);

  SelectionMode = SELECT_NONE;
  SelectedTower.reset();
  BuildType = 0;

  GameGui.reset();
  MenuGui.reset();
  PanelFrame.reset();
  TowerFrame.reset();
  MenuFrame.reset();
}

}  // namespace voltline
