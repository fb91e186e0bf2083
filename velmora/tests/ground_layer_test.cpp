// The kept ground picture against drawing every tile: the same back buffer pixel for pixel on
// shipped levels scrolled to whole and fractional offsets, with the mouse on the map and beside
// it, on displays that show the virtual screen 1:1, with bars, and scaled; and composed again
// only when a tile changes or the view leaves it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game_display.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "world_fixture.h"

namespace velmora {
namespace {

using testworld::WorldTest;

class GroundLayerTest : public WorldTest {
 protected:
  void TearDown() override {
    platform::testing::ResetInput();
    WorldTest::TearDown();
  }

  // A display set up as the game sets it up: the 800 x 600 area scaled, centred, clipped.
  void OpenGameDisplay(int width, int height) {
    velmora::OpenGameDisplay(width, height);
    displayWidth_ = width;
    displayHeight_ = height;
  }
  void CloseGameDisplay() { platform::CloseDisplay(); }
  // The same in full screen, shown in whichever mode the driver has.
  void OpenGameFullScreen(int width, int height) {
    velmora::OpenGameDisplay(width, height, 32);
    displayWidth_ = width;
    displayHeight_ = height;
  }

  void MoveMouse(int x, int y) {
    platform::testing::PushMouseMove(x, y);
    platform::MouseX();  // takes the pending events in
  }

  // The whole back buffer after a frame's clear and the map's drawing, one way or the other.
  platform::Pixmap Frame(bool keepGround) {
    map->keepGround = keepGround;
    platform::SetClsColor(40, 50, 60);  // so that ground left out would show
    platform::Cls();
    map->draw();
    return platform::GrabPixmap(0, 0, displayWidth_, displayHeight_);
  }

  // Pixels that differ between drawing with the kept ground and drawing tile by tile, over three
  // frames of a view at rest: the one that moved it, the one that takes the ground of a resting
  // view, and one drawn from it.
  int Differences() {
    const platform::Pixmap tiles = Frame(false);
    int differ = 0;
    for (int frame = 0; frame < 3; ++frame) {
      const platform::Pixmap kept = Frame(true);
      for (size_t i = 0; i < kept.pixels->size(); ++i) {
        if ((*kept.pixels)[i] != (*tiles.pixels)[i]) ++differ;
      }
    }
    return differ;
  }

  int displayWidth_ = 0, displayHeight_ = 0;
};

TEST_F(GroundLayerTest, ShippedLevelsScrolledLookTheSameAsTileByTile) {
  struct View {
    float ox, oy;
    int mouseX, mouseY;
  };
  const std::vector<View> views = {
      {0, -184, 400, 300},          // the top corner in view, the mouse on the map
      {-160.5f, -497.25f, 123, 77},  // fractional: corners left of and above the area truncate
      {-31.75f, -300, 5, 5},         // mouse beside the map: the clamped edge tile is darkened
      {300.25f, -184.5f, 799, 599},  // the map's left corner, background round it
      {-900.5f, -1200.75f, 650, 420},  // far down and right: only a corner of ground
  };
  struct Display {
    int width, height;
    bool moves;  // whether the kept picture moves with the view there, or serves only at rest
  };
  const std::vector<Display> displays = {
      {800, 600, true},     // 1:1
      {960, 600, true},     // 1:1 with bars of 80 at the sides
      {800, 640, true},     // 1:1 with bars of 20 above and below
      {1024, 768, false},   // scaled
      {1280, 800, false},   // scaled, with bars at a fractional origin
      {640, 480, false},    // scaled down
  };
  for (const std::string level : {"level/level1.xml", "level/level4.xml"}) {
    for (const Display& display : displays) {
      OpenGameDisplay(display.width, display.height);
      platform::testing::ResetInput();
      map.reset();
      map = TTileMap::Create(level);
      for (const View& view : views) {
        map->offset_x = view.ox;
        map->offset_y = view.oy;
        MoveMouse(view.mouseX, view.mouseY);
        EXPECT_EQ(Differences(), 0) << level << " on " << display.width << " x " << display.height
                                    << " at " << view.ox << ", " << view.oy;
      }
      EXPECT_EQ(map->groundLayer().serves(), display.moves) << display.width;
      EXPECT_EQ(map->restingGround().compositions() > 0, !display.moves) << display.width;
      map->remove();
      CloseGameDisplay();
    }
  }
}

TEST_F(GroundLayerTest, ScrollingMovesThePictureAndChangedTilesRecomposeIt) {
  OpenGameDisplay(800, 600);
  MakeMap(std::vector<std::string>(20, "..oo++##..oo++##..oo"));
  map->offset_x = 0;
  map->offset_y = -300;
  MoveMouse(400, 400);
  ASSERT_EQ(Differences(), 0);
  EXPECT_EQ(map->groundLayer().compositions(), 1);
  EXPECT_TRUE(map->groundLayer().serves());

  // Scrolling in small, fractional steps: always the same pixels, never composed again.
  for (int step = 0; step < 40; ++step) {
    map->offset_x -= 7.3f;
    map->offset_y += 3.6f;
    ASSERT_EQ(Differences(), 0) << step;
  }
  EXPECT_EQ(map->groundLayer().compositions(), 1);

  // A tower changes no tile; a tile that changes is seen at once.
  map->setTower(0, 3, 2);
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(map->groundLayer().compositions(), 1);
  map->base(10, 9) = 6;
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(map->groundLayer().compositions(), 2);

  // A new map size is a new ground.
  MakeMap(std::vector<std::string>(6, "#o+.#o"));
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(map->groundLayer().compositions(), 1);
}

TEST_F(GroundLayerTest, ALargeMapKeepsAWindowThatFollowsTheView) {
  OpenGameDisplay(800, 600);
  std::vector<std::string> rows;
  for (int l = 0; l < 120; ++l) {
    std::string row;
    for (int r = 0; r < 120; ++r) row += "#+o."[(l * 7 + r * 3 + l * r) % 4];
    rows.push_back(row);
  }
  MakeMap(rows);
  MoveMouse(300, 200);
  ASSERT_EQ(Differences(), 0);
  ASSERT_EQ(map->groundLayer().compositions(), 1);
  EXPECT_TRUE(map->groundLayer().serves());
  // Within the margin the window moves; beyond it the window is composed round the new view.
  map->offset_x += 100.5f;
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(map->groundLayer().compositions(), 1);
  map->offset_x += 400;
  map->offset_y -= 250.25f;
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(map->groundLayer().compositions(), 2);
}

TEST_F(GroundLayerTest, OnAScaledDisplayTheGroundIsKeptOnlyWhileTheViewRests) {
  OpenGameDisplay(1024, 768);
  MakeMap(std::vector<std::string>(24, "..oo++##..oo++##..oo++##"));
  map->offset_x = -20.25f;
  map->offset_y = -400.5f;
  MoveMouse(500, 400);
  ASSERT_EQ(Differences(), 0);
  EXPECT_EQ(map->restingGround().compositions(), 1);

  // The mouse moving over a resting view: the darkened tile follows, nothing is taken again.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{10, 10}, {512, 384}, {1000, 700}}) {
    MoveMouse(x, y);
    EXPECT_EQ(Differences(), 0) << x << ", " << y;
  }
  EXPECT_EQ(map->restingGround().compositions(), 1);

  // Scrolling: every frame tile by tile, and the ground is taken again once the view rests.
  for (int step = 0; step < 10; ++step) {
    map->offset_x -= 3.3f;
    map->keepGround = true;
    platform::Cls();
    map->draw();
  }
  EXPECT_EQ(map->restingGround().compositions(), 1);
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(map->restingGround().compositions(), 2);

  // A changed tile is seen at once.
  map->base(12, 12) = 5;
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(map->restingGround().compositions(), 3);
}

TEST_F(GroundLayerTest, AFullScreenShownInAnotherModeKeepsNoGround) {
  // The game draws 1:1 in its 800 x 600, but the screen scales all of it to the mode it shows:
  // there no kept ground gives the tiles' pixels, whether the view moves or rests.
  OpenGameFullScreen(800, 600);
  if (platform::DisplayPixelWidth() == 800 && platform::DisplayPixelHeight() == 600) {
    GTEST_SKIP() << "the driver showed 800 x 600 itself";
  }
  MakeMap(std::vector<std::string>(20, "..oo++##..oo++##..oo"));
  map->offset_x = -12.5f;
  map->offset_y = -300;
  MoveMouse(400, 300);
  EXPECT_EQ(Differences(), 0);
  map->offset_x -= 40;
  EXPECT_EQ(Differences(), 0);
  EXPECT_EQ(map->groundLayer().compositions(), 0);
  EXPECT_EQ(map->restingGround().compositions(), 0);
}

}  // namespace
}  // namespace velmora
