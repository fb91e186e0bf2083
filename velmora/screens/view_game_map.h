// The game screen: one level played from its first build phase to the win or loss box. It owns
// the level's world, builds the heads-up bar (build buttons, info box, next-wave button), turns
// clicks into builds and sales, scrolls the map, runs the wave cycle and pays the wave rewards,
// shows the end boxes and saves the score of a win.
#pragma once
#include <memory>
#include <string>

#include "framework/view.h"
#include "gui/gui_image_button.h"
#include "gui/gui_object.h"
#include "gui/gui_textbox.h"
#include "gui/view_fade_effect.h"

namespace velmora {

class TTileMap;
class TWave;

class ViewGameMap : public TView {
 public:
  static constexpr double FIRSTBUILDTIME = 60000;  // ms of the first build phase
  static constexpr double BUILDTIME = 60000;       // ms of every later build phase
  static constexpr double MOUSESCROLLBORDER = 10.0;  // pixels of screen edge that scroll
  static constexpr double MOUSESCROLLSPEED = 1.0;    // pixels per ms on the very edge
  static constexpr int GAMEPLAYSTATE_BUILDING = 0;
  static constexpr int GAMEPLAYSTATE_SPAWNING = 1;
  static constexpr int GAMEPLAYSTATE_GAMEOVER = 2;
  static constexpr int GAMEPLAYSTATE_FINISHED = 3;

  // Where the heads-up bar begins: clicks from here down never reach the map.
  static constexpr int HUD_TOP = 500;
  static constexpr uint32_t INFO_COLOR = 0xFF88EEFF;     // tower texts
  static constexpr uint32_t REFUSAL_COLOR = 0xFF880000;  // build refusals

  std::string levelid;    // key of the saved score; set by the creator
  std::string levelfile;  // the level file; set by the creator
  std::shared_ptr<TGuiObject> gui;  // a TGuiDummyBox
  std::shared_ptr<TGuiTextbox> infobox;
  bool finalMessageCreated = false;
  std::shared_ptr<TGuiImageButton> nextWaveButton;
  bool shutdown = false;  // leaving has begun
  std::unique_ptr<TViewFadeEffect> fadeeffect;
  std::unique_ptr<TTileMap> tilemap;
  int buildTowerId = 0;
  std::shared_ptr<TWave> currentWave;
  std::shared_ptr<TWave> nextWave;  // announced in the preview column
  double nextWaveCounter = 0;       // ms left in the build phase
  bool pause = false;
  int gameplaystate = GAMEPLAYSTATE_BUILDING;
  // The win or loss box once it exists; clicks on it never reach the map.
  std::shared_ptr<TGuiTextbox> finalMessage;

  ViewGameMap();
  ~ViewGameMap() override;  // out of line: the header names the world's types only

  void onStart() override;
  void onDestroy() override;
  platform::Event* onEvent(int id, platform::Event* event, void* context) override;
  void onProcess(double dt) override;
  void onDraw() override;

  virtual void leaveThisView();
  // One step of the wave cycle.
  virtual void processGameplay(double dt);
  // The win box; the score is saved at once.
  virtual void onWin();
  virtual void onLoose();

  // The info box's text for a refused build (codes -1 to -5); empty for any other code.
  static std::string refusalText(int code);
  // The info box's text for a build button of the tower kind.
  static std::string towerInfoText(int kind);

 private:
  void handleClicks();
  void scroll(double dt);
  // True when a click at the point lands on the bar or the end box instead of the map.
  bool clickHitsHud(int x, int y) const;
  // The win or loss box, centred, with its continue button; kept in finalMessage.
  void makeEndBox(double boxHeight, const std::string& text, uint32_t textColor,
                  uint32_t boxColor, const char* continuePicture);
  void hideNextWaveButton();

  // Drawing (view_game_map_drawing.cpp).
  void drawBanner() const;
  // Returns the row after the last one.
  double drawStatistics() const;
  void drawNextWavePreview(double row) const;
};

}  // namespace velmora
