// voltline's shared state: the globals every part of the game reads and writes, the kind
// tables filled from the data files, the per-frame input sample and the selection state.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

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

inline constexpr int kMapColumns = 13;
inline constexpr int kMapRows = 50;
inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;

// --- game shell ---
extern uint8_t GameState;
extern uint8_t Quit;
extern std::optional<platform::FrameTimer> FrameTimer;  // started by InitGame
extern std::shared_ptr<TGameMap> CurrentMap;
extern int32_t Money;
extern int32_t Lives;
extern int32_t PanelX;
extern platform::Font Font36, Font18, Font72;
extern platform::Image TilesetImage, TilesetWhiteImage, MenuImage, GuiImage, BlankImage;
extern platform::Sound Music1, Music2, Music3;
extern platform::Channel MusicChannel;
extern uint8_t MusicNr;

// --- input sample, taken once per frame by ReadInput ---
extern uint16_t CursorX, CursorY;
extern uint8_t LeftHit, RightHit, EscapeHit, CloseRequest;

// --- kind tables; index 0 (and effect 4) never filled ---
extern std::array<uint8_t, 64> TileBuildable;
extern std::array<platform::Image, 7> UnitImages;
extern std::array<uint8_t, 7> UnitAnimStyle;
extern std::array<float, 7> UnitSpeed;
extern std::array<int32_t, 7> UnitHitpoints;
extern std::array<int32_t, 7> UnitReward;
extern std::array<platform::Image, 4> TowerImages;
extern std::array<uint8_t, 4> TowerRotates;
extern std::array<int32_t, 4> TowerRange;
extern std::array<int32_t, 4> TowerFirerate;
extern std::array<int32_t, 4> TowerExtraValue;
extern std::array<int32_t, 4> TowerPrice;
extern std::array<platform::Image, 5> EffectImages;
extern std::array<uint8_t, 5> EffectFrames;

// --- selection and build state ---
extern uint8_t SelectionMode;
extern std::shared_ptr<TTower> SelectedTower;
extern uint8_t BuildType;

// --- GUI ---
extern std::shared_ptr<TGui> GameGui, MenuGui;
extern std::shared_ptr<TFrame> PanelFrame, TowerFrame, MenuFrame;

// Every global back to its start value, the kind tables empty (before InitGame).
void CreateGlobals();

}  // namespace voltline
