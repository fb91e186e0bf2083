// voltline's shared state: the globals every part of the game reads and writes, the kind
// tables filled from the data files, the per-frame input sample and the selection state.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data_limits.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/sound.h"
#include "platform/timing.h"

namespace voltline {

class TGameMap;
class TGui;
class TFrame;
class TTower;

// Game states.
enum : uint8_t { STATE_PLAYING = 1, STATE_MENU = 2, STATE_VICTORY = 3, STATE_DEFEAT = 4 };

// Selection modes.
enum : uint8_t { SELECT_NONE = 0, SELECT_TOWER = 1, SELECT_BUILD = 2 };

inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;
// Money and lives of a new game (and of a level started after a defeat).
inline constexpr int32_t kStartMoney = 150;
inline constexpr int32_t kStartLives = 10;
// The left edge of the side panel; every panel position is relative to PanelX.
inline constexpr int32_t kPanelLeft = 768;

// Every global with its start value. One list: CreateGlobals assigns a fresh one, so a field
// added here is reset with the others.
struct TGlobals {
  // --- game shell ---
  uint8_t GameState = STATE_MENU;
  uint8_t Quit = 0;
  std::optional<platform::FrameTimer> FrameTimer;  // started by InitGame
  std::shared_ptr<TGameMap> CurrentMap;
  int32_t Money = kStartMoney;
  int32_t Lives = kStartLives;
  int32_t PanelX = kPanelLeft;
  platform::Font Font36, Font18, Font72;
  platform::Image TilesetImage, TilesetWhiteImage, MenuImage, GuiImage, BlankImage;
  platform::Sound Music1, Music2, Music3;
  platform::Channel MusicChannel;
  uint8_t MusicNr = 0;

  // --- input sample, taken once per frame by ReadInput ---
  uint16_t CursorX = 0, CursorY = 0;
  uint8_t LeftHit = 0, RightHit = 0, EscapeHit = 0, CloseRequest = 0;

  // --- kind tables; index 0 (and effect 4) never filled ---
  std::array<uint8_t, 64> TileBuildable{};
  std::array<platform::Image, 7> UnitImages;
  std::array<uint8_t, 7> UnitAnimStyle{};
  std::array<float, 7> UnitSpeed{};
  std::array<int32_t, 7> UnitHitpoints{};
  std::array<int32_t, 7> UnitReward{};
  std::array<std::string, 7> UnitFiles;  // the data file that filled each entry
  std::array<platform::Image, 4> TowerImages;
  std::array<uint8_t, 4> TowerRotates{};
  std::array<int32_t, 4> TowerRange{};
  std::array<int32_t, 4> TowerFirerate{};
  std::array<int32_t, 4> TowerExtraValue{};
  std::array<int32_t, 4> TowerPrice{};
  std::array<std::string, 4> TowerFiles;
  std::array<platform::Image, 5> EffectImages;
  std::array<uint8_t, 5> EffectFrames{};

  // --- selection and build state ---
  uint8_t SelectionMode = SELECT_NONE;
  std::shared_ptr<TTower> SelectedTower;
  uint8_t BuildType = 0;

  // --- GUI ---
  std::shared_ptr<TGui> GameGui, MenuGui;
  std::shared_ptr<TFrame> PanelFrame, TowerFrame, MenuFrame;
};

extern TGlobals Globals;

// Every global back to its start value, the kind tables empty (before InitGame).
void CreateGlobals();

}  // namespace voltline
