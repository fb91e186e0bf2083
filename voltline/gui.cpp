// The panel GUI, the menu GUI, map clicks and the selection overlay.
#include "gui.h"

#include "game.h"
#include "game_map.h"
#include "globals.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/text.h"
#include "towers.h"

namespace voltline {
namespace {

void SelectTowerKind(uint8_t kind) {
  if (Money >= TowerPrice[kind]) {
    SelectionMode = SELECT_BUILD;
    BuildType = kind;
  }
}

std::shared_ptr<TButton> MakeButton(int x, int y, int w, int h, const platform::Image& img,
                                    std::function<void()> event, uint8_t hotkey) {
  auto button = std::make_shared<TButton>();
  button->Init(x, y, w, h, img, std::move(event), 1, hotkey);
  return button;
}

std::shared_ptr<TLabel> MakeLabel(int x, int y, int w, int h, const std::string& text) {
  auto label = std::make_shared<TLabel>();
  label->Init(x, y, w, h, text, 1);
  return label;
}

void CreatePanelTabs() {
  PanelFrame->AddButton(
      MakeButton(PanelX + 112, 320, 48, 48, BlankImage, ShowTowerFrame, platform::KEY_1));
  PanelFrame->AddButton(
      MakeButton(PanelX + 160, 320, 48, 48, BlankImage, HideTowerFrame, platform::KEY_2));
}

void CreatePanelFrame() {
  PanelFrame = std::make_shared<TFrame>();
  PanelFrame->Init();
  GameGui->AddFrame(PanelFrame);
  CreatePanelTabs();
}

void CreateTowerButtons() {
  TowerFrame->AddButton(MakeButton(PanelX + 52, 420, 64, 64,
                                   platform::LoadImage("gfx\\guntower_button.png"),
                                   SelectGunTower, platform::KEY_Q));
  TowerFrame->AddButton(MakeButton(PanelX + 120, 420, 64, 64,
                                   platform::LoadImage("gfx\\shocktower_button.png"),
                                   SelectShockTower, platform::KEY_W));
  TowerFrame->AddButton(MakeButton(PanelX + 188, 420, 64, 64,
                                   platform::LoadImage("gfx\\teslatower_button.png"),
                                   SelectTeslaTower, platform::KEY_E));
}

void CreateTowerLabels() {
  TowerFrame->AddLabel(MakeLabel(PanelX + 52, 485, 64, 20, platform::IntToText(TowerPrice[1])));
  TowerFrame->AddLabel(MakeLabel(PanelX + 93, 425, 20, 20, "Q"));
  TowerFrame->AddLabel(MakeLabel(PanelX + 120, 485, 64, 20, platform::IntToText(TowerPrice[2])));
  TowerFrame->AddLabel(MakeLabel(PanelX + 161, 425, 20, 20, "W"));
  TowerFrame->AddLabel(MakeLabel(PanelX + 188, 485, 64, 20, platform::IntToText(TowerPrice[3])));
  TowerFrame->AddLabel(MakeLabel(PanelX + 229, 425, 20, 20, "E"));
}

void CreateTowerFrame() {
  TowerFrame = std::make_shared<TFrame>();
  TowerFrame->Init();
  GameGui->AddFrame(TowerFrame);
  CreateTowerButtons();
  CreateTowerLabels();
}

void CreateMenuGui() {
  MenuGui = std::make_shared<TGui>();
  MenuGui->Init();
  MenuFrame = std::make_shared<TFrame>();
  MenuFrame->Init();
  MenuGui->AddFrame(MenuFrame);
  MenuFrame->AddButton(
      MakeButton(130, 330, 256, 256, platform::LoadImage("gfx\\Level01.png"), StartLevel1, 0));
  MenuFrame->AddButton(
      MakeButton(400, 330, 256, 256, platform::LoadImage("gfx\\Level02.png"), StartLevel2, 0));
  MenuFrame->AddButton(
      MakeButton(670, 330, 256, 256, platform::LoadImage("gfx\\Level03.png"), StartLevel3, 0));
  MenuFrame->AddButton(
      MakeButton(384, 650, 256, 64, platform::LoadImage("gfx\\LevelExit.png"), QuitGame, 0));
}

}  // namespace

// --- widgets ---

void TButton::Init(int32_t x, int32_t y, int32_t w, int32_t h, const platform::Image& img,
                   std::function<void()> ev, uint8_t vis, uint8_t hotkey) {
  X = x;
  Y = y;
  Width = w;
  Height = h;
  Img = img;
  event = std::move(ev);
  visible = vis;
  Hotkey = hotkey;
}

void TButton::Update() {
  if (visible != 1) return;
  const bool clicked = LeftHit != 0 && X < CursorX && CursorX < X + Width && Y < CursorY &&
                       CursorY < Y + Height;
  // The hotkey's count is read (and so reset) whether or not the button was clicked.
  const bool pressed = Hotkey != 0 && platform::KeyHit(Hotkey) != 0;
  if (clicked || pressed) {
    if (event) event();
    platform::FlushKeys();
  }
}

void TButton::Render() const {
  if (visible == 1) platform::DrawImage(Img, X, Y, 0);
}

void TLabel::Init(int32_t x, int32_t y, int32_t w, int32_t h, const std::string& txt,
                  uint8_t vis) {
  X = x;
  Y = y;
  Width = w;
  Height = h;
  Txt = txt;
  visible = vis;
}

void TLabel::Render() const {
  platform::SetImageFont(Font18);
  if (visible == 1) DrawTextCentered(Txt, X + Width / 2, Y + Height / 2);
  platform::SetImageFont(Font36);
}

void TInfoText::Init(int32_t amount) {
  Amount = amount;
  Color = amount > 0 ? 1 : 0;
  X = PanelX + 96;
  Y = 725;
  Alpha = 1;
}

void TInfoText::Update() {
  ++Time;
  Alpha -= 0.01f;
  --Y;
  X = PanelX + 96 + (Time / 4) % 2 - 1;
  if (Alpha <= 0) Del = 1;
}

void TInfoText::Render() const {
  if (Color == 0) {
    platform::SetColor(200, 0, 0);
  } else {
    platform::SetColor(0, 200, 0);
  }
  platform::SetAlpha(Alpha);
  const std::string text = Amount > 0 ? "+" + platform::IntToText(Amount)
                                      : platform::IntToText(Amount);
  platform::DrawText(text, X, Y);
  platform::SetColor(255, 255, 255);
  platform::SetAlpha(1);
}

void TFrame::Init() {
  Buttons = platform::ObjectList<TButton>();
  Labels = platform::ObjectList<TLabel>();
  InfoTexts = platform::ObjectList<TInfoText>();
}

void TFrame::AddButton(std::shared_ptr<TButton> b) { Buttons.AddLast(std::move(b)); }
void TFrame::AddLabel(std::shared_ptr<TLabel> l) { Labels.AddLast(std::move(l)); }
void TFrame::AddInfotext(std::shared_ptr<TInfoText> t) { InfoTexts.AddLast(std::move(t)); }

void TFrame::Update() {
  for (auto button : Buttons) button->Update();
  for (auto text : InfoTexts) {
    if (text->Del == 1) InfoTexts.Remove(text); else text->Update();
  }
}

void TFrame::Render() const {
  for (const auto& button : Buttons) button->Render();
  for (const auto& label : Labels) label->Render();
  for (const auto& text : InfoTexts) text->Render();
}

void TFrame::Hide() {
  for (const auto& button : Buttons) button->visible = 0;
  for (const auto& label : Labels) label->visible = 0;
}

void TFrame::Show() {
  for (const auto& button : Buttons) button->visible = 1;
  for (const auto& label : Labels) label->visible = 1;
}

void TGui::Init() { Frames = platform::ObjectList<TFrame>(); }

void TGui::Update() {
  for (auto frame : Frames) frame->Update();
}

void TGui::Render() const {
  for (const auto& frame : Frames) frame->Render();
}

void TGui::AddFrame(std::shared_ptr<TFrame> f) { Frames.AddLast(std::move(f)); }

void CreateGameGui() {
  GameGui = std::make_shared<TGui>();
  GameGui->Init();
  CreatePanelFrame();
  CreateTowerFrame();
  CreateMenuGui();
}

// --- button events ---

void ShowTowerFrame() { TowerFrame->Show(); }
void HideTowerFrame() { TowerFrame->Hide(); }
void SelectGunTower() { SelectTowerKind(TOWER_GUN); }
void SelectShockTower() { SelectTowerKind(TOWER_SHOCK); }
void SelectTeslaTower() { SelectTowerKind(TOWER_TESLA); }

// --- map clicks and overlays ---

void HandleMapClick() {
  if (LeftHit == 1 && CursorX < 800) {
    if (SelectionMode == SELECT_BUILD) {
      PlaceTower();
    } else {
      SelectionMode = SELECT_NONE;
      for (auto tower : CurrentMap->Towers) tower->CheckIfClicked();
    }
  }
  if (RightHit == 1) SelectionMode = SELECT_NONE;
}

void RenderSelection() {
  if (SelectionMode == SELECT_TOWER) {
    RenderTowerRange();
  } else if (SelectionMode == SELECT_BUILD) {
    platform::SetAlpha(0.8);
    const uint8_t column = CurrentMap->GetTileC(CursorX, CursorY, 1);
    const uint8_t row = CurrentMap->GetTileC(CursorX, CursorY, 2);
    const TTile* tile = CurrentMap->TileAt(column, row);
    if (!tile || tile->CanBuildTower == 0) platform::SetColor(200, 0, 0);
    platform::DrawImage(TowerImages[BuildType], TileToScreenX(column, row),
                        TileToScreenY(row) - 17, 0);
    platform::SetColor(255, 255, 255);
    platform::SetAlpha(1);
  }
}

void RenderTowerRange() {
  const TTower& t = *SelectedTower;
  platform::SetColor(200, 200, 200);
  platform::SetAlpha(0.3);
  platform::DrawOval(t.SX + 32 - t.Range, t.SY + 42 - t.Range, 2 * t.Range, 2 * t.Range);
  // Reload pie: shrinks clockwise from the top as the cooldown runs down.
  if (t.Firerate > 0) {
    const int cx = t.SX + 32;
    const int cy = t.SY + 42;
    float a = float(t.Firerate - t.Cooldown) / float(t.Firerate) * 360 - 90;
    while (a <= 269) {
      platform::DrawLine(cx, cy, cx + platform::Cos(a) * 15, cy + platform::Sin(a) * 15);
      a += 1;
    }
  }
  platform::SetColor(255, 255, 255);
  platform::SetAlpha(1);
}

void RenderPanel() {
  platform::DrawImage(GuiImage, PanelX, 0, 0);
  platform::DrawText(platform::IntToText(Money), PanelX + 96, 725);
  if (CurrentMap->NextWaveTime > 0) {
    platform::SetColor(200, 200, 200);
    platform::SetAlpha(0.5);
    platform::DrawRect(PanelX - 190, 0, 206, 40);
    const double length = 180.0 * CurrentMap->NextWaveTime / 300;
    platform::DrawRect(PanelX + 16 - length, 0, length, 40);
    platform::SetAlpha(0.8);
    platform::DrawText("Next Wave", PanelX - 185, 5);
    platform::SetColor(255, 255, 255);
  }
  platform::SetAlpha(0.8);
  platform::DrawText("Leben: " + platform::IntToText(Lives), 5, 5);
  platform::SetColor(255, 255, 255);
  platform::SetAlpha(1);
}

void DrawTextCentered(const std::string& text, int x, int y) {
  const int width = platform::ToInt(platform::TextWidth(text));
  const int height = platform::ToInt(platform::TextHeight(text));
  platform::DrawText(text, x - width / 2, y - height / 2);
}

}  // namespace voltline
