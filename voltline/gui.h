// The panel GUI and the menu: frames of buttons (with hotkeys), labels and floating money texts;
// the panel's money, next-wave bar and lives; clicks on the map; the selection overlay.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/containers.h"
#include "platform/image.h"

namespace voltline {

class TButton {
 public:
  std::function<void()> event;
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  platform::Image Img;
  uint8_t visible = 1;
  uint8_t Hotkey = 0;  // key code, 0 for none

  void Init(int32_t x, int32_t y, int32_t w, int32_t h, const platform::Image& img,
            std::function<void()> ev, uint8_t vis, uint8_t hotkey);
  void Update();
  void Render() const;
};

class TLabel {
 public:
  int32_t X = 0, Y = 0, Width = 0, Height = 0;
  std::string Txt;
  uint8_t visible = 1;

  void Init(int32_t x, int32_t y, int32_t w, int32_t h, const std::string& txt, uint8_t vis);
  void Render() const;
};

// A floating text that shows a change of money, rising and fading out.
class TInfoText {
 public:
  int32_t Amount = 0;
  int32_t X = 0, Y = 0;
  float Alpha = 1;
  uint8_t Color = 0;  // 1 green (gain), 0 red
  int32_t Time = 0;
  uint8_t Del = 0;

  void Init(int32_t amount);
  void Update();
  void Render() const;
};

class TFrame {
 public:
  platform::ObjectList<TButton> Buttons;
  platform::ObjectList<TLabel> Labels;
  platform::ObjectList<TInfoText> InfoTexts;

  void Init();
  void AddButton(std::shared_ptr<TButton> b);
  void AddLabel(std::shared_ptr<TLabel> l);
  void AddInfotext(std::shared_ptr<TInfoText> t);
  void Update();
  void Render() const;
  void Hide();
  void Show();
};

class TGui {
 public:
  platform::ObjectList<TFrame> Frames;

  void Init();
  void Update();
  void Render() const;
  void AddFrame(std::shared_ptr<TFrame> f);
};

// Builds GameGui (panel tabs, tower buttons and labels) and MenuGui (level and exit buttons).
void CreateGameGui();

// Button events.
void ShowTowerFrame();
void HideTowerFrame();
void SelectGunTower();
void SelectShockTower();
void SelectTeslaTower();

// Left click on the map builds (in build mode) or selects a tower; right click ends either.
void HandleMapClick();
// Side panel: background, money, next-wave bar, lives.
void RenderPanel();
// Build preview or the selected tower's range and reload.
void RenderSelection();
void RenderTowerRange();

// Text centred on (x, y) in the current font.
void DrawTextCentered(const std::string& text, int x, int y);

}  // namespace voltline
