// The panel GUI, the menu GUI, map clicks and the selection overlay.
#include "gui.h"

#include "game.h"
#include "game_map.h"
#include "globals.h"
#include "kind_tables.h"
#include "platform/draw.h"
#include "platform/font.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/text.h"
#include "towers.h"

namespace voltline {
namespace {

// Enters build mode for a tower kind only when the money covers that kind's price. With 150 money
// and a price of 200, nothing changes and the current selection mode stays as it was. No money is
// taken here.
void SelectTowerKind(uint8_t kind) {
  if (Globals.Money >= Globals.TowerPrice[kind]) {
    Globals.SelectionMode = SELECT_BUILD;
    Globals.BuildType = kind;
  }
}

// Every button made here starts visible (vis 1); a hotkey of 0 makes a button that reacts only to
// clicks.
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

// Two 48-pixel tabs sit side by side at PanelX+112 and PanelX+160: key 1 or a click shows the
// tower frame, and key 2 hides it. PanelFrame must already exist, which CreatePanelFrame ensures
// by calling this last.
void CreatePanelTabs() {
  Globals.PanelFrame->AddButton(MakeButton(Globals.PanelX + 112, 320, 48, 48, Globals.BlankImage,
                                           ShowTowerFrame, platform::KEY_1));
  Globals.PanelFrame->AddButton(MakeButton(Globals.PanelX + 160, 320, 48, 48, Globals.BlankImage,
                                           HideTowerFrame, platform::KEY_2));
}

// GameGui must exist before this runs, since the frame is added to it.
void CreatePanelFrame() {
  Globals.PanelFrame = std::make_shared<TFrame>();
  Globals.PanelFrame->Init();
  Globals.GameGui->AddFrame(Globals.PanelFrame);
  CreatePanelTabs();
}

// Buttons go in kind order gun, shock, tesla, each 64 pixels wide and 68 apart (x offsets 52, 120,
// 188), with hotkeys Q, W and E.
void CreateTowerButtons() {
  Globals.TowerFrame->AddButton(MakeButton(Globals.PanelX + 52, 420, 64, 64,
                                   platform::LoadImage("gfx\\guntower_button.png"),
                                   SelectGunTower, platform::KEY_Q));
  Globals.TowerFrame->AddButton(MakeButton(Globals.PanelX + 120, 420, 64, 64,
                                   platform::LoadImage("gfx\\shocktower_button.png"),
                                   SelectShockTower, platform::KEY_W));
  Globals.TowerFrame->AddButton(MakeButton(Globals.PanelX + 188, 420, 64, 64,
                                   platform::LoadImage("gfx\\teslatower_button.png"),
                                   SelectTeslaTower, platform::KEY_E));
}

// Each price label sits just under its button (420 + 64 = 484, so the label starts at 485), and
// each hotkey letter sits 41 pixels right of the button's left edge. Prices become text now, so
// the tower tables must be loaded first, and a later price change does not reach these labels.
void CreateTowerLabels() {
  Globals.TowerFrame->AddLabel(
      MakeLabel(Globals.PanelX + 52, 485, 64, 20, platform::IntToText(Globals.TowerPrice[1])));
  Globals.TowerFrame->AddLabel(MakeLabel(Globals.PanelX + 93, 425, 20, 20, "Q"));
  Globals.TowerFrame->AddLabel(
      MakeLabel(Globals.PanelX + 120, 485, 64, 20, platform::IntToText(Globals.TowerPrice[2])));
  Globals.TowerFrame->AddLabel(MakeLabel(Globals.PanelX + 161, 425, 20, 20, "W"));
  Globals.TowerFrame->AddLabel(
      MakeLabel(Globals.PanelX + 188, 485, 64, 20, platform::IntToText(Globals.TowerPrice[3])));
  Globals.TowerFrame->AddLabel(MakeLabel(Globals.PanelX + 229, 425, 20, 20, "E"));
}

void CreateTowerFrame() {
  Globals.TowerFrame = std::make_shared<TFrame>();
  Globals.TowerFrame->Init();
  Globals.GameGui->AddFrame(Globals.TowerFrame);
  CreateTowerButtons();
  CreateTowerLabels();
}

// The menu is a GUI of its own: three 256-pixel level buttons 270 apart, and an exit button whose
// 256-pixel width from x 384 centres it on the 1024-wide screen (384 + 128 = 512).
void CreateMenuGui() {
  Globals.MenuGui = std::make_shared<TGui>();
  Globals.MenuGui->Init();
  Globals.MenuFrame = std::make_shared<TFrame>();
  Globals.MenuFrame->Init();
  Globals.MenuGui->AddFrame(Globals.MenuFrame);
  Globals.MenuFrame->AddButton(
      MakeButton(130, 330, 256, 256, platform::LoadImage("gfx\\Level01.png"), StartLevel1, 0));
  Globals.MenuFrame->AddButton(
      MakeButton(400, 330, 256, 256, platform::LoadImage("gfx\\Level02.png"), StartLevel2, 0));
  Globals.MenuFrame->AddButton(
      MakeButton(670, 330, 256, 256, platform::LoadImage("gfx\\Level03.png"), StartLevel3, 0));
  Globals.MenuFrame->AddButton(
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

// A button whose visible is not 1 returns before its hotkey is read, so the keys of a hidden tower
// frame do nothing.
void TButton::Update() {
  if (visible != 1) return;
  // The bounds are strict: a button at X 130 that is 256 wide takes clicks from 131 to 385, but
  // not on its edges.
  const bool clicked = Globals.LeftHit != 0 && X < Globals.CursorX &&
                       Globals.CursorX < X + Width && Y < Globals.CursorY &&
                       Globals.CursorY < Y + Height;
  // The hotkey's count is read (and so reset) whether or not the button was clicked.
  const bool pressed = Hotkey != 0 && platform::KeyHit(Hotkey) != 0;
  // Pending key hits are cleared after the event, so buttons updated later in the same pass find
  // no hotkey hit.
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

// Font36 is set afterwards whether or not the label was visible, so the font current before the
// call is not restored. A price label at PanelX+52, 64 by 20, is centred on (PanelX+84, 495).
void TLabel::Render() const {
  platform::SetImageFont(Globals.Font18);
  if (visible == 1) DrawTextCentered(Txt, X + Width / 2, Y + Height / 2);
  platform::SetImageFont(Globals.Font36);
}

// The text starts on the money figure that RenderPanel draws at (PanelX+96, 725). Only an amount
// above zero is green, so 0 shows red.
void TInfoText::Init(int32_t amount) {
  Amount = amount;
  Color = amount > 0 ? 1 : 0;
  X = Globals.PanelX + 96;
  Y = 725;
  Alpha = 1;
}

// Each call raises the text one pixel and takes 0.01 from Alpha, so Del is set after about 100
// calls. The term (Time/4)%2 - 1 is -1 for Time 1 to 3 and 0 for Time 4 to 7, giving a one-pixel
// shake every four updates.
void TInfoText::Update() {
  ++Time;
  Alpha -= 0.01f;
  --Y;
  X = Globals.PanelX + 96 + (Time / 4) % 2 - 1;
  if (Alpha <= 0) Del = 1;
}

// IntToText already gives negatives their minus sign, so only gains get a '+'. Colour and alpha go
// back to white and 1 for later drawing.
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

// A text marked Del is removed on the following pass instead of being updated again.
void TFrame::Update() {
  for (auto button : Buttons) button->Update();
  for (auto text : InfoTexts) {
    if (text->Del == 1) InfoTexts.Remove(text); else text->Update();
  }
}

// Labels are drawn after buttons, so a hotkey letter lies over its button's image; info texts come
// last.
void TFrame::Render() const {
  for (const auto& button : Buttons) button->Render();
  for (const auto& label : Labels) label->Render();
  for (const auto& text : InfoTexts) text->Render();
}

// Info texts keep running; hidden buttons stop reacting to clicks and hotkeys in Update.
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

// GameGui is made before the frame builders, which add to it.
void CreateGameGui() {
  Globals.GameGui = std::make_shared<TGui>();
  Globals.GameGui->Init();
  CreatePanelFrame();
  CreateTowerFrame();
  CreateMenuGui();
}

// --- button events ---

void ShowTowerFrame() { Globals.TowerFrame->Show(); }
void HideTowerFrame() { Globals.TowerFrame->Hide(); }
// Each of these goes through SelectTowerKind, so a kind the money cannot cover leaves the
// selection as it was.
void SelectGunTower() { SelectTowerKind(TOWER_GUN); }
void SelectShockTower() { SelectTowerKind(TOWER_SHOCK); }
void SelectTeslaTower() { SelectTowerKind(TOWER_TESLA); }

// --- map clicks and overlays ---

void HandleMapClick() {
  // Only left hits left of x 800 count as map clicks; in build mode such a click places a tower.
  if (Globals.LeftHit == 1 && Globals.CursorX < 800) {
    if (Globals.SelectionMode == SELECT_BUILD) {
      PlaceTower();
    } else {
      // The mode is cleared first, so it stays SELECT_NONE unless some tower's CheckIfClicked sets
      // it.
      Globals.SelectionMode = SELECT_NONE;
      for (auto tower : Globals.CurrentMap->Towers) tower->CheckIfClicked();
    }
  }
  // This is checked after the left click, so a right hit in the same frame ends whichever mode the
  // left click set.
  if (Globals.RightHit == 1) Globals.SelectionMode = SELECT_NONE;
}

void RenderSelection() {
  if (Globals.SelectionMode == SELECT_TOWER) {
    RenderTowerRange();
  } else if (Globals.SelectionMode == SELECT_BUILD) {
    platform::SetAlpha(0.8);
    const uint8_t column = Globals.CurrentMap->GetTileC(Globals.CursorX, Globals.CursorY, 1);
    const uint8_t row = Globals.CurrentMap->GetTileC(Globals.CursorX, Globals.CursorY, 2);
    const TTile* tile = Globals.CurrentMap->TileAt(column, row);
    // A null tile is treated like an unbuildable one: the preview is tinted red but still drawn.
    if (!tile || tile->CanBuildTower == 0) platform::SetColor(200, 0, 0);
    // TowerSheet ends the program here if the kind's sheet failed to load.
    platform::DrawImage(TowerSheet(Globals.BuildType), TileToScreenX(column, row),
                        TileToScreenY(row) - 17, 0);
    platform::SetColor(255, 255, 255);
    platform::SetAlpha(1);
  }
}

// SelectedTower is dereferenced without a check. The disc is centred on (SX+32, SY+42), so range
// 100 gives a 200-by-200 box starting at (SX-68, SY-58).
void RenderTowerRange() {
  const TTower& t = *Globals.SelectedTower;
  platform::SetColor(200, 200, 200);
  platform::SetAlpha(0.3);
  platform::DrawOval(t.SX + 32 - t.Range, t.SY + 42 - t.Range, 2 * t.Range, 2 * t.Range);
  // Reload pie: shrinks clockwise from the top as the cooldown runs down.
  if (t.Firerate > 0) {
    const int cx = t.SX + 32;
    const int cy = t.SY + 42;
    // The lines start at the elapsed share of a full turn minus 90 and run to 269, one degree
    // apart and 15 pixels long. With Firerate 60: Cooldown 60 gives -90 and 360 lines; Cooldown 15
    // gives 180 and 90 lines; Cooldown 0 gives 270 and no lines at all.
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
  platform::DrawImage(Globals.GuiImage, Globals.PanelX, 0, 0);
  platform::DrawText(platform::IntToText(Globals.Money), Globals.PanelX + 96, 725);
  if (Globals.CurrentMap->NextWaveTime > 0) {
    platform::SetColor(200, 200, 200);
    platform::SetAlpha(0.5);
    platform::DrawRect(Globals.PanelX - 190, 0, 206, 40);
    // The bar shrinks from its full 180 pixels as the delay runs out.
    const double length = 180.0 * Globals.CurrentMap->NextWaveTime / TGameMap::kWaveDelay;
    platform::DrawRect(Globals.PanelX + 16 - length, 0, length, 40);
    platform::SetAlpha(0.8);
    platform::DrawText("Next Wave", Globals.PanelX - 185, 5);
    platform::SetColor(255, 255, 255);
  }
  // Lives are drawn at alpha 0.8 whether or not the bar was shown.
  platform::SetAlpha(0.8);
  platform::DrawText("Leben: " + platform::IntToText(Globals.Lives), 5, 5);
  platform::SetColor(255, 255, 255);
  platform::SetAlpha(1);
}

// The halves use integer division, so text 25 pixels wide starts 12 pixels left of x.
void DrawTextCentered(const std::string& text, int x, int y) {
  const int width = platform::ToInt(platform::TextWidth(text));
  const int height = platform::ToInt(platform::TextHeight(text));
  platform::DrawText(text, x - width / 2, y - height / 2);
}

}  // namespace voltline
