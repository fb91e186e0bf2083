// The level selection screen.
#include "screens/view_level_selection.h"

#include "framework/color_helpers.h"
#include "framework/pictures.h"
#include "framework/program_manager.h"
#include "framework/program_settings.h"
#include "gui/gui_dummy_box.h"
#include "gui/gui_image_button.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "screens/view_credits.h"
#include "screens/view_game_map.h"
#include "xml/level_list.h"
#include "xml/progress.h"

namespace velmora {

namespace {

constexpr uint32_t WHITE = 0xFFFFFFFF;
// Hue step between neighbouring level captions, a single-precision constant.
constexpr float CAPTION_HUE_STEP = 0.3f;

// Shared by the Escape key and the leave button.
void switchToCredits() {
  TProgramManager::getInstance()->_setCurrentView(std::make_shared<ViewCredits>());
}

}  // namespace

// Initialising the level list and loading saved progress must come before the loop, because the
// loop reads both the list and the scores.
void ViewLevelSelection::onStart() {
  gui = std::make_shared<TGuiDummyBox>();
  fadeeffect = TViewFadeEffect::Create(TViewFadeEffect::FADEDIR_IN, 500,
                                       TViewFadeEffect::FADECALC_LINEAR, WHITE);
  logo = loadCentredPicture("res/vmlogo.png");
  const platform::Image buttonImage = loadPicture("res/levelbutton.png");

  TLevelEntry::Init();
  TProgressManager::Load();

  const int n = static_cast<int>(TLevelEntry::list.Count());
  // Integer division, used only to centre the columns. For example, 14 levels give m = 2, so
  // columns 0, 1 and 2 sit at x offsets -200, 0 and +200.
  const int m = n / LEVELS_PER_COLUMN;
  int i = 0;
  for (const auto& entry : TLevelEntry::list) {
    auto button = std::make_shared<TGuiImageButton>();
    button->setName("selectLevel");
    button->buttontext = entry->name;
    // Each later button's caption gets the hue step times its index. The float constant is widened
    // before the multiplication.
    button->buttonTextColor = getSaturatedColor(i * static_cast<double>(CAPTION_HUE_STEP));
    button->buttonTextColorMouseOver = WHITE;
    button->extra = entry;
    button->image = buttonImage;
    // Buttons fill each column top to bottom before moving to the next column. Rows 0 to 5 lie 45
    // pixels apart, at offsets from -135 to +90.
    const int col = i / LEVELS_PER_COLUMN, row = i % LEVELS_PER_COLUMN;
    button->SetPosition(200 * (col - m * 0.5), 45 * (row - 3), 0.5, 0.55);
    button->SetHandle(0, 0, 0.5, 0);
    // A level is locked when it names a predecessor that has no saved score, or when it is marked
    // unplayable. An empty predecessor name means only the playable flag decides.
    const bool waiting = !entry->pre.empty() && !TLevelScore::get(entry->pre);
    // A locked button is inactive and keeps its grey caption even under the mouse.
    if (waiting || !entry->playable) {
      button->setActive(false);
      button->buttonTextColor = LOCKED_CAPTION_COLOR;
      button->buttonTextColorMouseOver = LOCKED_CAPTION_COLOR;
      button->imageLightMouseOver = 0;
    }
    gui->add(button);
    ++i;
  }

  auto leave = std::make_shared<TGuiImageButton>();
  leave->setName("leave");
  leave->image = loadPicture("res/leaveButton.png");
  leave->SetPosition(-80, -30, 1, 1);
  leave->midhandle();
  gui->add(leave);
}

// Every key press is consumed here. Escape leaves for the credits. Button clicks are recognised by
// the name given in onStart, and then the event still goes on to the GUI.
platform::Event* ViewLevelSelection::onEvent(int id, platform::Event* event, void* context) {
  if (event->id == platform::EVENT_KEYDOWN) {
    // Every key stops here; none reaches the buttons.
    if (event->data == platform::KEY_ESCAPE) switchToCredits();
    return nullptr;
  }
  if (event->id == TGuiObject::EVENT_BUTTONCLICKED && event->source != nullptr) {
    const auto* source = static_cast<const TGuiObject*>(event->source);
    // The event's extra is read as the level entry that the clicked button carries.
    if (source->name == "selectLevel" && event->extra != nullptr) {
      startLevel(*static_cast<const TLevelEntry*>(event->extra));
    } else if (source->name == "leave") {
      switchToCredits();
    }
  }
  return gui->onEvent(id, event, context);
}

// The new screen gets the level's file and id before it is handed to the program manager. The GUI
// is then deactivated, so this screen's buttons stop reacting.
void ViewLevelSelection::startLevel(const TLevelEntry& entry) {
  auto game = std::make_shared<ViewGameMap>();
  game->levelfile = entry.file;
  game->levelid = entry.id;
  TProgramManager::getInstance()->_setCurrentView(game);
  gui->setActive(false);
}

void ViewLevelSelection::onProcess(double dt) {
  // A finished fade is dropped so it is no longer drawn. The GUI is processed every frame
  // regardless.
  if (fadeeffect) {
    if (fadeeffect->isFinished()) {
      fadeeffect.reset();
    } else {
      fadeeffect->process(dt);
    }
  }
  gui->process();
}

// Drawn back to front: a white rectangle over the whole screen, the logo at height 100, the
// buttons, and the fade last.
void ViewLevelSelection::onDraw() {
  setIntColor(WHITE);
  platform::DrawRect(0, 0, TProgramSettings::GFX_WIDTH, TProgramSettings::GFX_HEIGHT);
  platform::DrawImage(logo, TProgramSettings::GFX_WIDTH / 2.0, 100);
  gui->draw();
  if (fadeeffect) fadeeffect->draw();
}

}  // namespace velmora
