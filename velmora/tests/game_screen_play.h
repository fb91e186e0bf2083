// Playing the game screen from a test: levels written into a scratch game folder, and a player
// that looks at the screen and acts only through real SDL events (mouse moves, clicks, keys),
// frame by frame on the manual clock through the program manager's own frame.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game_run.h"
#include "gui/gui_image_button.h"
#include "level_files.h"
#include "map/tile_map.h"
#include "platform/input.h"
#include "platform/testing.h"
#include "screens/view_game_map.h"
#include "screens/view_level_selection.h"

namespace velmora::testplay {

using testsupport::GameFolder;
using testsupport::GameRun;

// Writes a level into the game folder: its map picture from rows of grid characters ('#' way,
// '+' maze field, 'o' build slot, '.' ground) and its XML file with the given level attributes
// and content. Returns the level file's path as the game names it.
inline std::string WriteLevel(GameFolder& folder, const std::string& name,
                              const std::vector<std::string>& rows, const std::string& attributes,
                              const std::string& content) {
  std::vector<uint32_t> pixels;
  for (const std::string& row : rows) {
    for (const char c : row) pixels.push_back(testworld::MapColor(c));
  }
  const std::string map = "level/" + name + ".png";
  testworld::WritePng(folder.file(map), static_cast<int>(rows[0].size()),
                      static_cast<int>(rows.size()), pixels);
  const std::string file = "level/" + name + ".xml";
  folder.write(file, "<level map=\"" + map + "\" " + attributes + ">\n" + content + "</level>\n");
  return file;
}

// A game screen for the level, ready to be the program's first screen.
inline std::shared_ptr<ViewGameMap> GameScreen(const std::string& file, const std::string& id) {
  auto game = std::make_shared<ViewGameMap>();
  game->levelfile = file;
  game->levelid = id;
  return game;
}

// What a player does: look at the screen, move, click, press keys. Every action goes in as real
// SDL events and runs the program's frames.
class Player {
 public:
  // Where the mouse rests between actions: over the map, clear of every button and edge.
  static constexpr int REST_X = 600, REST_Y = 300;

  explicit Player(GameRun& run) : run_(run) {}

  GameRun& run() { return run_; }
  ViewGameMap& game() const {
    auto* game = run_.viewAs<ViewGameMap>();
    if (game == nullptr) throw std::runtime_error("the game screen is not shown");
    return *game;
  }
  TTileMap& map() const { return *game().tilemap; }

  void frame(int ms = 25) { run_.frame(ms); }
  void frames(int count, int ms = 25) { run_.frames(count, ms); }

  // Runs frames until the condition holds; false when the limit came first.
  bool frameUntil(const std::function<bool()>& condition, int limit, int ms = 25) {
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      run_.frame(ms);
    }
    return condition();
  }

  // The window pixel that shows the virtual point (x, y); the same point on an 800 x 600
  // display.
  static std::pair<int, int> toWindow(int x, int y) {
    const TGraphicsManager* g = TProgramManager::getInstance()->graphicsManager();
    return {static_cast<int>(std::lround((x + g->resolutionOffset[0]) * g->scale)),
            static_cast<int>(std::lround((y + g->resolutionOffset[1]) * g->scale))};
  }
  static void pushMove(int x, int y) {
    const auto [wx, wy] = toWindow(x, y);
    platform::testing::PushMouseMove(wx, wy);
  }

  // Runs frames until the level selection is shown; false when the limit came first.
  bool backOnTheLevelSelection(int limit) {
    return frameUntil([&] { return run_.viewAs<ViewLevelSelection>() != nullptr; }, limit);
  }

  void moveTo(int x, int y) {
    pushMove(x, y);
    run_.frame();
  }
  void rest() { moveTo(REST_X, REST_Y); }

  // Moves there (a frame, so the GUI knows what is under the cursor), then presses and releases
  // (a frame), then goes back to rest.
  void click(int x, int y, int button = platform::MOUSE_LEFT) {
    pushMove(x, y);
    run_.frame();
    const auto [wx, wy] = toWindow(x, y);
    platform::testing::PushMouseDown(button, wx, wy);
    platform::testing::PushMouseUp(button, wx, wy);
    run_.frame();
  }
  void clickCentre(const TGuiObject& object, int button = platform::MOUSE_LEFT) {
    click(static_cast<int>(object.X + object.width / 2), static_cast<int>(object.Y + object.height / 2),
          button);
  }

  void key(int code) {
    platform::testing::PressKey(code);
    run_.frame();
  }

  // The screen point of the centre of tile (l, r) now.
  std::pair<int, int> tilePoint(int l, int r) const {
    const TTileMap& m = map();
    return {static_cast<int>(std::lround(400 + 32 * (r - l) + m.offset_x)),
            static_cast<int>(std::lround(300 + 16 * (l + r) + m.offset_y))};
  }

  // True when a click at the point reaches the map: inside the screen's inner part, off the bar
  // and off the next-wave button.
  bool clickable(int x, int y) const {
    if (x < 14 || x > 786 || y < 14 || y > ViewGameMap::HUD_TOP - 8) return false;
    const TGuiObject& next = *game().nextWaveButton;
    if (next.visible && x > next.X - 2 && x < next.X + next.width + 2 && y > next.Y - 2 &&
        y < next.Y + next.height + 2) {
      return false;
    }
    return true;
  }

  // Scrolls with the arrow keys until the tile's centre can be clicked; false if it cannot.
  bool bringIntoView(int l, int r) {
    for (int step = 0; step < 200; ++step) {
      const auto [x, y] = tilePoint(l, r);
      if (clickable(x, y) && x > 160 && x < 770 && y > 110 && y < 470) return true;
      int code = 0;
      if (x <= 160) code = platform::KEY_LEFT;        // the map moves right
      else if (x >= 770) code = platform::KEY_RIGHT;
      else if (y <= 110) code = platform::KEY_UP;     // the map moves down
      else code = platform::KEY_DOWN;
      platform::testing::PushKeyDown(code);
      run_.frame();
      platform::testing::PushKeyUp(code);
      const auto [x2, y2] = tilePoint(l, r);
      if (x2 == x && y2 == y) return clickable(x, y);  // at the scroll limit
    }
    return false;
  }

  // True when scrolling can bring the tile's centre where bringIntoView wants it.
  bool reachable(int l, int r) const {
    const TTileMap& m = map();
    auto span = [](float lo, float hi, double point, double from, double to) {
      if (lo > hi) lo = hi;  // a small map always sits at its maximum
      return point + hi > from && point + lo < to;
    };
    return span(m.minOffset_x, m.maxOffset_x, 400 + 32 * (r - l), 160, 770) &&
           span(m.minOffset_y, m.maxOffset_y, 300 + 16 * (l + r), 110, 470);
  }

  void clickTile(int l, int r, int button = platform::MOUSE_LEFT) {
    ASSERT_TRUE(bringIntoView(l, r)) << "tile " << l << "," << r;
    const auto [x, y] = tilePoint(l, r);
    click(x, y, button);
  }

  // The build button of a tower kind.
  TGuiImageButton& buildButton(int kind) const {
    for (const auto& child : *game().gui->children()) {
      if (!child->children()) continue;
      for (const auto& grandchild : *child->children()) {
        auto* button = dynamic_cast<TGuiImageButton*>(grandchild.get());
        if (button != nullptr && button->name == "BuildTower" && button->data == kind) return *button;
      }
    }
    throw std::runtime_error("no build button for kind " + std::to_string(kind));
  }
  void chooseTower(int kind) {
    if (game().buildTowerId != kind) clickCentre(buildButton(kind));
  }
  // Chooses the kind and left-clicks the tile; true when a tower of it stands there now.
  bool build(int kind, int l, int r) {
    chooseTower(kind);
    clickTile(l, r);
    return map().towerObject(l, r) != nullptr;
  }

 private:
  GameRun& run_;
};

// A game screen as the program's first screen, on a level that `write` puts into a scratch game
// folder, with a player. Tests take its parts apart: auto& [folder, run, p, g] = game.
struct LevelOnScreen {
  template <class Write>
  LevelOnScreen(Write write, const std::string& id)
      : run(GameScreen(write(folder), id)), p(run), g(p.game()) {}

  GameFolder folder;
  GameRun run;
  Player p;
  ViewGameMap& g;
};

}  // namespace velmora::testplay
