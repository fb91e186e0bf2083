// The game screen's heads-up bar, input, wave cycle, end boxes and leaving.
#include "screens/view_game_map.h"

#include "enemies/enemy.h"
#include "enemies/wave.h"
#include "framework/pictures.h"
#include "framework/program_manager.h"
#include "framework/program_settings.h"
#include "framework/saturated_sum.h"
#include "gui/gui_dummy_box.h"
#include "gui/gui_image.h"
#include "map/tile_map.h"
#include "platform/input.h"
#include "screens/view_level_selection.h"
#include "towers/tower_type.h"
#include "xml/progress.h"

namespace velmora {

namespace {

constexpr uint32_t BAR_TINT = 0xFF88AAFF;  // the light grey bar shows light blue
constexpr uint32_t BLACK = 0xFF000000;
constexpr double FADE_MS = 500;
// The build buttons stand in rows of seven, 45 pixels apart.
constexpr int BUTTONS_PER_ROW = 7;
constexpr double BUTTON_SPACING = 45;

bool isGuiEventFrom(const platform::Event* event, int id, const char* name) {
  return event->id == id && event->source != nullptr &&
         static_cast<const TGuiObject*>(event->source)->name == name;
}

}  // namespace

std::string ViewGameMap::refusalText(int code) {
  switch (code) {
    case TTileMap::BUILD_PASSABLE_DURING_WAVE:
      return "\nCONSTRUCTION FAILED:\nyou can only build towers on maze-fields during the "
             "building phase (between enemy waves)";
    case TTileMap::BUILD_OCCUPIED:
      return "\nCONSTRUCTION FAILED:\nthere is already a tower on that field. Destroy that one "
             "first (rightclick, get 75% of cost back)";
    case TTileMap::BUILD_NOT_ALLOWED:
      return "\nCONSTRUCTION FAILED:\nbuilding a tower on that field is not permitted";
    case TTileMap::BUILD_TOO_EXPENSIVE:
      return "\nCONSTRUCTION FAILED:\ninsufficent money to build this tower";
    case TTileMap::BUILD_BLOCKS_PATH:
      return "\nCONSTRUCTION FAILED:\nsorry, you may maze, but you mustn't block the enemie's "
             "path totally.";
    default:
      return "";
  }
}

std::string ViewGameMap::towerInfoText(int kind) {
  const auto info = TTowerType::getInfo(kind);
  if (!info) return "";
  return info->name + " Cost:" + std::to_string(info->cost) + "\n" + info->description + "\n" +
         info->damage;
}

ViewGameMap::ViewGameMap() = default;
ViewGameMap::~ViewGameMap() = default;

void ViewGameMap::onStart() {
  gui = std::make_shared<TGuiDummyBox>();

  auto bar = std::make_shared<TGuiImage>();
  bar->setName("Window");
  bar->image = loadPicture("res/guileiste.png");
  bar->color = BAR_TINT;
  bar->SetPosition(-0.5, HUD_TOP, 0, 0);
  gui->add(bar);

  nextWaveButton = std::make_shared<TGuiImageButton>();
  nextWaveButton->setName("NextWave");
  nextWaveButton->image = loadPicture("res/nextWave.png");
  nextWaveButton->SetPosition(0, 70, 0.5, 0);
  nextWaveButton->midhandle();
  gui->add(nextWaveButton);

  for (int i = 0; i < TTowerType::TOWERCOUNT; ++i) {
    auto button = std::make_shared<TGuiImageButton>();
    button->setName("BuildTower");
    button->setData(i);
    button->image = loadPicture("res/buttonT" + std::to_string(i) + ".png");
    button->SetPosition(30 + BUTTON_SPACING * (i % BUTTONS_PER_ROW),
                        28 + BUTTON_SPACING * (i / BUTTONS_PER_ROW), 0, 0);
    button->midhandle();
    bar->add(button);
  }

  infobox = std::make_shared<TGuiTextbox>();
  infobox->width = 400;
  infobox->height = 91;
  infobox->drawrectbox = false;
  infobox->rectboxcolor = 0x88000000;
  infobox->SetPosition(-2.5, -2.5, 1, 1);
  infobox->SetHandle(0, 0, 1, 1);
  bar->add(infobox);

  fadeeffect = TViewFadeEffect::Create(TViewFadeEffect::FADEDIR_IN, FADE_MS,
                                       TViewFadeEffect::FADECALC_LINEAR, BLACK);
  tilemap = TTileMap::Create(levelfile);
  nextWave = TWave::peekNextWave();
  nextWaveCounter = FIRSTBUILDTIME;
}

void ViewGameMap::onDestroy() {
  if (tilemap) tilemap->remove();
  tilemap.reset();
}

platform::Event* ViewGameMap::onEvent(int id, platform::Event* event, void* context) {
  if (event->id == platform::EVENT_KEYDOWN && event->data == platform::KEY_ESCAPE && !shutdown) {
    if (gameplaystate == GAMEPLAYSTATE_GAMEOVER || gameplaystate == GAMEPLAYSTATE_FINISHED) {
      leaveThisView();
    } else {
      gameplaystate = GAMEPLAYSTATE_GAMEOVER;  // the player gives up
    }
  }
  if (isGuiEventFrom(event, TGuiObject::EVENT_BUTTONPRESSED, "BuildTower")) {
    buildTowerId = event->data;
  } else if (isGuiEventFrom(event, TGuiObject::EVENT_BUTTONPRESSED, "continue")) {
    leaveThisView();
  } else if (isGuiEventFrom(event, TGuiObject::EVENT_BUTTONPRESSED, "NextWave")) {
    nextWaveCounter = -1;  // the next game step in the build phase starts the wave
  } else if (isGuiEventFrom(event, TGuiObject::EVENT_MOUSEOVER, "BuildTower")) {
    infobox->textcolor = INFO_COLOR;
    infobox->setVisible(true);
    infobox->Settext(towerInfoText(event->data));
  }
  return gui->onEvent(id, event, context);
}

void ViewGameMap::onProcess(double dt) {
  // A wrapped millisecond clock gives one negative frame: it counts as no time at all.
  if (dt < 0) dt = 0;
  handleClicks();
  scroll(dt);
  if (platform::KeyHit(platform::KEY_P) != 0) pause = !pause;
  // Fast play: the game runs ten times as fast, the scrolling above did not.
  if (platform::KeyDown(platform::KEY_SPACE)) dt *= 10;
  if (!pause) {
    processGameplay(dt);
    tilemap->process(dt);
  }
  gui->process();
  if (fadeeffect) {
    if (fadeeffect->isFinished()) {
      fadeeffect.reset();
      if (shutdown) {
        // Destroys this screen (and its world) before returning here: touch nothing after it.
        TProgramManager::getInstance()->_setCurrentView(std::make_shared<ViewLevelSelection>());
        return;
      }
    } else {
      fadeeffect->process(dt);
    }
  }
}

bool ViewGameMap::clickHitsHud(int x, int y) const {
  if (y >= HUD_TOP) return true;
  if (!finalMessage) return false;
  const TGuiTextbox& box = *finalMessage;
  return x >= box.X && x < box.X + box.width && y >= box.Y && y < box.Y + box.height;
}

void ViewGameMap::handleClicks() {
  const int x = platform::MouseX(), y = platform::MouseY();
  int l = 0, r = 0;
  tilemap->getLRforXY(static_cast<float>(x), static_cast<float>(y), l, r);
  // A click on the bar or the end box is meant for them, never for the tile hidden under them:
  // its hit is read and dropped.
  if (platform::MouseHit(platform::MOUSE_LEFT) != 0) {
    if (clickHitsHud(x, y)) return;
    const int result = tilemap->addTower(buildTowerId, l, r);
    const std::string refusal = refusalText(result);
    if (!refusal.empty()) {
      infobox->textcolor = REFUSAL_COLOR;
      infobox->Settext(refusal);
    }
  } else if (platform::MouseHit(platform::MOUSE_RIGHT) != 0) {
    if (clickHitsHud(x, y)) return;
    tilemap->removeTower(l, r, true);
  }
}

void ViewGameMap::scroll(double dt) {
  const double x = platform::MouseX(), y = platform::MouseY();
  const double B = MOUSESCROLLBORDER, S = MOUSESCROLLSPEED;
  const double W = TProgramSettings::GFX_WIDTH, H = TProgramSettings::GFX_HEIGHT;
  TTileMap& map = *tilemap;
  // The speed falls from S on the very edge to 0 on the border's inner side.
  if (x < B) map.offset_x += static_cast<float>(dt * (1 - x / B) * S);
  if (x > W - B) map.offset_x -= static_cast<float>(dt * (1 - (W - x) / B) * S);
  if (y < B) map.offset_y += static_cast<float>(dt * (1 - y / B) * S);
  if (y > H - B) map.offset_y -= static_cast<float>(dt * (1 - (H - y) / B) * S);

  if (platform::KeyDown(platform::KEY_UP) || platform::KeyDown(platform::KEY_W)) {
    map.offset_y += static_cast<float>(dt);
  }
  if (platform::KeyDown(platform::KEY_DOWN) || platform::KeyDown(platform::KEY_S)) {
    map.offset_y -= static_cast<float>(dt);
  }
  if (platform::KeyDown(platform::KEY_LEFT) || platform::KeyDown(platform::KEY_A)) {
    map.offset_x += static_cast<float>(dt);
  }
  if (platform::KeyDown(platform::KEY_RIGHT) || platform::KeyDown(platform::KEY_D)) {
    map.offset_x -= static_cast<float>(dt);
  }
}

void ViewGameMap::hideNextWaveButton() {
  nextWaveButton->setActive(false);
  nextWaveButton->setVisible(false);
}

void ViewGameMap::processGameplay(double dt) {
  switch (gameplaystate) {
    case GAMEPLAYSTATE_BUILDING:
      tilemap->BUILDINGALLOWED = 1;
      nextWaveCounter -= dt;
      if (!(nextWaveCounter > 0)) {
        nextWave.reset();
        currentWave = TWave::getNextWave();
        gameplaystate = GAMEPLAYSTATE_SPAWNING;
        nextWaveCounter = BUILDTIME;  // stands still while the wave runs
        hideNextWaveButton();
      }
      break;
    case GAMEPLAYSTATE_SPAWNING: {
      tilemap->BUILDINGALLOWED = 0;
      const bool done = currentWave ? currentWave->process(dt, *tilemap) : false;
      // Judged again after the releases: an enemy may leak as it is placed, and a last release
      // that reaches the limit must lose the level, not win it before the world's update.
      if (tilemap->CheckGameOver()) {
        gameplaystate = GAMEPLAYSTATE_GAMEOVER;
      } else if (done && TEnemy::list.Count() == 0) {
        tilemap->credits = saturatedSum(tilemap->credits, currentWave->credits);
        currentWave.reset();
        if (TWave::peekNextWave() == nullptr) {
          gameplaystate = GAMEPLAYSTATE_FINISHED;
          // Won and saved in this very step: a pause now and Escape can no longer lose it.
          onWin();
        } else {
          nextWave = TWave::peekNextWave();
          gameplaystate = GAMEPLAYSTATE_BUILDING;
          nextWaveButton->setActive(true);
          nextWaveButton->setVisible(true);
        }
      }
      break;
    }
    case GAMEPLAYSTATE_GAMEOVER:
      if (!finalMessageCreated) onLoose();
      hideNextWaveButton();
      break;
    case GAMEPLAYSTATE_FINISHED:
      if (!finalMessageCreated) onWin();
      hideNextWaveButton();
      break;
    default:
      break;
  }
}

void ViewGameMap::makeEndBox(double boxHeight, const std::string& text, uint32_t textColor,
                             uint32_t boxColor, const char* continuePicture) {
  auto box = std::make_shared<TGuiTextbox>();
  box->setSize(200, boxHeight);
  box->SetPosition(0, 0, 0.5, 0.5);
  box->SetHandle(0, 0, 0.5, 0.5);  // centred on the screen
  box->textGravityHorizontal = 0.5;
  box->Settext(text);
  box->textcolor = textColor;
  box->drawrectbox = true;
  box->rectboxcolor = boxColor;
  gui->add(box);

  auto button = std::make_shared<TGuiImageButton>();
  button->setName("continue");
  button->image = loadPicture(continuePicture);
  button->SetPosition(0, -5, 0.5, 1);
  button->SetHandle(0, 0, 0.5, 1);  // bottom centre, 5 pixels above the box's bottom edge
  box->add(button);
  // Laid out now, so that a click on it is known to be on the box from this frame on.
  box->calculatePosition();
  finalMessage = box;
}

void ViewGameMap::onWin() {
  finalMessageCreated = true;
  // Saved before the box loads its picture: a missing picture ends the program, but not before
  // the win is kept. A later win replaces the level's score, also a higher one.
  TProgressManager::Load();
  TLevelScore::Create(levelid, tilemap->points, TProgramSettings::PLAYERNAME);
  TProgressManager::save();
  const bool perfect = tilemap->leftThrough == 0;  // no enemy got through
  makeEndBox(perfect ? 120 : 100,
             std::string(perfect ? "\n*PERFECT*" : "") + "\nYou won this Map\n Final score: " +
                 std::to_string(tilemap->points),
             0xFFFF8800, 0xAA004488, "res/continue.png");
}

void ViewGameMap::onLoose() {
  finalMessageCreated = true;
  makeEndBox(100, "\nGame Over\n Final score: " + std::to_string(tilemap->points), 0xFFEE0000,
             0xAA884400, "res/continue2.png");
}

void ViewGameMap::leaveThisView() {
  shutdown = true;
  fadeeffect = TViewFadeEffect::Create(TViewFadeEffect::FADEDIR_OUT, FADE_MS,
                                       TViewFadeEffect::FADECALC_LINEAR, BLACK);
  gui->setActive(false);
}

}  // namespace velmora
